#include "platform/locale_format.h"

namespace platform {

// Without a Windows user locale the tool behaves as an en-US installation of
// Windows, whose formats Outlook's restrictions are most often written in.
DateTimeFormat SystemDateTimeFormat() { return {u"M/d/yyyy", u"h:mm:ss tt", u"AM", u"PM"}; }

}  // namespace platform
