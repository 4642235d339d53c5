#pragma once

#include <memory>
#include <string>

namespace mirelo {

namespace outlook {
class Item;
class MapiUtils;
}  // namespace outlook

// The meeting's global object id as text (the clean id when `clean`), line breaks
// turned into spaces and trimmed; empty when the item has none. A store that never
// held a meeting has no such property at all; that is logged once per `warned` flag,
// not for every item of a run.
std::u16string GetMeetingUID(const std::shared_ptr<outlook::Item>& item, outlook::MapiUtils& utils,
                             bool clean, bool& warned);

// A new global object id in the form Outlook gives meetings: 112 upper-case
// hexadecimal characters, the fixed class id, a zero date, the length 16 and the
// bytes of a new GUID.
std::string GenerateGlobalObjectId();

}  // namespace mirelo
