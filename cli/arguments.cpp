#include "cli/arguments.h"

#include <algorithm>

namespace mirelo::cli {
namespace {

bool IsOption(const std::string& arg) { return arg.rfind("--", 0) == 0; }

// A forgotten value must not swallow the next option ("--store --json" would make a
// store named "--json"), so a value that looks like an option is refused; a value
// that really starts so follows "--" ("--store -- --json") or an equals sign.
std::string NextValue(const std::vector<std::string>& args, size_t& i, const std::string& name) {
  if (i + 1 < args.size() && args[i + 1] == "--") {
    ++i;
    if (i + 1 < args.size()) return args[++i];
  } else if (i + 1 < args.size() && !IsOption(args[i + 1])) {
    return args[++i];
  }
  throw UsageError("option '--" + name + "' needs a value");
}

}  // namespace

Arguments Arguments::Parse(const std::vector<std::string>& args,
                           const std::vector<FlagSpec>& flags) {
  Arguments parsed;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || !IsOption(arg)) {
      parsed.positional_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg.substr(2);
    std::optional<std::string> inlineValue;
    if (const auto equals = name.find('='); equals != std::string::npos) {
      inlineValue = name.substr(equals + 1);
      name.resize(equals);
    }
    const auto spec =
        std::find_if(flags.begin(), flags.end(), [&](const FlagSpec& f) { return f.name == name; });
    if (spec == flags.end()) throw UsageError("unknown option '--" + name + "'");
    if (!spec->takesValue) {
      if (inlineValue) throw UsageError("option '--" + name + "' takes no value");
      parsed.values_[name] = "";
    } else if (inlineValue) {
      parsed.values_[name] = *inlineValue;
    } else {
      parsed.values_[name] = NextValue(args, i, name);
    }
  }
  return parsed;
}

std::optional<std::string> Arguments::Value(const std::string& name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

}  // namespace mirelo::cli
