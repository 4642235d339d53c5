#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace mirelo::outlook_host {

// What the host did and what each add-in answered, one line each, for the tests
// that script it. Without a file nothing is written.
class HostLog {
 public:
  HostLog() = default;
  explicit HostLog(const std::filesystem::path& file);

  void Write(const std::u16string& line);
  // "<call> <ProgID> -> 0x80004005": a call of an add-in and its status.
  void Call(const std::u16string& call, const std::u16string& progId, long status);

 private:
  std::ofstream file_;
};

}  // namespace mirelo::outlook_host
