#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/user_interface.h"

namespace mirelo {

// One character set the system offers.
struct SupportedEncoding {
  std::u16string listName;     // shown in the wizards' list and stored in the settings
  std::u16string charsetName;  // written as the CHARSET parameter and matched against it
  int32_t codePage = 0;        // Windows code page, never zero

  bool operator==(const SupportedEncoding&) const = default;
};

// The character sets of "supportedEncodings.txt", in file order. One entry a line:
// list name, charset name and decimal code page separated by "|" (runs of "|" count
// as one); lines end with CR, LF or both; empty lines are skipped. When the file
// cannot be read, any line is bad or no entry is left, the list is the single UTF-8
// entry and the user is warned: a half-read list would offer some character sets
// and silently drop others. An entry whose code page the system cannot convert with
// is left out with a warning.
class SupportedEncodingsList {
 public:
  static constexpr const char* kFileName = "supportedEncodings.txt";
  // A real list is a few kilobytes; anything above this is not a list of character sets.
  static constexpr uintmax_t kMaxFileBytes = 1024 * 1024;

  // The list file beside this module: the add-in DLL, or the mirelo program.
  static std::filesystem::path DefaultFile();
  // The list used when the file is missing or broken.
  static SupportedEncoding Utf8Entry();

  // Reads `file`; on failure logs the reason and shows "IDS_ERR_ENC_FILE_NOT_FOUND".
  SupportedEncodingsList(const std::filesystem::path& file, UserInterface& ui);
  explicit SupportedEncodingsList(std::vector<SupportedEncoding> entries);

  const std::vector<SupportedEncoding>& Entries() const { return entries_; }
  // True when the file could not be used and the UTF-8 entry stands in.
  bool IsFallback() const { return fallback_; }

 private:
  std::vector<SupportedEncoding> entries_;
  bool fallback_ = false;
};

}  // namespace mirelo
