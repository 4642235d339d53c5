/*
 * Provides the MAPI-style property helpers over the store's item records. Each item call first
 * finds the item's core with ItemCoreOf. It then reads from the record, writes to the editable
 * record, or looks up a named property in the store context's named-property table. Byte arrays
 * turn into hex text, and text turns back into bytes through HexOrTextToBytes.
 */
#include "store/store_mapi_utils.h"

#include "engine/core/outlook/hex_bytes.h"
#include "store/item_core_of.h"
#include "store/item_properties.h"

namespace mirelo::store {

outlook::PropertyTag StoreMapiUtils::GetIDsFromNames(const std::shared_ptr<outlook::Item>& item,
                                                     const outlook::Guid& propertySet, int32_t id,
                                                     bool create) {
  const auto core = ItemCoreOf(item);
  auto& named = core->Context().named;
  // With create false only Find runs, so a lookup never adds a name to the table. With create true
  // a missing name is added.
  const uint16_t propertyId =
      create ? named.FindOrCreate(propertySet, id) : named.Find(propertySet, id);
  // The tag pairs the id that was found with kPtUnspecified as its type part.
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
  // The write goes to the record Edit returns. It reaches storage only when save is true, and
  // otherwise waits for a later Save on the item.
  WriteProperty(core->Context(), core->Edit(), tag, value);
  if (save) core->Save();
}

std::u16string StoreMapiUtils::HrArrayToString(const outlook::Variant& bytes) {
  return outlook::BytesToHex(bytes.AsBytes());
}

outlook::Variant StoreMapiUtils::HrStringToArray(const std::u16string& text) {
  return outlook::Variant::Bytes(outlook::HexOrTextToBytes(text));
}

}  // namespace mirelo::store
