/*
 * Writes and reads dates by a Windows short date pattern such as "M/d/yyyy". Tokenize turns the
 * pattern into day, month, year and literal tokens on each call. WriteShortDate walks those tokens
 * to emit digits, and ParseRestrictionDate walks the same tokens to consume text, then reads an
 * optional clock time and AM/PM designator and builds the value with MakeOleDate. YearMayWiden is
 * shared by both directions, so a two-digit year that the writer widens to four digits is also
 * accepted with four digits by the reader. No state is kept between calls.
 */
#include "engine/core/locale_date.h"

#include <cstdint>
#include <vector>

namespace mirelo {
namespace {

enum class Field { Literal, Day, Month, Year2, Year4 };

struct Token {
  Field field;
  int width;            // digits written for Day/Month: 1 (no padding) or 2
  std::u16string text;  // for Literal
};

// The pattern split into fields and literal runs.
std::vector<Token> Tokenize(std::u16string_view pattern) {
  std::vector<Token> tokens;
  // Consecutive literal characters, quoted or not, are merged into one Literal token, so the
  // reader can match them as one run.
  auto literal = [&](char16_t c) {
    if (tokens.empty() || tokens.back().field != Field::Literal)
      tokens.push_back({Field::Literal, 0, {}});
    tokens.back().text += c;
  };
  for (size_t i = 0; i < pattern.size();) {
    const char16_t c = pattern[i];
    // Everything up to the closing quote is literal, with the quote marks left out. An unclosed
    // quote runs to the end of the pattern, because i then passes the size and ends the loop.
    if (c == u'\'') {
      size_t j = i + 1;
      while (j < pattern.size() && pattern[j] != u'\'') literal(pattern[j++]);
      i = j + 1;
      continue;
    }
    // The length of the run of equal characters picks the token: "dd" is Day of width 2, while
    // "ddd" or "MMMM" fall to the last branch and are copied as letters.
    size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    if (c == u'd' && run <= 2) {
      tokens.push_back({Field::Day, static_cast<int>(run), {}});
    } else if (c == u'M' && run <= 2) {
      tokens.push_back({Field::Month, static_cast<int>(run), {}});
    } else if (c == u'y') {
      tokens.push_back({run <= 2 ? Field::Year2 : Field::Year4, 0, {}});
    } else if (c == u'g') {
      // The era is not written in Gregorian short dates.
    } else {
      for (size_t k = 0; k < run; ++k) literal(c);
    }
    i += run;
  }
  return tokens;
}

// Writes the decimal digits of value, left-padded with zeros to minWidth. The do-while writes "0"
// for zero, and a wider value is not cut: Number(2024, 2) gives "2024" and Number(5, 2) gives
// "05".
std::u16string Number(int value, int minWidth) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value > 0);
  while (static_cast<int>(digits.size()) < minWidth) digits.insert(digits.begin(), u'0');
  return digits;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == 0x00A0; }

char16_t Folded(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Reads 1 to `maxDigits` digits at `pos`.
std::optional<int> ReadNumber(std::u16string_view text, size_t& pos, size_t maxDigits) {
  size_t count = 0;
  int value = 0;
  // Stops at the first non-digit or after maxDigits digits and leaves pos on the first character
  // not read. For "2024x" with maxDigits 4 it yields 2024 and pos 4.
  while (pos < text.size() && IsDigit(text[pos]) && count < maxDigits) {
    value = value * 10 + (text[pos] - u'0');
    ++pos;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return value;
}

void SkipSpaces(std::u16string_view text, size_t& pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
}

// Matches `word` at `pos` ignoring ASCII case.
bool ReadWord(std::u16string_view text, size_t& pos, std::u16string_view word) {
  // An empty word never matches, so a locale without AM or PM strings falls through to the English
  // ones.
  if (word.empty() || text.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Folded(text[pos + i]) != Folded(word[i])) return false;
  pos += word.size();
  return true;
}

// 0 none, 1 AM, 2 PM. The locale's designators and the English ones are known.
int ReadDesignator(std::u16string_view text, size_t& pos, const platform::DateTimeFormat& format) {
  // The locale's strings are tried before the English ones; the first match wins and advances pos.
  for (const auto& [word, value] :
       {std::pair<std::u16string_view, int>{format.am, 1}, {format.pm, 2}, {u"AM", 1}, {u"PM", 2}})
    if (ReadWord(text, pos, word)) return value;
  return 0;
}

// Whether the two-digit year at `index` may be written and read with four digits:
// only a separator or the end may follow it, or its digits would run into the next
// field's.
bool YearMayWiden(const std::vector<Token>& tokens, size_t index) {
  // In "yyMMdd" the year is followed by a Month token, so it stays two digits ("240305"). In
  // "M/d/yy" it is last and may widen.
  return index + 1 == tokens.size() || tokens[index + 1].field == Field::Literal;
}

std::u16string WriteShortDate(int year, int month, int day, std::u16string_view pattern,
                              bool fullYear) {
  std::u16string text;
  const std::vector<Token> tokens = Tokenize(pattern);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    switch (token.field) {
      case Field::Literal: text += token.text; break;
      case Field::Day: text += Number(day, token.width); break;
      case Field::Month: text += Number(month, token.width); break;
      case Field::Year2:
        // With pattern "M/d/yy" and 2024-03-05 this gives "3/5/24" for FormatShortDate and
        // "3/5/2024" for FormatRestrictionShortDate.
        text += fullYear && YearMayWiden(tokens, i) ? Number(year, 4) : Number(year % 100, 2);
        break;
      case Field::Year4: text += Number(year, 4); break;
    }
  }
  return text;
}

}  // namespace

