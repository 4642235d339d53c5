/*
 * Holds the built-in English texts of the user-visible strings in a static map keyed by their
 * "IDS_..." names. It returns a copy of the text for a known key, and for any other key returns
 * the key itself converted from UTF-8.
 */
#include "engine/core/default_strings.h"

#include <map>

#include "platform/utf.h"

namespace mirelo {

std::u16string DefaultString(std::string_view key) {
  // The map is built once, on the first call. Its keys and values view string literals, so they
  // stay valid for the program's life. Placeholders such as %s, %1 and %2 are left in the texts
  // for callers to fill; this function substitutes nothing.
  static const std::map<std::string_view, std::u16string_view> texts = {
      {"IDS_APP_TITLE", u"Mirelo"},
      {"IDS_ERR_TITLE", u"Mirelo - Error"},
      {"IDS_ERR_CREATE_FILE", u"The file \"%s\" cannot be written: %s"},
      {"IDS_ERR_ITEM_DATE", u"An item has a date that a calendar file cannot hold"},
      {"IDS_ERR_VCS_ZONE_RULE",
       u"A series of another time zone falls on other days in this file's zone, which one "
       u"vCalendar 1.0 file cannot say for its rule; export it to iCalendar (.ics) or one file "
       u"per item"},
      {"IDS_ERR_VCS_RULE",
       u"A series repeats on the n-th of several weekdays, which vCalendar 1.0 cannot say; "
       u"export it to iCalendar (.ics)"},
      {"IDS_ERR_VCS_MONTH_DAY",
       u"A series repeats on the 29th or 30th of the month and meets a shorter February, "
       u"which vCalendar 1.0 cannot say; export it to iCalendar (.ics)"},
      {"IDS_PROGR_EXPORT", u"Exporting calendar events..."},
      {"IDS_PROGR_IMPORT", u"Importing calendar events..."},
      {"IDS_ERR_IMPORT_VCAL_FILES_NOT_FOUND",
       u"No calendar files (.ics or .vcs) were found in the chosen files and folders."},
      {"IDS_ERR_CANNOT_OPEN_FILE",
       u"\ncannot be opened. Choose OK to go on with the next file, or Cancel to stop the "
       u"import."},
      {"IDS_ERR_INVALID_FORMAT_VCAL",
       u"The file \"%1\" has a %2 value that is not valid quoted-printable text; it is "
       u"imported as it stands."},
      {"IDS_EVENT_LABEL1", u"Important"},
      {"IDS_EVENT_LABEL2", u"Business"},
      {"IDS_EVENT_LABEL3", u"Personal"},
      {"IDS_EVENT_LABEL4", u"Vacation"},
      {"IDS_EVENT_LABEL5", u"Must Attend"},
      {"IDS_EVENT_LABEL6", u"Travel Required"},
      {"IDS_EVENT_LABEL7", u"Needs Preparation"},
      {"IDS_EVENT_LABEL8", u"Birthday"},
      {"IDS_EVENT_LABEL9", u"Anniversary"},
      {"IDS_EVENT_LABEL10", u"Phone Call"},
      {"IDS_ERR_ENC_UNAVAILABLE",
       u"These character sets cannot be converted on this system and are not offered: %s"},
      {"IDS_ERR_ENC_FILE_NOT_FOUND",
       u"The list of character sets (supportedEncodings.txt) is missing, empty, cannot be read "
       u"or contains an invalid line. Only UTF-8 is offered until the file is repaired."},
  };
  const auto found = texts.find(key);
  if (found != texts.end()) return std::u16string(found->second);
  // An unknown key comes back as its own UTF-16 text, so "IDS_FOO" gives u"IDS_FOO".
  return platform::FromUtf8(key);
}

}  // namespace mirelo
