/*
 * Checks how item subjects become file names. MakeFileName replaces characters and device names a
 * file system refuses, turns line breaks into a bracketed part, trims trailing blanks and bounds
 * the length without splitting a surrogate pair. ItemFileBaseName puts the start time before the
 * subject, and NumberedFileName puts a count before the extension. The header test checks the
 * opening lines for each calendar version, and that any other value writes nothing and returns -1.
 */
#include <gtest/gtest.h>

#include "engine/core/ole_date.h"
#include "engine/export/calendar_header.h"
#include "engine/export/file_naming.h"
#include "platform/path_text.h"
#include "platform/utf.h"

namespace {

using mirelo::MakeFileName;

TEST(FileNaming, SanitisesReservedAndIllegalNames) {
  struct Case {
    std::u16string base, expected;
  };
  // Device names lose their third letter to "_", also before an extension or a dot, while longer
  // names such as COM10 and CONSOLE are left alone.
  const Case cases[] = {
      {u"20100304093000_A/B:C", u"20100304093000_A_B_C"},
      {u"x\\y*z?\"<>|\t", u"x_y_z______"},
      {u"CON", u"CO_"},
      {u"con.txt", u"co_.txt"},
      {u"Nul", u"Nu_"},
      // Every other device name is as unwritable as CON and NUL.
      {u"PRN", u"PR_"},
      {u"aux.", u"au_."},
      {u"COM1", u"CO_1"},
      {u"lpt9.x", u"lp_9.x"},
      {u"COM10", u"COM10"},
      {u"CONSOLE", u"CONSOLE"},
      {u"Line one\r\nLine two", u"Line one (Line two)"},
      {u"Trailing   ", u"Trailing"},
      {u"Tab\t", u"Tab_"},
      {u"bell\x07here", u"bell_here"},
      {u"   ", u"_"},
      {u"lone\xD800surrogate", u"lone_surrogate"},
      {u"pair\xD83D\xDE00ok", u"pair\xD83D\xDE00ok"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeFileName(c.base), c.expected) << platform::ToUtf8(c.base);
}

TEST(FileNaming, LongSubjectsGiveBoundedNames) {
  const std::u16string subject(300, u'x');
  const auto name =
      MakeFileName(mirelo::ItemFileBaseName(*mirelo::MakeOleDate(2010, 3, 4, 9, 30), subject));
  // The 15 units of time stamp and underscore count within kMaxFileBaseName, so the subject is cut
  // to fit what is left.
  EXPECT_EQ(name.size(), mirelo::kMaxFileBaseName);
  EXPECT_EQ(name.substr(0, 15), u"20100304093000_");
  // A pair is never cut in half at the limit.
  std::u16string emoji = std::u16string(mirelo::kMaxFileBaseName - 1, u'a') + u"\xD83D\xDE00";
  EXPECT_EQ(MakeFileName(emoji), std::u16string(mirelo::kMaxFileBaseName - 1, u'a'));
  // A long subject in Chinese stays within the file system's bound in its own unit
  // (on Linux 255 octets, three for each of these characters).
  const auto chinese = MakeFileName(mirelo::ItemFileBaseName(
      *mirelo::MakeOleDate(2010, 3, 4, 9, 30), std::u16string(300, u'\u4F1A')));
  // Measured with "(99).ics" added, so the name fits even after numbering and its extension.
  EXPECT_LE(platform::FileNameUnits(chinese + u"(99).ics"), 255u);
  EXPECT_EQ(chinese.substr(0, 16), u"20100304093000_\u4F1A");
}

TEST(FileNaming, ItemNamesAndNumbering) {
  const auto start = *mirelo::MakeOleDate(2010, 3, 4, 9, 30, 0);
  EXPECT_EQ(mirelo::ItemFileBaseName(start, u"Meeting"), u"20100304093000_Meeting");
  // An empty subject gives the time stamp alone, without an underscore, and number 0 adds no
  // count.
  EXPECT_EQ(mirelo::ItemFileBaseName(start, u""), u"20100304093000");
  EXPECT_EQ(mirelo::NumberedFileName(u"N", u".ics", 0), u"N.ics");
  EXPECT_EQ(mirelo::NumberedFileName(u"N", u".vcs", 2), u"N(2).vcs");
  EXPECT_EQ(mirelo::FileExtension(mirelo::CalendarVersion::kICalendar20), u".ics");
  EXPECT_EQ(mirelo::FileExtension(mirelo::CalendarVersion::kVCalendar10), u".vcs");
}

TEST(CalendarHeader, BothVersionsAndNoOther) {
  std::string header;
  EXPECT_EQ(mirelo::WriteHeader(mirelo::CalendarVersion::kICalendar20, header), 0);
  EXPECT_EQ(header, "BEGIN:VCALENDAR\r\nPRODID:" + mirelo::ProductId() +
                        "\r\nVERSION:2.0\r\nMETHOD:PUBLISH\r\n");
  header.clear();
  EXPECT_EQ(mirelo::WriteHeader(mirelo::CalendarVersion::kVCalendar10, header), 0);
  EXPECT_EQ(header, "BEGIN:VCALENDAR\r\nPRODID:" + mirelo::ProductId() + "\r\nVERSION:1.0\r\n");
  header.clear();
  // 15 is neither version, so nothing is appended.
  EXPECT_EQ(mirelo::WriteHeader(static_cast<mirelo::CalendarVersion>(15), header), -1);
  EXPECT_TRUE(header.empty());
  EXPECT_TRUE(mirelo::ProductId().starts_with("-//Tavrin Corporation//Mirelo "));
}

}  // namespace
