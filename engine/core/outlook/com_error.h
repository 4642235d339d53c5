#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace mirelo::outlook {

// A COM status as Outlook and Redemption return it; negative values are failures.
using HResult = int32_t;

inline constexpr HResult kSOk = 0;
inline constexpr HResult kENotImpl = static_cast<HResult>(0x80004001u);
inline constexpr HResult kEPointer = static_cast<HResult>(0x80004003u);
inline constexpr HResult kEFail = static_cast<HResult>(0x80004005u);
inline constexpr HResult kEInvalidArg = static_cast<HResult>(0x80070057u);
inline constexpr HResult kDispTypeMismatch = static_cast<HResult>(0x80020005u);
inline constexpr HResult kDispBadIndex = static_cast<HResult>(0x8002000Bu);
inline constexpr HResult kMapiNotFound = static_cast<HResult>(0x8004010Fu);
inline constexpr HResult kMapiCallFailed = static_cast<HResult>(0x80004005u);
inline constexpr HResult kMapiObjectDeleted = static_cast<HResult>(0x8004010Au);
inline constexpr HResult kMapiCorruptData = static_cast<HResult>(0x8004011Bu);

// A failed Outlook or Redemption call. The engines catch it per item, log the
// description with the status as the record's code, and count the item as failed.
class ComError : public std::runtime_error {
 public:
  ComError(HResult status, std::u16string description);

  HResult Status() const { return status_; }
  const std::u16string& Description() const { return description_; }

 private:
  HResult status_;
  std::u16string description_;
};

// The engine keeps a null reference when a Redemption object could not be created;
// every use of it fails the current item with E_POINTER, as a COM call through a
// null interface pointer would.
template <typename T>
T& Require(const std::shared_ptr<T>& object) {
  if (!object) throw ComError(kEPointer, u"Invalid pointer");
  return *object;
}

}  // namespace mirelo::outlook
