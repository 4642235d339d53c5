#include "store/store_mapi_utils.h"

#include "engine/core/outlook/com_error.h"
#include "platform/utf.h"
#include "store/item_core_of.h"
#include "store/item_properties.h"

namespace mirelo::store {
namespace {

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

outlook::PropertyTag StoreMapiUtils::GetIDsFromNames(const std::shared_ptr<outlook::Item>& item,
                                                     const outlook::Guid& propertySet, int32_t id,
                                                     bool create) {
  const auto core = ItemCoreOf(item);
  auto& named = core->Context().named;
  const uint16_t propertyId =
      create ? named.FindOrCreate(propertySet, id) : named.Find(propertySet, id);
  return outlook::MakeTag(propertyId, outlook::kPtUnspecified);
}

outlook::Variant StoreMapiUtils::HrGetOneProp(const std::shared_ptr<outlook::Item>& item,
                                              outlook::PropertyTag tag) {
  const auto core = ItemCoreOf(item);
  return ReadProperty(core->Context(), core->Record(), tag);
}

void StoreMapiUtils::HrSetOneProp(const std::shared_ptr<outlook::Item>& item,
                                  outlook::PropertyTag tag, const outlook::Variant& value,
                                  bool save) {
  const auto core = ItemCoreOf(item);
  WriteProperty(core->Context(), core->Edit(), tag, value);
  if (save) core->Save();
}

std::u16string StoreMapiUtils::HrArrayToString(const outlook::Variant& bytes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  for (const char c : bytes.AsBytes()) {
    const auto byte = static_cast<unsigned char>(c);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

outlook::Variant StoreMapiUtils::HrStringToArray(const std::u16string& text) {
  bool hex = !text.empty() && text.size() % 2 == 0;
  for (size_t i = 0; hex && i < text.size(); ++i) hex = HexValue(text[i]) >= 0;
  if (!hex) return outlook::Variant::Bytes(platform::ToUtf8(text));
  std::string bytes;
  for (size_t i = 0; i < text.size(); i += 2)
    bytes += static_cast<char>(HexValue(text[i]) << 4 | HexValue(text[i + 1]));
  return outlook::Variant::Bytes(std::move(bytes));
}

}  // namespace mirelo::store
