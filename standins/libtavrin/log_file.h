#pragma once

#include <filesystem>
#include <string>

namespace libtavrin {

// The log file records go to: MIRELO_LOG when set, else a file in the user's
// application-data folder.
std::filesystem::path LogFilePath();

// When the file would pass this size it is moved aside to "<name>.1" (replacing an
// older one), so the log never takes more than about twice this. MIRELO_LOG_MAX_BYTES
// overrides the default.
uint64_t LogFileLimit();

// Appends one line (which must end with a line break) under a lock that other
// threads and processes writing the same log respect. False when the file cannot be
// written; logging never fails its caller.
bool AppendLogLine(const std::string& line);

// "YYYY-MM-DD hh:mm:ss.mmm" in local time.
std::string LocalTimestamp();

}  // namespace libtavrin
