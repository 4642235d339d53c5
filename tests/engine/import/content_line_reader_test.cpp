/*
 * Tests ContentLineReader, which walks calendar text one property at a time. Reset loads the text
 * and NextProperty reads the next property's name. NextParam is then called until it fails,
 * leaving each parameter in ParamName and ParamValue, and ReadValue reads the value in the chosen
 * encoding, so for each property the calls go in that order. The cases cover folded and
 * quoted-printable lines, quotes inside parameters, physical line counts, value conversions, and
 * inputs large enough that only linear work finishes in time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/import/content_line_reader.h"

namespace {

using mirelo::ContentLineReader;
using mirelo::kEncodingNone;
using mirelo::kEncodingQuotedPrintable;

// The first property of `text`: its name, its parameters as "NAME=VALUE|..." and its
// value.
struct Property {
  std::string name, params, value;
  // The defaulted equality lets EXPECT_EQ compare a whole result, and the operator<< below prints
  // both sides when a row fails.
  bool operator==(const Property&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Property& p) {
  return out << p.name << " [" << p.params << "] " << p.value;
}

// Resets the reader on every call, so one reader serves all rows. It returns the name "(none)"
// when no property is found, and the value "(no value)" when ReadValue fails after the parameters
// are drained.
Property FirstProperty(ContentLineReader& reader, std::string_view text, bool honourQuotes,
                       int32_t encoding) {
  reader.Reset(text);
  Property property;
  if (!reader.NextProperty()) return {"(none)", "", ""};
  property.name = reader.PropName;
  // The parameters are joined as NAME=VALUE with a '|' after each, so an empty params string means
  // NextParam gave nothing.
  while (reader.NextParam(honourQuotes)) {
    property.params += reader.ParamName + "=" + reader.ParamValue + "|";
  }
  property.value = reader.ReadValue(encoding) ? reader.Value : "(no value)";
  return property;
}

// The rows show these rules. A group prefix such as "item1." is dropped and the name is
// upper-cased. Lines without a colon and blank lines are skipped. A continuation line loses its
// one leading space or tab. Under quoted-printable, a value ending in '=' takes in the next
// physical line, and a bare LF becomes CR LF; without that encoding the '=' stays and the value
// ends. A parameter with no '=' gets an empty name, an empty parameter ends the list, and spaces
// around a parameter are trimmed.
TEST(ContentLineReader, SplitsAContentLineIntoNameParametersAndValue) {
  // With honourQuotes false, a quoted parameter value is cut at the first ';' or ':' inside it,
  // yet the property's value still comes out whole. With it true, a closed quoted section stays in
  // one parameter. "X;P=1" shows that a parameter with no colon after it is not reported and
  // leaves no value.
  const struct {
    std::string text;
    bool honourQuotes;
    int32_t encoding;
    Property expected;
  } cases[] = {
      {"item1.summary:x\r\n", false, kEncodingNone, {"SUMMARY", "", "x"}},
      {"no colon here\r\n\r\nX-A:1", false, kEncodingNone, {"X-A", "", "1"}},
      {"DESCRIPTION:a\r\n b\r\n\tc\r\nNEXT:x", false, kEncodingNone, {"DESCRIPTION", "", "abc"}},
      {"DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a=\r\nb\r\nc",
       false,
       kEncodingQuotedPrintable,
       {"DESCRIPTION", "ENCODING=QUOTED-PRINTABLE|", "a=\r\nb"}},
      {"D;QUOTED-PRINTABLE:a=\r\n=\nb",
       false,
       kEncodingQuotedPrintable,
       {"D", "=QUOTED-PRINTABLE|", "a=\r\n=\r\nb"}},
      {"D:a=\r\nb", false, kEncodingNone, {"D", "", "a="}},
      {"D;QUOTED-PRINTABLE; charset = UTF-8 :v",
       false,
       kEncodingNone,
       {"D", "=QUOTED-PRINTABLE|CHARSET=UTF-8|", "v"}},
      {"X;a=1;;b=2:v", false, kEncodingNone, {"X", "A=1|", "v"}},
      {"X:", false, kEncodingNone, {"X", "", ""}},
      {"X;P=1", false, kEncodingNone, {"X", "", "(no value)"}},
      {"ATTENDEE;CN=\"Doe: John\":mailto:j@x.org",
       false,
       kEncodingNone,
       {"ATTENDEE", "CN=\"Doe|", "mailto:j@x.org"}},
      {"ATTENDEE;CN=\"Doe: John\":mailto:j@x.org",
       true,
       kEncodingNone,
       {"ATTENDEE", "CN=\"Doe: John\"|", "mailto:j@x.org"}},
      {"DTSTART;TZID=\"a;b\";VALUE=DATE:2020",
       false,
       kEncodingNone,
       {"DTSTART", "TZID=\"a|=b\"|VALUE=DATE|", "2020"}},
      {"DTSTART;TZID=\"a;b\";VALUE=DATE:2020",
       true,
       kEncodingNone,
       {"DTSTART", "TZID=\"a;b\"|VALUE=DATE|", "2020"}},
      // A quote that is never closed is an ordinary character.
      {"X;A=\"x;B=y:v", true, kEncodingNone, {"X", "A=\"x|B=y|", "v"}},
      {"X;A=\"x\";B=\"y:v", true, kEncodingNone, {"X", "A=\"x\"|B=\"y|", "v"}},
      {"", false, kEncodingNone, {"(none)", "", ""}},
  };
  ContentLineReader reader;
  for (const auto& c : cases) {
    // The streamed text names the failing row, because the loop gives no index of its own.
    EXPECT_EQ(FirstProperty(reader, c.text, c.honourQuotes, c.encoding), c.expected)
        << c.text << (c.honourQuotes ? " (quotes honoured)" : "");
  }
}

TEST(ContentLineReader, CountsPhysicalLinesAndStopsAtTheEnd) {
  ContentLineReader reader;
  reader.Reset("A:1\r\n b\r\nB:2\n\nC:3\r\n\r\n");
  const struct {
    const char* name;
    int32_t line;
  } steps[] = {{"A", 2}, {"B", 3}, {"C", 5}};
  for (const auto& step : steps) {
    ASSERT_TRUE(reader.NextProperty());
    EXPECT_EQ(reader.PropName, step.name);
    EXPECT_EQ(reader.LineNumber, step.line);
  }
  EXPECT_FALSE(reader.NextProperty());
  EXPECT_EQ(reader.LineNumber, 6);

  // A quoted-printable value that ends the text on '=' ends with it.
  reader.Reset("D:a=\r\nb=\r\n");
  ASSERT_TRUE(reader.NextProperty());
  ASSERT_TRUE(reader.ReadValue(kEncodingQuotedPrintable));
  EXPECT_EQ(reader.Value, "a=\r\nb=");
  // Line holds only the first physical line, while LineNumber 2 shows both lines were consumed for
  // the value.
  EXPECT_EQ(reader.Line, "D:a=");
  EXPECT_EQ(reader.LineNumber, 2);
  EXPECT_FALSE(reader.NextProperty());
}

// Without stripping, the first line keeps its two leading spaces, and the folded " b" joins
// without its space. A blank line comes back as an empty logical line rather than being skipped.
TEST(ContentLineReader, ReadsLogicalLinesWithOrWithoutTheirLeadingSpaces) {
  ContentLineReader reader;
  reader.Reset("  a\r\n b\n\nc\n");
  ASSERT_TRUE(reader.ReadLogicalLine(false));
  EXPECT_EQ(reader.Line, "  ab");
  ASSERT_TRUE(reader.ReadLogicalLine(false));
  EXPECT_EQ(reader.Line, "");
  ASSERT_TRUE(reader.ReadLogicalLine(false));
  EXPECT_EQ(reader.Line, "c");
  EXPECT_FALSE(reader.ReadLogicalLine(false));
  // Only the text's first line can start with a space; any later one continues.
  reader.Reset("  c\n  ");
  ASSERT_TRUE(reader.ReadLogicalLine(true));
  // The second physical line "  " is a continuation, so it adds one space after its leading space
  // is dropped, giving "c ".
  EXPECT_EQ(reader.Line, "c ");
  EXPECT_EQ(reader.Cursor, 0u);
  EXPECT_FALSE(reader.ReadLogicalLine(true));
  EXPECT_EQ(reader.LineNumber, 2);
}

// ParamValueUnquoted trims outer spaces and removes one enclosing pair of quotes. A lone quote or
// an unclosed one is left as it is.
TEST(ContentLineReader, UnquotesTrimsAndConvertsValues) {
  ContentLineReader reader;
  const struct {
    std::string param, unquoted;
  } params[] = {{"\"\"", ""}, {" \"a;b\" ", "a;b"}, {"\"", "\""}, {"\"x", "\"x"}, {"x", "x"}};
  for (const auto& c : params) {
    reader.ParamValue = c.param;
    EXPECT_EQ(reader.ParamValueUnquoted(), c.unquoted) << c.param;
  }

  // Only decimal digits that fit in int32 are accepted, with surrounding whitespace and leading
  // zeros allowed. A sign, an inner space or letter, an empty value or an overflow such as
  // 2147483648 returns the first argument, -1 here, and sets bad.
  const struct {
    std::string value;
    int32_t number;
    bool bad;
  } integers[] = {
      {"42", 42, false},        {" 7\t", 7, false},
      {"0012", 12, false},      {"2147483647", 2147483647, false},
      {"2147483648", -1, true}, {"99999999999999999999", -1, true},
      {"", -1, true},           {"-1", -1, true},
      {"+1", -1, true},         {"1a", -1, true},
      {"1 2", -1, true},
  };
  for (const auto& c : integers) {
    reader.Value = c.value;
    bool bad = false;
    EXPECT_EQ(reader.ValueAsInteger(-1, bad), c.number) << c.value;
    EXPECT_EQ(bad, c.bad) << c.value;
  }

  reader.Value = "  a b \r\n";
  // Trimming removes the trailing CR LF as well as the spaces.
  EXPECT_EQ(reader.TrimmedValue(), "a b");
  reader.Value = ",a,,b c,";
  std::vector<std::string> pieces{"kept"};
  // SplitValue appends to the vector instead of replacing it, as the "kept" entry shows. The empty
  // pieces from the leading, doubled and trailing commas are dropped.
  reader.SplitValue(',', pieces);
  EXPECT_EQ(pieces, (std::vector<std::string>{"kept", "a", "b c"}));
}

TEST(ContentLineReader, LongLinesAndManyParametersTakeLinearTime) {
  // Quadratic work on either would not end within the test's time limit.
  std::string line = "X";
  // Each ';P="v' opens a quote. When quotes are honoured, the next one closes it, so each pair of
  // parameters reads as one and 200000 become 100000.
  for (int i = 0; i < 200000; ++i) line += ";P=\"v";
  line += ":value";
  for (const bool honourQuotes : {false, true}) {
    ContentLineReader reader;
    reader.Reset(line);
    ASSERT_TRUE(reader.NextProperty());
    int params = 0;
    while (reader.NextParam(honourQuotes)) ++params;
    EXPECT_EQ(params, honourQuotes ? 100000 : 200000);
    ASSERT_TRUE(reader.ReadValue(kEncodingNone));
  }
  // The value is twenty million '=' characters, each of which could start a quoted-printable soft
  // break. It must still be read whole in one pass, keeping everything after "D:".
  const std::string unended = "D:" + std::string(20 * 1000 * 1000, '=');
  ContentLineReader reader;
  reader.Reset(unended);
  ASSERT_TRUE(reader.NextProperty());
  ASSERT_TRUE(reader.ReadValue(kEncodingQuotedPrintable));
  EXPECT_EQ(reader.Value.size(), unended.size() - 2);
}

}  // namespace
