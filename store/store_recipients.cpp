/*
 * Manages an item's recipient list. It counts and lists entries with 1-based indexes, parses added
 * text into a name and an address, and removes entries by position. Handles keep positions, not
 * entries, so after a removal the handles to later entries point one entry further on.
 */
#include "store/store_recipients.h"

#include "engine/core/outlook/com_error.h"
#include "store/store_recipient.h"

namespace mirelo::store {
namespace {

std::u16string Trim(const std::u16string& text) {
  // Only spaces and tabs are trimmed, and all-blank text becomes empty.
  const auto first = text.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  const auto last = text.find_last_not_of(u" \t");
  return text.substr(first, last - first + 1);
}

// "Name <address>" gives both; anything else is address and name alike.
RecipientRecord Resolve(const std::u16string& text) {
  RecipientRecord record;
  const std::u16string trimmed = Trim(text);
  // rfind takes the last '<'. Example: in "A <b> <c>" the address is c and the name is "A <b>".
  const auto open = trimmed.rfind(u'<');
  if (!trimmed.empty() && trimmed.back() == u'>' && open != std::u16string::npos) {
    record.address = Trim(trimmed.substr(open + 1, trimmed.size() - open - 2));
    record.name = Trim(trimmed.substr(0, open));
    // Double quotes around the name are dropped, so "\"Ann\" <a>" gives the name Ann.
    if (record.name.size() >= 2 && record.name.front() == u'"' && record.name.back() == u'"')
      record.name = record.name.substr(1, record.name.size() - 2);
  } else {
    record.address = trimmed;
  }
  // With no name part, or a blank one before the angle brackets, the address doubles as the name.
  if (record.name.empty()) record.name = record.address;
  return record;
}

}  // namespace

int32_t StoreRecipients::Count() const {
  return static_cast<int32_t>(core_->Record().recipients.size());
}

std::shared_ptr<outlook::Recipient> StoreRecipients::Item(int32_t index) {
  if (index < 1 || index > Count())
    throw outlook::ComError(outlook::kDispBadIndex, u"Array index out of bounds.");
  return std::make_shared<StoreRecipient>(core_, static_cast<size_t>(index - 1));
}

std::shared_ptr<outlook::Recipient> StoreRecipients::Add(const std::u16string& recipient) {
  RecipientRecord record = Resolve(recipient);
  // Blank text, or brackets with nothing inside such as "Ann <>", leaves no address and is
  // rejected.
  if (record.address.empty())
    throw outlook::ComError(outlook::kEInvalidArg, u"A recipient needs a name or an address");
  auto& list = core_->Edit().recipients;
  // The new recipient goes last, and its handle takes that last position.
  list.push_back(std::move(record));
  return std::make_shared<StoreRecipient>(core_, list.size() - 1);
}

void StoreRecipients::Remove(int32_t index) {
  if (index < 1 || index > Count())
    throw outlook::ComError(outlook::kDispBadIndex, u"Array index out of bounds.");
  auto& list = core_->Edit().recipients;
  list.erase(list.begin() + (index - 1));
}

}  // namespace mirelo::store
