#include "store/subject_fold.h"

#include <sqlite3.h>

#include <algorithm>

namespace mirelo::store {
namespace {

void SqlFold(sqlite3_context* context, int, sqlite3_value** arguments) {
  const auto* text = sqlite3_value_text(arguments[0]);
  if (!text) {
    sqlite3_result_null(context);
    return;
  }
  const std::string folded = FoldSubjectUtf8(std::string_view(
      reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_value_bytes(arguments[0]))));
  sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

char16_t FoldSubjectChar(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
    return static_cast<char16_t>(c - 32);
  return c;
}

std::u16string FoldSubject(std::u16string_view text) {
  std::u16string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldSubjectChar);
  return folded;
}

std::string FoldSubjectUtf8(std::string_view text) {
  // The folded letters are ASCII (one byte) and U+00E0-U+00FE (C3 A0-C3 BE), whose
  // capitals share their lead byte: no character changes its length, and the bytes
  // of other characters never look like these.
  std::string folded(text);
  for (size_t i = 0; i < folded.size(); ++i) {
    const auto byte = static_cast<unsigned char>(folded[i]);
    if (byte >= 'a' && byte <= 'z') {
      folded[i] = static_cast<char>(byte - 32);
    } else if (byte == 0xC3 && i + 1 < folded.size()) {
      const auto next = static_cast<unsigned char>(folded[i + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
        folded[i + 1] = static_cast<char>(next - 32);
      ++i;
    }
  }
  return folded;
}

int RegisterSubjectFold(sqlite3* connection) {
  return sqlite3_create_function_v2(connection, "mirelo_fold", 1,
                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                    SqlFold, nullptr, nullptr, nullptr);
}

}  // namespace mirelo::store
