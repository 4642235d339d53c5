/*
 * Reads a variant's value as one kind only, throwing a type mismatch instead of converting between
 * kinds.
 */
#include "engine/core/outlook/variant.h"

#include "engine/core/outlook/com_error.h"

namespace mirelo::outlook {
namespace {

// std::get_if yields null unless the variant holds exactly T, so a Long is never read as a Bool.
template <typename T, typename V>
const T& Get(const V& value) {
  if (const T* held = std::get_if<T>(&value)) return *held;
  throw ComError(kDispTypeMismatch, u"Type mismatch");
}

}  // namespace

int32_t Variant::AsLong() const { return Get<int32_t>(value_); }
bool Variant::AsBool() const { return Get<bool>(value_); }
double Variant::AsDate() const { return Get<DateValue>(value_).value; }
const std::u16string& Variant::AsText() const { return Get<std::u16string>(value_); }
const std::string& Variant::AsBytes() const { return Get<ByteArray>(value_).bytes; }

}  // namespace mirelo::outlook
