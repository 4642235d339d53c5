/*
 * Connects the seam's safe item and MAPI helpers to the store's own items. Each call first finds
 * the ItemCore behind the item, then either reads or writes its record through ReadProperty and
 * WriteProperty, or asks the store context's named-property table for an id.
 * StoreSafeAppointmentItem keeps the core that SetItem gave it, while StoreMapiUtils takes the
 * item on every call and keeps nothing. The hex helpers turn bytes into text and back, and the
 * factory hands out new instances of both classes.
 */
#include <stdexcept>

#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/com_error.h"
#include "engine/core/outlook/property_tags.h"
#include "platform/utf.h"
#include "store/item_properties.h"
#include "store/store_mapi_utils.h"
#include "store/store_recipients.h"
#include "store/store_redemption_factory.h"
#include "store/store_safe_appointment_item.h"

namespace mirelo::store {
namespace {

// The store's own item behind a seam item; items of another implementation cannot
// be handled here.
std::shared_ptr<ItemCore> CoreOf(const std::shared_ptr<outlook::Item>& item) {
  // Casting a null item yields null without touching it, so the pointer check that follows still
  // decides first: no item fails with kEPointer, and an item from another implementation fails
  // with kEInvalidArg.
  const auto* access = dynamic_cast<const ItemCoreAccess*>(item.get());
  if (!item) throw outlook::ComError(outlook::kEPointer, u"Invalid pointer");
  if (!access) throw outlook::ComError(outlook::kEInvalidArg, u"The item is not of this store");
  return access->Core();
}

// Gives the value of one hex digit in either case, or -1 for any other character; HrStringToArray
// uses that -1 to reject the whole text.
int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

void StoreSafeAppointmentItem::SetItem(const std::shared_ptr<outlook::AppointmentItem>& item) {
  core_ = CoreOf(std::static_pointer_cast<outlook::Item>(item));
}

// Every member except SetItem reaches the item through here, so each one fails with kEFail until
// SetItem has been called.
ItemCore& StoreSafeAppointmentItem::Core() const {
  if (!core_) throw outlook::ComError(outlook::kEFail, u"Item property has not been set");
  return *core_;
}

outlook::PropertyTag StoreSafeAppointmentItem::GetIDsFromNames(const outlook::Guid& propertySet,
                                                               int32_t id) {
  return outlook::MakeTag(Core().Context().named.Find(propertySet, id), outlook::kPtUnspecified);
}

outlook::Variant StoreSafeAppointmentItem::Fields(outlook::PropertyTag tag) {
  return ReadProperty(Core().Context(), Core().Record(), tag);
}

std::u16string StoreSafeAppointmentItem::Body() { return Core().Record().body; }

// Core() throws when no item was set, so a missing item fails here rather than inside the
// recipients object, which shares core_ with this item.
std::shared_ptr<outlook::Recipients> StoreSafeAppointmentItem::Recipients() {
  Core().Record();
  return std::make_shared<StoreRecipients>(core_);
}

outlook::PropertyTag StoreMapiUtils::GetIDsFromNames(const std::shared_ptr<outlook::Item>& item,
                                                     const outlook::Guid& propertySet, int32_t id,
                                                     bool create) {
  const auto core = CoreOf(item);
  auto& named = core->Context().named;
  uint16_t propertyId = 0;
  try {
    // Without create, a name that has no id is not added; with it, one is assigned. A SqlError
    // from either lookup is reported as kMapiCallFailed with SQLite's message as its text.
    propertyId = create ? named.FindOrCreate(propertySet, id) : named.Find(propertySet, id);
  } catch (const SqlError& error) {
    throw outlook::ComError(outlook::kMapiCallFailed, platform::FromUtf8(error.what()));
  }
  return outlook::MakeTag(propertyId, outlook::kPtUnspecified);
}

outlook::Variant StoreMapiUtils::HrGetOneProp(const std::shared_ptr<outlook::Item>& item,
                                              outlook::PropertyTag tag) {
  const auto core = CoreOf(item);
  return ReadProperty(core->Context(), core->Record(), tag);
}

void StoreMapiUtils::HrSetOneProp(const std::shared_ptr<outlook::Item>& item,
                                  outlook::PropertyTag tag, const outlook::Variant& value,
                                  bool save) {
  const auto core = CoreOf(item);
  // Writes into the record returned by Edit(). The change reaches storage here only when save is
  // set; otherwise it is left to a later Save of the same item.
  WriteProperty(core->Context(), core->Edit(), tag, value);
  if (save) core->Save();
}

// Writes two upper-case digits per byte, high nibble first, so the bytes 0x0A 0xFF give "0AFF".
std::u16string StoreMapiUtils::HrArrayToString(const outlook::Variant& bytes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  for (const char c : bytes.AsBytes()) {
    // Goes through unsigned char so that bytes above 0x7F shift as values 0-255 rather than as
    // negative numbers.
    const auto byte = static_cast<unsigned char>(c);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

outlook::Variant StoreMapiUtils::HrStringToArray(const std::u16string& text) {
  // Only non-empty, even-length text made of hex digits is decoded; anything else, such as "abc"
  // or "0G", is kept as its UTF-8 bytes. Both cases of digit are accepted, so "0aff" decodes to
  // 0x0A 0xFF, which HrArrayToString turns back into "0AFF".
  bool hex = !text.empty() && text.size() % 2 == 0;
  for (size_t i = 0; hex && i < text.size(); ++i) hex = HexValue(text[i]) >= 0;
  if (!hex) return outlook::Variant::Bytes(platform::ToUtf8(text));
  std::string bytes;
  for (size_t i = 0; i < text.size(); i += 2)
    bytes += static_cast<char>(HexValue(text[i]) << 4 | HexValue(text[i + 1]));
  return outlook::Variant::Bytes(std::move(bytes));
}

// Each call makes a new safe item with no item set; SetItem has to come before any other member is
// used.
std::shared_ptr<outlook::SafeAppointmentItem> StoreRedemptionFactory::CreateSafeAppointmentItem() {
  return std::make_shared<StoreSafeAppointmentItem>();
}

std::shared_ptr<outlook::MapiUtils> StoreRedemptionFactory::CreateMapiUtils() {
  return std::make_shared<StoreMapiUtils>();
}

}  // namespace mirelo::store
