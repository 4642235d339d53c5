#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/outlook/com_error.h"
#include "platform/utf.h"

namespace mirelo::store {

// The byte form of what an item holds in one column rather than in rows of its
// own: unsigned numbers as LEB128, texts as UTF-8 after their length, doubles as
// their eight little-endian bytes. It must read the same on every system.
class PackedWriter {
 public:
  void Unsigned(uint64_t value) {
    while (value >= 0x80) {
      bytes_ += static_cast<char>((value & 0x7F) | 0x80);
      value >>= 7;
    }
    bytes_ += static_cast<char>(value);
  }
  // Zig-zag, so that small negative numbers stay short.
  void Signed(int64_t value) {
    Unsigned((static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));
  }
  void Double(double value) {
    auto bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i, bits >>= 8) bytes_ += static_cast<char>(bits & 0xFF);
  }
  void Bytes(std::string_view bytes) {
    Unsigned(bytes.size());
    bytes_ += bytes;
  }
  void Text(std::u16string_view text) { Bytes(platform::ToUtf8(text)); }

  std::string& Written() { return bytes_; }

 private:
  std::string bytes_;
};

// Reads what PackedWriter wrote. A value that runs past the end, as only a damaged
// store can hold, throws rather than reading beyond it.
class PackedReader {
 public:
  explicit PackedReader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ == bytes_.size(); }

  uint64_t Unsigned() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const auto byte = static_cast<uint8_t>(Next());
      value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    Damaged();
  }
  int64_t Signed() {
    const uint64_t value = Unsigned();
    return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
  }
  // A number of a narrower type: one that does not fit is damage, not a wrapped value.
  uint16_t Unsigned16() {
    const uint64_t value = Unsigned();
    if (value > 0xFFFF) Damaged();
    return static_cast<uint16_t>(value);
  }
  int32_t Signed32() {
    const int64_t value = Signed();
    if (value < INT32_MIN || value > INT32_MAX) Damaged();
    return static_cast<int32_t>(value);
  }
  double Double() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
      bits |= static_cast<uint64_t>(static_cast<uint8_t>(Next())) << (8 * i);
    return std::bit_cast<double>(bits);
  }
  std::string_view Bytes() {
    const uint64_t length = Unsigned();
    if (length > bytes_.size() - at_) Damaged();
    const std::string_view bytes = bytes_.substr(at_, static_cast<size_t>(length));
    at_ += static_cast<size_t>(length);
    return bytes;
  }
  std::u16string Text() { return platform::FromUtf8(Bytes()); }

 private:
  char Next() {
    if (at_ == bytes_.size()) Damaged();
    return bytes_[at_++];
  }
  [[noreturn]] static void Damaged() {
    throw outlook::ComError(outlook::kMapiCorruptData, u"The item is damaged in the store.");
  }

  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace mirelo::store
