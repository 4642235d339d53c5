#include "engine/import/file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/core/log.h"
#include "platform/utf.h"

namespace mirelo {
namespace {

// UTF-16 is converted a slice at a time, so that the 16-bit copy never has to exist
// beside the whole file and its UTF-8 result at once.
constexpr size_t kUnitsPerSlice = 64 * 1024;

uint8_t ByteAt(std::string_view bytes, size_t index) { return static_cast<uint8_t>(bytes[index]); }

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Counts up without wrapping: a file of more than 2^31 zeros still reports a count.
void CountZero(int32_t& count) {
  if (count < std::numeric_limits<int32_t>::max()) ++count;
}

// memchr skips the long runs without the byte, here and in CompleteLineEnds: the
// byte-wise loops over the whole file took a tenth of an import's time.
void ReplaceZeroBytes(std::string& text, int32_t& count) {
  char* const end = text.data() + text.size();
  for (char* at = text.data(); at < end; ++at) {
    at = static_cast<char*>(std::memchr(at, '\0', static_cast<size_t>(end - at)));
    if (at == nullptr) break;
    *at = ' ';
    CountZero(count);
  }
}

char16_t UnitAt(std::string_view bytes, size_t unit, bool bigEndian) {
  const unsigned first = ByteAt(bytes, unit * 2);
  const unsigned second = ByteAt(bytes, unit * 2 + 1);
  return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
}

// The length of the UTF-8 text, so that it is allocated once: growing it by doubling
// could hold three times the file at once.
size_t Utf8Length(std::string_view bytes, bool bigEndian) {
  const size_t units = bytes.size() / 2;
  size_t length = 0;
  for (size_t unit = 0; unit < units; ++unit) {
    const char16_t value = UnitAt(bytes, unit, bigEndian);
    if (value < 0x80) {
      length += 1;
    } else if (value < 0x800) {
      length += 2;
    } else if (IsHighSurrogate(value) && unit + 1 < units &&
               IsLowSurrogate(UnitAt(bytes, unit + 1, bigEndian))) {
      length += 4;
      ++unit;
    } else {
      length += 3;  // a lone surrogate becomes U+FFFD, also three bytes long
    }
  }
  return length;
}

// `bytes` without its byte-order mark, as UTF-8. A last odd byte cannot be half of a
// character that exists, so it is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian, int32_t& zeroCount) {
  const size_t units = bytes.size() / 2;
  std::string text;
  text.reserve(Utf8Length(bytes, bigEndian));
  std::u16string slice;
  slice.reserve(kUnitsPerSlice + 1);
  for (size_t unit = 0; unit < units;) {
    const size_t end = std::min(units, unit + kUnitsPerSlice);
    for (; unit < end; ++unit) {
      char16_t value = UnitAt(bytes, unit, bigEndian);
      if (value == 0) {
        value = u' ';
        CountZero(zeroCount);
      }
      slice += value;
    }
    // A surrogate pair split between two slices is converted whole with the next one.
    char16_t carried = 0;
    if (unit < units && IsHighSurrogate(slice.back())) {
      carried = slice.back();
      slice.pop_back();
    }
    text += platform::ToUtf8(slice);
    slice.clear();
    if (carried != 0) slice += carried;
  }
  return text;
}

// Every CR without an LF after it gets one, in place: the text grows once by the
// number of lone CRs and is filled from its end.
void CompleteLineEnds(std::string& text) {
  const size_t size = text.size();
  size_t lone = 0;
  const char* const begin = text.data();
  for (const char* at = begin; at < begin + size; ++at) {
    at = static_cast<const char*>(std::memchr(at, '\r', size - static_cast<size_t>(at - begin)));
    if (at == nullptr) break;
    if (at + 1 == begin + size || at[1] != '\n') ++lone;
  }
  if (lone == 0) return;
  text.resize(size + lone);
  size_t write = size + lone;
  char next = '\0';  // the original character after the one being moved
  for (size_t read = size; read-- > 0;) {
    const char c = text[read];
    if (c == '\r' && (read + 1 == size || next != '\n')) text[--write] = '\n';
    text[--write] = c;
    next = c;
  }
}

}  // namespace

FileEncoding DetectFileEncoding(std::string_view bytes) {
  if (bytes.size() <= 3) return FileEncoding::kEightBit;
  if (ByteAt(bytes, 0) == 0xEF && ByteAt(bytes, 1) == 0xBB && ByteAt(bytes, 2) == 0xBF) {
    return FileEncoding::kUtf8;
  }
  const unsigned first = ByteAt(bytes, 0) | (static_cast<unsigned>(ByteAt(bytes, 1)) << 8);
  if (first == 0xFEFF) return FileEncoding::kUtf16LittleEndian;
  if (first == 0xFFFE) return FileEncoding::kUtf16BigEndian;
  const bool lowByteZero = (first & 0xFF) == 0;
  if (first < 0x1000 && !lowByteZero) return FileEncoding::kUtf16LittleEndian;
  if (first > 0x0FFF && lowByteZero) return FileEncoding::kUtf16BigEndian;
  return FileEncoding::kEightBit;
}

bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes, std::error_code& error) {
  bytes.clear();
  error.clear();
  std::error_code statusError;
  if (std::filesystem::is_directory(path, statusError)) {
    error = std::make_error_code(std::errc::is_a_directory);
    return false;
  }
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = errno != 0 ? std::error_code(errno, std::generic_category())
                       : std::make_error_code(std::errc::no_such_file_or_directory);
    return false;
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  if (size < 0 || !file) {
    error = std::make_error_code(std::errc::io_error);
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  file.read(bytes.data(), static_cast<std::streamsize>(size));
  // A file that shrank while it was read is taken as far as it went.
  bytes.resize(static_cast<size_t>(file.gcount()));
  if (file.bad()) {
    bytes.clear();
    error = std::make_error_code(std::errc::io_error);
    return false;
  }
  return true;
}

CalendarText _ReadFile(std::string bytes, std::string_view reportPath) {
  CalendarText result;
  result.encoding = DetectFileEncoding(bytes);
  switch (result.encoding) {
    case FileEncoding::kEightBit:
      result.text = std::move(bytes);
      ReplaceZeroBytes(result.text, result.zeroCount);
      break;
    case FileEncoding::kUtf8:
      result.unicode = true;
      bytes.erase(0, 3);
      result.text = std::move(bytes);
      ReplaceZeroBytes(result.text, result.zeroCount);
      break;
    case FileEncoding::kUtf16LittleEndian:
    case FileEncoding::kUtf16BigEndian: {
      result.unicode = true;
      const bool bigEndian = result.encoding == FileEncoding::kUtf16BigEndian;
      const bool mark = (ByteAt(bytes, 0) == 0xFF && ByteAt(bytes, 1) == 0xFE) ||
                        (ByteAt(bytes, 0) == 0xFE && ByteAt(bytes, 1) == 0xFF);
      result.text =
          Utf16ToUtf8(std::string_view(bytes).substr(mark ? 2 : 0), bigEndian, result.zeroCount);
      std::string().swap(bytes);
      break;
    }
  }
  if (result.zeroCount > 0 && !reportPath.empty()) {
    const std::string path(reportPath);
    LogError("CvCalImport::_ReadFile", 0,
             "File(%s) contains unencoded binary data(%d bad symbols)! It cannot be imported "
             "correctly.",
             path.c_str(), result.zeroCount);
  }
  CompleteLineEnds(result.text);
  return result;
}

}  // namespace mirelo
