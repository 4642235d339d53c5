#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace mirelo::cli {

// Bad usage: reported on one line, exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FlagSpec {
  std::string name;  // without the leading "--"
  bool takesValue = false;
  std::string help;
};

// The flags a command was given. Flags that take a value accept "--name VALUE" and
// "--name=VALUE"; a repeated flag keeps its last value. A value that starts with
// "--" is given as "--name -- VALUE" or "--name=VALUE"; a "--" elsewhere makes every
// later argument positional.
class Arguments {
 public:
  static Arguments Parse(const std::vector<std::string>& args, const std::vector<FlagSpec>& flags);

  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  std::optional<std::string> Value(const std::string& name) const;
  const std::vector<std::string>& Positional() const { return positional_; }

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> positional_;
};

}  // namespace mirelo::cli
