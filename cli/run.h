#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mirelo::cli {

// The whole tool: parses `args` (without the program name), runs the command and
// returns the exit status. Output and errors go to the given streams.
int RunMirelo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mirelo::cli
