/*
 * Packs recipients back to back as a signed type, an address text and a name text, with no count.
 * Reading runs until the bytes end, so an empty column gives no recipients and a cut-short one
 * throws.
 */
#include "store/packed_recipients.h"

#include "store/packed_bytes.h"

namespace mirelo::store {

std::string PackRecipients(const std::vector<RecipientRecord>& recipients) {
  PackedWriter out;
  for (const auto& one : recipients) {
    out.Signed(one.type);
    out.Text(one.address);
    out.Text(one.name);
  }
  return std::move(out.Written());
}

std::vector<RecipientRecord> UnpackRecipients(std::string_view packed) {
  std::vector<RecipientRecord> recipients;
  PackedReader in(packed);
  while (!in.AtEnd()) {
    RecipientRecord one;
    one.type = in.Signed32();
    one.address = in.Text();
    one.name = in.Text();
    recipients.push_back(std::move(one));
  }
  return recipients;
}

}  // namespace mirelo::store
