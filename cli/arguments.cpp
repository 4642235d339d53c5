#include "cli/arguments.h"

#include <algorithm>

namespace mirelo::cli {

Arguments Arguments::Parse(const std::vector<std::string>& args,
                           const std::vector<FlagSpec>& flags) {
  Arguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0 || arg == "--") {
      parsed.positional_.push_back(arg);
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
      if (i + 1 >= args.size()) throw UsageError("option '--" + name + "' needs a value");
      parsed.values_[name] = args[++i];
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
