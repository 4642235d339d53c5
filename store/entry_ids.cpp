/*
 * Builds item and folder entry ids as upper-case hex of a flag prefix, the store uid and the row,
 * and reads a folder row back out of such an id; parsing compares against a freshly built prefix
 * rather than decoding the flags.
 */
#include "store/entry_ids.h"

namespace mirelo::store {
namespace {

// Two hex digits per byte, high nibble first; the cast keeps bytes above 0x7F from going negative
// before the shift.
std::u16string Hex(const std::string& bytes) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::u16string EntryId(const std::string& storeUid, int64_t row, char kind) {
  std::string bytes = {0, 0, 0, kind};
  bytes += storeUid;
  // Row bytes go most significant first, so the last digits read as the row itself: row 300 ends
  // in 000000000000012C.
  for (int shift = 56; shift >= 0; shift -= 8)
    bytes += static_cast<char>((static_cast<uint64_t>(row) >> shift) & 0xFF);
  return Hex(bytes);
}

}  // namespace

std::u16string ItemEntryId(const std::string& storeUid, int64_t row) {
  return EntryId(storeUid, row, 0);
}

std::u16string FolderEntryId(const std::string& storeUid, int64_t row) {
  return EntryId(storeUid, row, 1);
}

std::optional<int64_t> FolderRowFromEntryId(const std::string& storeUid,
                                            const std::u16string& entryId) {
  // With a 16-byte uid, the 4 flag bytes and the uid make 40 digits and the row the other 16 of
  // 56; row 0 only builds that prefix.
  const std::u16string prefix = EntryId(storeUid, 0, 1).substr(0, 40);
  if (entryId.size() != 56 || entryId.compare(0, 40, prefix) != 0) return std::nullopt;
  uint64_t row = 0;
  for (size_t i = 40; i < entryId.size(); ++i) {
    const char16_t c = entryId[i];
    int digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    // Lower-case hex and any other character reject the id.
    if (digit < 0) return std::nullopt;
    row = row << 4 | static_cast<uint64_t>(digit);
  }
  return static_cast<int64_t>(row);
}

}  // namespace mirelo::store
