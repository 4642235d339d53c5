#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace mirelo::store {

// Subjects compare ignoring case as Outlook's restrictions do: the letters of ASCII
// and of Latin-1. Restrictions fold in memory; the store's index on subjects folds
// with the same rule through the SQL function "mirelo_fold".
char16_t FoldSubjectChar(char16_t c);
std::u16string FoldSubject(std::u16string_view text);
// The same on UTF-8, for the index: what FoldSubject gives, in UTF-8.
std::string FoldSubjectUtf8(std::string_view text);

// Makes "mirelo_fold(text)" known to a connection. Every connection that writes
// items needs it: the subject index is built with it. SQLite's result code.
int RegisterSubjectFold(sqlite3* connection);

}  // namespace mirelo::store
