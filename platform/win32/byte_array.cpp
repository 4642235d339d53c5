/*
 * Copies bytes into and out of one-dimensional COM byte-array variants. ByteArrayVariant creates a
 * VT_UI1 SAFEARRAY, fills it while ArrayData holds the lock, and hands the array to a ComVariant.
 * BytesOfVariant unwraps by-reference forms, checks the shape and bounds, and copies out the
 * locked data. ArrayData unlocks on every way out of the scope, so a throw or an early return
 * never leaves an array locked.
 */
#include "platform/win32/byte_array.h"

#include <cstring>
#include <new>

namespace platform {
namespace {

// Locks the array's data for reading and unlocks it on every way out.
class ArrayData {
 public:
  explicit ArrayData(SAFEARRAY* array) : array_(array) {
    // On failure data_ stays null, so the destructor does not unlock and callers see no data.
    if (FAILED(SafeArrayAccessData(array_, &data_))) data_ = nullptr;
  }
  ~ArrayData() {
    if (data_) SafeArrayUnaccessData(array_);
  }
  ArrayData(const ArrayData&) = delete;
  ArrayData& operator=(const ArrayData&) = delete;

  void* Get() const { return data_; }

 private:
  SAFEARRAY* array_;
  void* data_ = nullptr;
};

}  // namespace

ComVariant ByteArrayVariant(std::string_view bytes) {
  SafeArray array(SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size())));
  if (!array) throw std::bad_alloc();
  // An empty vector has nothing to copy, so it is never locked.
  if (!bytes.empty()) {
    ArrayData data(array.Get());
    if (!data.Get()) throw std::bad_alloc();
    std::memcpy(data.Get(), bytes.data(), bytes.size());
  }
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_UI1;
  // Release takes the array away from the SafeArray, so its destructor no longer destroys what the
  // variant now holds.
  value.parray = array.Release();
  return ComVariant::Attach(value);
}

std::optional<std::string> BytesOfVariant(const VARIANT& value) {
  SAFEARRAY* array = nullptr;
  if (value.vt == (VT_ARRAY | VT_UI1)) {
    array = value.parray;
  } else if (value.vt == (VT_BYREF | VT_ARRAY | VT_UI1) && value.pparray) {
    array = *value.pparray;
  } else if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal) {
    return BytesOfVariant(*value.pvarVal);
  }
  if (!array || SafeArrayGetDim(array) != 1) return std::nullopt;
  LONG lower = 0;
  // Example: bounds of 0 and 3 give four bytes; bounds of 0 and -1 give none.
  LONG upper = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
    return std::nullopt;
  // The arithmetic is done in LONGLONG so that upper - lower + 1 cannot overflow LONG.
  const auto count = static_cast<size_t>(static_cast<LONGLONG>(upper) - lower + 1);
  // An empty array gives an empty string rather than nothing, and is never locked.
  if (count == 0) return std::string();
  ArrayData data(array);
  if (!data.Get()) return std::nullopt;
  return std::string(static_cast<const char*>(data.Get()), count);
}

}  // namespace platform
