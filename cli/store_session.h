#pragma once

#include <memory>

#include "cli/calendar_session.h"
#include "store/calendar_store.h"

namespace mirelo::cli {

// A calendar store opened directly: its writes are grouped into transactions, and an
// added item is one write with its exceptions and the folder made for it.
std::unique_ptr<CalendarSession> StoreSession(std::shared_ptr<store::CalendarStore> store);

}  // namespace mirelo::cli
