/*
 * Reads and makes meeting global object ids through MAPI named properties. GetMeetingUID resolves
 * the id's tag, reads its binary value and turns it into one-line text. GenerateGlobalObjectId
 * joins fixed hexadecimal text and the bytes of a new GUID.
 */
#include "engine/export/meeting_uid.h"

#include "engine/core/log.h"
#include "engine/core/outlook/mapi_utils.h"
#include "engine/core/outlook/named_properties.h"
#include "engine/core/text_case.h"
#include "platform/guid.h"

namespace mirelo {
namespace {

constexpr char kSource[] = "CvCalExport::GetMeetingUID";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::u16string GetMeetingUID(const std::shared_ptr<outlook::Item>& item, outlook::MapiUtils& utils,
                             bool clean, bool& warned) {
  const outlook::PropertyTag tag = utils.GetIDsFromNames(
      item, outlook::kPsetidMeeting,
      clean ? outlook::kLidCleanGlobalObjectId : outlook::kLidGlobalObjectId, false);
  // A zero tag means no id can be read. The warning is logged only while the caller's flag is
  // false, and the flag is then set so later items stay quiet.
  if (tag == 0) {
    if (!warned) LogWarning(kSource, 0, "prUID == 0");
    warned = true;
    return {};
  }
  // The value is still read here; the flag only stops this warning from repeating.
  if (tag < 0x80000000u && !warned) {
    LogWarning(kSource, 0, "prUID < 0x80000000");
    warned = true;
  }
  const outlook::Variant bytes =
      utils.HrGetOneProp(item, outlook::WithType(tag, outlook::kPtBinary));
  if (bytes.IsEmpty()) return {};
  std::u16string text = utils.HrArrayToString(bytes);
  for (auto& c : text)
    if (c == u'\r' || c == u'\n') c = u' ';
  // Only spaces and tabs are trimmed, and line breaks have become spaces above.
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  size_t last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string GenerateGlobalObjectId() {
  std::string id = "040000008200E00074C5B7101A82E008";
  id += "00000000000000000000000000000000";
  id += "0000000010000000";
  return id + HexText(platform::NewGuidBytes(), true);
}

}  // namespace mirelo
