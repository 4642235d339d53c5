#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/mapi_utils.h"
#include "store/seed/item_input.h"

namespace mirelo::cli {

// A member of an item that cannot be taken, with the member's name ("" for the
// item as a whole) and why.
class ItemJsonError : public std::runtime_error {
 public:
  ItemJsonError(std::string member, const std::string& reason)
      : std::runtime_error(reason), member_(std::move(member)) {}
  const std::string& Member() const { return member_; }

 private:
  std::string member_;
};

// Checks one element of the array `mirelo add --json` reads. Unknown members,
// values of the wrong type or out of range throw ItemJsonError.
store::ItemInput ReadItemJson(const nlohmann::json& item);

// One appointment in the same shape, members in a fixed order.
nlohmann::ordered_json WriteItemJson(const std::shared_ptr<outlook::AppointmentItem>& item,
                                     const std::shared_ptr<outlook::MapiUtils>& utils,
                                     const std::u16string& folderPath);

}  // namespace mirelo::cli
