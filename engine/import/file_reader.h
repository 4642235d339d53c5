#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace mirelo {

// What the first bytes of a calendar file say about its encoding.
enum class FileEncoding {
  kEightBit,           // no byte-order mark: bytes in the CHARSET of each value
  kUtf8,               // UTF-8 with a byte-order mark
  kUtf16LittleEndian,  // with or without a byte-order mark
  kUtf16BigEndian,
};

// A calendar file as the lexer reads it.
struct CalendarText {
  // The text without byte-order mark; zero characters became spaces, and every line
  // ends in LF or CR LF.
  std::string text;
  // The file was Unicode (UTF-8 with a byte-order mark, or UTF-16): `text` is UTF-8,
  // and its values are UTF-8 whatever a CHARSET parameter claims. An 8-bit file's
  // text is its bytes as they stand.
  bool unicode = false;
  FileEncoding encoding = FileEncoding::kEightBit;
  int32_t zeroCount = 0;  // zero characters replaced by spaces
};

// The encoding of a file that begins with `bytes`: a byte-order mark, or for a file
// without one, whether its first 16-bit unit looks like UTF-16. Files of 3 bytes or
// fewer are 8-bit.
FileEncoding DetectFileEncoding(std::string_view bytes);

// The whole file's bytes; false with the reason in `error` when it cannot be opened
// or read.
bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes, std::error_code& error);

// Turns a file's bytes into the lexer's text. Zero characters are reported in the log
// (error, "CvCalImport::_ReadFile") under `reportPath`, when it is not empty.
CalendarText _ReadFile(std::string bytes, std::string_view reportPath);

}  // namespace mirelo
