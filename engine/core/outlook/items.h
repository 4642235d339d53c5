#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/outlook/appointment_match.h"
#include "engine/core/outlook/item_types.h"

namespace mirelo::outlook {

class Item;

// The items of a folder, or a restriction of them. A collection sorted by "[Start]"
// with IncludeRecurrences set lists each occurrence of a series as an item of its
// own; its Count is then not meaningful, so walk it with GetFirst/GetNext.
class Items {
 public:
  virtual ~Items() = default;
  virtual int32_t Count() = 0;
  virtual std::shared_ptr<outlook::Item> Item(int32_t index) = 0;  // 1-based
  virtual std::shared_ptr<outlook::Item> Add(ItemType type) = 0;   // unsaved until Save
  // `filter`: "[Prop] op 'value'" terms joined by " And ". A filter that does not
  // parse fails, as in Outlook.
  virtual std::shared_ptr<Items> Restrict(const std::u16string& filter) = 0;
  // The items that `match` finds (a series by its master's times). A store answers
  // from its own fields; Outlook through a restriction text it parses itself.
  virtual std::shared_ptr<Items> FindAppointments(const AppointmentMatch& match) = 0;
  // `property`: "[Start]", "[End]" or "[Subject]".
  virtual void Sort(const std::u16string& property, bool descending) = 0;
  virtual bool IncludeRecurrences() const = 0;
  virtual void SetIncludeRecurrences(bool value) = 0;
  // Null after the last item.
  virtual std::shared_ptr<outlook::Item> GetFirst() = 0;
  virtual std::shared_ptr<outlook::Item> GetNext() = 0;
};

}  // namespace mirelo::outlook
