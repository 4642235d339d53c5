#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "platform/library.h"

namespace mirelo::test {

// The Redemption stand-in as regsvr32 sees it: the DLL beside the tests, loaded for
// as long as this object lives, and its exported entry points.
class RedemptionDll {
 public:
  RedemptionDll();

  bool IsLoaded() const { return library_.IsLoaded(); }
  HRESULT Register() const;
  HRESULT Unregister() const;
  // S_OK once every object and class object it made is released.
  HRESULT CanUnloadNow() const;

 private:
  HRESULT Call(const char* entryPoint) const;
  platform::Library library_;
};

// A test suite that runs with the DLL registered, as regsvr32 leaves it, so that
// Redemption's objects are created by ProgID; unregistered again at its end.
template <typename Base>
class WithRedemptionRegistered : public Base {
 public:
  static void SetUpTestSuite() {
    dll_ = std::make_unique<RedemptionDll>();
    ASSERT_TRUE(dll_->IsLoaded());
    ASSERT_HRESULT_SUCCEEDED(dll_->Register());
  }
  static void TearDownTestSuite() {
    EXPECT_HRESULT_SUCCEEDED(dll_->Unregister());
    dll_.reset();
  }

 protected:
  static const RedemptionDll& Dll() { return *dll_; }

 private:
  static inline std::unique_ptr<RedemptionDll> dll_;
};

}  // namespace mirelo::test
