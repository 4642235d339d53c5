#pragma once

#include "ui/lang.h"

namespace mirelo::addin {

// The add-in's language file, chosen when Outlook connects it and read by every text
// the add-in shows, for the life of the process.
CLang& AddinLang();

}  // namespace mirelo::addin
