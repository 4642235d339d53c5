/*
 * Turns an item's property map into one blob and back. Each entry is the id, the MAPI type and a
 * length-prefixed value, all written as PackedWriter numbers. Reading decodes each value from its
 * own slice, so a type the reader does not handle costs exactly its length.
 */
#include "store/packed_properties.h"

#include "engine/core/outlook/property_tags.h"
#include "store/packed_bytes.h"

namespace mirelo::store {
namespace {

using outlook::Variant;

uint16_t TypeOf(const Variant& value) {
  switch (value.GetKind()) {
    case Variant::Kind::Long: return outlook::kPtLong;
    case Variant::Kind::Bool: return outlook::kPtBoolean;
    case Variant::Kind::Date: return outlook::kPtSysTime;
    case Variant::Kind::Text: return outlook::kPtUnicode;
    case Variant::Kind::Bytes: return outlook::kPtBinary;
    case Variant::Kind::Empty: break;
  }
  return outlook::kPtUnspecified;
}

void WriteValue(PackedWriter& out, const Variant& value) {
  switch (value.GetKind()) {
    // A Long of -5 zig-zags to 9, so its whole entry is the id, the type, length 1 and the byte 9.
    case Variant::Kind::Long: out.Signed(value.AsLong()); break;
    case Variant::Kind::Bool: out.Unsigned(value.AsBool() ? 1 : 0); break;
    case Variant::Kind::Date: out.Double(value.AsDate()); break;
    case Variant::Kind::Text: out.Text(value.AsText()); break;
    case Variant::Kind::Bytes: out.Bytes(value.AsBytes()); break;
    case Variant::Kind::Empty: break;
  }
}

Variant ReadValue(uint16_t type, std::string_view bytes) {
  PackedReader in(bytes);
  switch (type) {
    case outlook::kPtLong: return Variant::Long(in.Signed32());
    case outlook::kPtBoolean: return Variant::Bool(in.Unsigned() != 0);
    case outlook::kPtSysTime: return Variant::Date(in.Double());
    // 8-bit strings are read as the same UTF-8 text, so they come back as Text and are written
    // back as kPtUnicode.
    case outlook::kPtString8:
    case outlook::kPtUnicode: return Variant::Text(in.Text());
    case outlook::kPtBinary: return Variant::Bytes(std::string(in.Bytes()));
    default: return Variant();
  }
}

}  // namespace

std::string PackProperties(const std::map<uint16_t, Variant>& properties) {
  PackedWriter out;
  // One scratch writer serves every value and is cleared each time, so each value's length is
  // known before it is copied in as a length-prefixed blob.
  PackedWriter value;
  for (const auto& [id, one] : properties) {
    if (one.IsEmpty()) continue;
    out.Unsigned(id);
    out.Unsigned(TypeOf(one));
    value.Written().clear();
    WriteValue(value, one);
    out.Bytes(value.Written());
  }
  return std::move(out.Written());
}

std::map<uint16_t, Variant> UnpackProperties(std::string_view packed) {
  std::map<uint16_t, Variant> properties;
  PackedReader in(packed);
  while (!in.AtEnd()) {
    const uint16_t id = in.Unsigned16();
    const uint16_t type = in.Unsigned16();
    Variant value = ReadValue(type, in.Bytes());
    // Values of an unknown type are dropped here, so packing the map again loses them.
    if (!value.IsEmpty()) properties[id] = std::move(value);
  }
  return properties;
}

}  // namespace mirelo::store