std::u16string FormatShortDate(int year, int month, int day, std::u16string_view pattern) {
  return WriteShortDate(year, month, day, pattern, false);
}

std::u16string FormatRestrictionShortDate(int year, int month, int day,
                                          std::u16string_view pattern) {
  return WriteShortDate(year, month, day, pattern, true);
}

std::u16string RestrictionClockTime(int hour, int minute) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on chains of +.
  std::u16string text = u" ";
  // Only the last two decimal digits of a value are written, so hour 9 and minute 5 give " 09:05
  // ".
  const auto appendTwoDigits = [&text](int value) {
    text += static_cast<char16_t>(u'0' + value / 10 % 10);
    text += static_cast<char16_t>(u'0' + value % 10);
  };
  appendTwoDigits(hour);
  text += u':';
  appendTwoDigits(minute);
  text += u' ';
  return text;
}

std::u16string FormatUserDateTime(OleDate date) {
  const auto parts = SplitOleDate(date);
  if (!parts) return {};
  return FormatShortDate(parts->year, parts->month, parts->day,
                         platform::UserDateTimeFormat().shortDate) +
         u" " + Number(parts->hour, 2) + u":" + Number(parts->minute, 2) + u":" +
         Number(parts->second, 2);
}

std::optional<OleDate> ParseRestrictionDate(std::u16string_view text,
                                            const platform::DateTimeFormat& format) {
  size_t pos = 0;
  SkipSpaces(text, pos);
  int year = -1, month = -1, day = -1;
  const std::vector<Token> tokens = Tokenize(format.shortDate);
  // Trace with pattern "M/d/yyyy" and "3/5/2024 2:30 PM": Month reads 3, "/" matches, Day reads 5,
  // "/" matches and Year4 reads 2024. That leaves " 2:30 PM" for the time part below.
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& token = tokens[i];
    if (token.field == Field::Literal) {
      // Spaces of the pattern are optional; other characters must be there.
      for (const char16_t c : token.text) {
        if (IsSpace(c)) {
          SkipSpaces(text, pos);
        } else if (pos < text.size() && text[pos] == c) {
          ++pos;
        } else {
          return std::nullopt;
        }
      }
      continue;
    }
    // A two-digit year may come with four digits, as Outlook reads it too.
    const bool wide =
        token.field == Field::Year4 || (token.field == Field::Year2 && YearMayWiden(tokens, i));
    const size_t first = pos;
    // Day and month take one or two digits whatever the pattern's width, so "03/5" and "3/05" both
    // fit "M/d".
    const auto value = ReadNumber(text, pos, wide ? 4 : 2);
    if (!value) return std::nullopt;
    switch (token.field) {
      case Field::Day: day = *value; break;
      case Field::Month: month = *value; break;
      case Field::Year2:
        // Three or four digits are taken as the year itself. Two digits map 00-29 to 2000-2029 and
        // 30-99 to 1930-1999, so "29" is 2029 and "30" is 1930.
        if (pos - first > 2)
          year = *value;
        else
          year = *value < 30 ? 2000 + *value : 1900 + *value;
        break;
      case Field::Year4: year = *value; break;
      case Field::Literal: break;
    }
  }
  // A pattern lacking a day, month or year token can never parse.
  if (year < 0 || month < 0 || day < 0) return std::nullopt;

  int hour = 0, minute = 0;
  SkipSpaces(text, pos);
  // A designator may come before the time. Once one is found here, the lookup after the time is
  // skipped, so text with designators on both sides leaves the second one unread and fails the end
  // check.
  int designator = ReadDesignator(text, pos, format);
  SkipSpaces(text, pos);
  if (pos < text.size()) {
    const auto h = ReadNumber(text, pos, 2);
    if (!h || pos >= text.size() || text[pos] != u':') return std::nullopt;
    ++pos;
    const auto m = ReadNumber(text, pos, 2);
    if (!m) return std::nullopt;
    if (pos < text.size() && text[pos] == u':') {
      ++pos;
      if (!ReadNumber(text, pos, 2)) return std::nullopt;
    }
    SkipSpaces(text, pos);
    if (designator == 0) designator = ReadDesignator(text, pos, format);
    SkipSpaces(text, pos);
    hour = *h;
    minute = *m;
    // This check runs before the designator is applied. "24:00" fails, while "14:00 PM" stays
    // 14:00, because only hours below 12 get 12 added.
    if (hour > 23 || minute > 59) return std::nullopt;
    // 12 AM becomes 0 and 12 PM stays 12; on the next line, "0:30 PM" becomes 12:30.
    if (hour <= 12 && designator == 1 && hour == 12) hour = 0;
    if (hour < 12 && designator == 2) hour += 12;
  } else if (designator != 0) {
    return std::nullopt;  // a designator without a time
  }
  if (pos != text.size()) return std::nullopt;
  // Impossible dates such as February 30 are refused by MakeOleDate, which yields nullopt.
  return MakeOleDate(year, month, day, hour, minute, 0);
}

}  // namespace mirelo
