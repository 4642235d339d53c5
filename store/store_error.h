#pragma once

#include <stdexcept>
#include <string>

namespace mirelo::store {

// The store file cannot be used: not a store, a newer schema, unreadable. Raised
// when opening; the file is left exactly as it was.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace mirelo::store
