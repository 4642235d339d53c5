#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace mirelo::store {

// The store file cannot be used: not a store, a newer schema, unreadable. Raised
// when opening; the file is left exactly as it was.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A path as UTF-8 text for messages.
inline std::string PathText(const std::filesystem::path& path) {
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace mirelo::store
