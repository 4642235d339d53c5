#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/item_record.h"

namespace mirelo::store {

// An item's recipients in their order, as the one column that holds them.
std::string PackRecipients(const std::vector<RecipientRecord>& recipients);
// Throws ComError (MAPI_E_CORRUPT_DATA) for bytes no writer made.
std::vector<RecipientRecord> UnpackRecipients(std::string_view packed);

}  // namespace mirelo::store
