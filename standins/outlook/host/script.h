#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mirelo::outlook_host {

// One line of a script: a verb and its arguments. Arguments are separated by
// blanks; one in double quotes may hold blanks ("Import / Export").
struct ScriptAction {
  size_t line = 0;
  std::u16string verb;
  std::vector<std::u16string> arguments;
};

// The actions of a UTF-8 script file, blank lines and lines that begin with "#"
// left out. Throws std::runtime_error when the file cannot be read or a quote is
// not closed.
std::vector<ScriptAction> ReadScript(const std::filesystem::path& file);

// The same from text, for the tests.
std::vector<ScriptAction> ParseScript(const std::string& text);

}  // namespace mirelo::outlook_host
