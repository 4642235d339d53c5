#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace mirelo::outlook {

// A date variant (VT_DATE): an OLE automation date (days since 30 December 1899,
// the fraction the time of day).
struct DateValue {
  double value = 0;
  bool operator==(const DateValue&) const = default;
};

// The bytes of a byte-array variant (SAFEARRAY of VT_UI1).
struct ByteArray {
  std::string bytes;
  bool operator==(const ByteArray&) const = default;
};

// The values that cross the seam where COM passes a VARIANT: property values read
// and written by tag, and the byte-array/text conversions.
class Variant {
 public:
  enum class Kind { Empty, Long, Bool, Date, Text, Bytes };

  Variant() = default;
  static Variant Long(int32_t value) { return Variant(Value(value)); }
  static Variant Bool(bool value) { return Variant(Value(value)); }
  static Variant Date(double value) { return Variant(Value(DateValue{value})); }
  static Variant Text(std::u16string value) { return Variant(Value(std::move(value))); }
  static Variant Bytes(std::string value) { return Variant(Value(ByteArray{std::move(value)})); }

  Kind GetKind() const { return static_cast<Kind>(value_.index()); }
  bool IsEmpty() const { return GetKind() == Kind::Empty; }

  // Each accessor throws ComError DISP_E_TYPEMISMATCH for a value of another kind.
  int32_t AsLong() const;
  bool AsBool() const;
  double AsDate() const;
  const std::u16string& AsText() const;
  const std::string& AsBytes() const;

  bool operator==(const Variant&) const = default;

 private:
  using Value = std::variant<std::monostate, int32_t, bool, DateValue, std::u16string, ByteArray>;
  explicit Variant(Value value) : value_(std::move(value)) {}
  Value value_;
};

}  // namespace mirelo::outlook
