/*
 * Turns the command line into ServerOptions and back. ParseServerOptions walks the arguments once,
 * normalizing each switch through SwitchName and taking values inline or from the next argument.
 * StartOptions writes only the store and version that differ from the defaults, for LocalServer32.
 * Every refusal is a std::invalid_argument carrying UTF-8 text.
 */
#include "standins/outlook/server/server_options.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/text_case.h"
#include "platform/utf.h"

namespace mirelo::outlook_server {
namespace {

std::invalid_argument Refusal(const std::u16string& text) {
  return std::invalid_argument(platform::ToUtf8(text));
}

// "/RegServer", "-regserver" and "--regserver" are the same switch.
std::u16string SwitchName(const std::u16string& argument) {
  // A slash counts as one prefix character; otherwise at most two leading dashes are stripped, so
  // "---x" keeps one dash in its name "-x" and is then refused as unknown.
  size_t dashes = 0;
  if (!argument.empty() && argument[0] == u'/') {
    dashes = 1;
  } else {
    while (dashes < argument.size() && dashes < 2 && argument[dashes] == u'-') ++dashes;
  }
  // No prefix yields an empty name, which the parser refuses as an unexpected argument.
  return dashes == 0 ? std::u16string() : AsciiLowerCase(argument.substr(dashes));
}

// Quoted for a command line when it holds a space; a path never holds a quote.
std::u16string Quoted(const std::u16string& text) {
  // An empty text is quoted too, so it still stands as one argument.
  if (text.find_first_of(u" \t") == std::u16string::npos && !text.empty()) return text;
  return u"\"" + text + u"\"";
}

}  // namespace

ServerOptions ParseServerOptions(const std::vector<std::u16string>& arguments) {
  ServerOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::u16string name = SwitchName(arguments[i]);
    if (name.empty()) throw Refusal(u"unexpected argument '" + arguments[i] + u"'");
    std::optional<std::u16string> inlineValue;
    if (const size_t equals = name.find(u'='); equals != std::u16string::npos) {
      // The value is cut from the original argument, not the lowercased name, so its case
      // survives. For "--Store=C:\A" (12 characters) the name is "store=c:\a" (10), equals sits at
      // 5, and the last 4 characters "C:\A" are taken.
      inlineValue = arguments[i].substr(arguments[i].size() - (name.size() - equals - 1));
      name.resize(equals);
    }
    const auto value = [&]() -> std::u16string {
      if (inlineValue) return *inlineValue;
      // Taking the next argument advances i, so the loop does not read the value again as a
      // switch.
      if (i + 1 >= arguments.size()) throw Refusal(u"option '" + name + u"' needs a value");
      return arguments[++i];
    };
    if (name == u"regserver") {
      options.action = ServerAction::kRegister;
    } else if (name == u"unregserver") {
      options.action = ServerAction::kUnregister;
    } else if (name == u"embedding" || name == u"automation") {
      options.action = ServerAction::kServe;
      options.embedded = true;
    } else if (name == u"help" || name == u"?") {
      options.action = ServerAction::kHelp;
    } else if (name == u"store") {
      options.store = value();
      if (options.store.empty()) throw Refusal(u"option 'store' needs a file name");
    } else if (name == u"version") {
      options.version = value();
      if (std::find(std::begin(kVersions), std::end(kVersions), options.version) ==
          std::end(kVersions)) {
        std::u16string known;
        for (const char16_t* version : kVersions) known += u" " + std::u16string(version);
        throw Refusal(u"Outlook's version '" + options.version + u"' is not one of" + known);
      }
    } else if (name == u"explorer") {
      options.explorer = true;
    } else if (name == u"headless") {
      options.explorer = false;
    } else if (name == u"script" || name == u"log") {
      std::filesystem::path file = value();
      if (file.empty()) throw Refusal(u"option '" + name + u"' needs a file name");
      (name == u"script" ? options.script : options.log) = std::move(file);
    } else {
      throw Refusal(u"unknown option '" + arguments[i] + u"'");
    }
  }
  return options;
}

std::u16string StartOptions(const ServerOptions& options) {
  std::u16string line;
  // Each part begins with a space, so the result can follow the quoted program path directly; all
  // defaults give an empty string.
  if (!options.store.empty()) line += u" --store " + Quoted(options.store.u16string());
  if (options.version != kDefaultVersion) line += u" --version " + options.version;
  return line;
}

}  // namespace mirelo::outlook_server
