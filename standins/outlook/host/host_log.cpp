#include "standins/outlook/host/host_log.h"

#include <cstdio>

#include "platform/utf.h"

namespace mirelo::outlook_host {

HostLog::HostLog(const std::filesystem::path& file)
    : file_(file, std::ios::binary | std::ios::app) {}

void HostLog::Write(const std::u16string& line) {
  if (!file_.is_open()) return;
  // Flushed per line: a test reads the log while the host still runs, and a host
  // that crashes must leave what it did.
  file_ << platform::ToUtf8(line) << '\n' << std::flush;
}

void HostLog::Call(const std::u16string& call, const std::u16string& progId, long status) {
  char number[16];
  std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(status));
  Write(call + u" " + progId + u" -> " + platform::FromUtf8(number));
}

}  // namespace mirelo::outlook_host
