#pragma once

#include "store/database.h"

namespace mirelo::test {

// Lays a store of this program's schema out as schema 5 kept it: properties and
// recipients as rows of their own tables. Older layouts are made from that one, so
// that tests can open stores as earlier programs left them.
void LayOutAsSchema5(store::Database& database);

}  // namespace mirelo::test
