#pragma once

namespace platform {

// Whether the process's standard error goes to a terminal (a console on Windows), so
// that a progress bar drawn with carriage returns reads as one line there.
bool StandardErrorIsTerminal();

}  // namespace platform
