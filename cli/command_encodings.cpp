/*
 * Prints the encodings list as a table with three columns: list name, charset name and code page.
 * Each column's width is the widest of its header and every entry, plus two spaces. The list is
 * read from --file or from the default file, and messages about reading it go to err. The function
 * returns kExitSuccess once the table is printed.
 */
#include <algorithm>
#include <filesystem>
#include <string>

#include "cli/command.h"
#include "cli/stream_user_interface.h"
#include "engine/core/supported_encodings_list.h"
#include "platform/path_text.h"
#include "platform/utf.h"

namespace mirelo::cli {
namespace {

// Columns are padded by characters, not bytes: list names may be in any language.
void PrintPadded(std::ostream& out, const std::u16string& text, size_t width) {
  // Width is counted in UTF-16 units, so a character outside the basic plane counts as two. A name
  // of 10 units in a column of 14 gets 4 spaces, and a name as wide as the column gets none.
  out << platform::ToUtf8(text);
  if (text.size() < width) out << std::string(width - text.size(), ' ');
}

int RunEncodings(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  StreamUserInterface ui(err);
  std::filesystem::path file = SupportedEncodingsList::DefaultFile();
  if (const auto given = arguments.Value("file")) {
    file = platform::PathFromArgument(*given);
  }
  const SupportedEncodingsList list(file, ui);

  const std::u16string listHeader = u"List name";
  const std::u16string charsetHeader = u"Charset";
  // Widths start at the header lengths, so a column of short names is still as wide as its header.
  size_t listWidth = listHeader.size();
  size_t charsetWidth = charsetHeader.size();
  for (const auto& entry : list.Entries()) {
    listWidth = std::max(listWidth, entry.listName.size());
    charsetWidth = std::max(charsetWidth, entry.charsetName.size());
  }
  // The extra 2 keeps at least two spaces between columns; the code page column comes last and is
  // not padded.
  PrintPadded(out, listHeader, listWidth + 2);
  PrintPadded(out, charsetHeader, charsetWidth + 2);
  out << "Code page\n";
  for (const auto& entry : list.Entries()) {
    PrintPadded(out, entry.listName, listWidth + 2);
    PrintPadded(out, entry.charsetName, charsetWidth + 2);
    out << entry.codePage << '\n';
  }
  return kExitSuccess;
}

}  // namespace

Command EncodingsCommand() {
  return {"encodings",
          "list the character sets offered for calendar files",
          {{"file", true, "read this list instead of the supportedEncodings.txt beside mirelo"}},
          false,
          RunEncodings};
}

}  // namespace mirelo::cli
