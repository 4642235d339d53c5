/*
 * Turns script text into actions: each line is split into words, a quoted run counting as one word
 * with its blanks. A line with no words, or whose first word begins with "#", is dropped. Line
 * numbers count every line, dropped ones too, so actions and errors name the file's own lines.
 */
#include "standins/outlook/host/script.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/utf.h"

namespace mirelo::outlook_host {
namespace {

// A carriage return counts as a blank, so CRLF files split the same. An unquoted word ends at the
// next blank or the line's end, and a quoted one at the next quote: press "Import / Export" gives
// two words.
std::vector<std::u16string> Words(const std::string& line, size_t number) {
  std::vector<std::u16string> words;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
      ++at;
      continue;
    }
    if (line[at] == '"') {
      const size_t end = line.find('"', at + 1);
      if (end == std::string::npos) {
        throw std::runtime_error("script line " + std::to_string(number) +
                                 ": a quote is not closed");
      }
      words.push_back(platform::FromUtf8(line.substr(at + 1, end - at - 1)));
      at = end + 1;
      continue;
    }
    const size_t end = line.find_first_of(" \t\r", at);
    words.push_back(platform::FromUtf8(line.substr(at, end - at)));
    at = end == std::string::npos ? line.size() : end;
  }
  return words;
}

}  // namespace

std::vector<ScriptAction> ParseScript(const std::string& text) {
  std::vector<ScriptAction> actions;
  std::istringstream lines(text);
  std::string line;
  size_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    auto words = Words(line, number);
    if (words.empty() || words.front().front() == u'#') continue;
    ScriptAction action{number, words.front(), {}};
    action.arguments.assign(words.begin() + 1, words.end());
    actions.push_back(std::move(action));
  }
  return actions;
}

std::vector<ScriptAction> ReadScript(const std::filesystem::path& file) {
  std::ifstream input(file, std::ios::binary);
  if (!input) throw std::runtime_error("the script " + file.string() + " cannot be read");
  std::ostringstream text;
  text << input.rdbuf();
  return ParseScript(text.str());
}

}  // namespace mirelo::outlook_host
