#pragma once

#include <windows.h>
#include <oaidl.h>

#include <utility>

#include "platform/win32/com_ptr.h"

namespace mirelo::addin {

class CConnect;

// The add-in's companion of one Outlook explorer window. This is its shell: it holds
// the explorer for as long as the add-in is connected to it; the toolbar and menu
// commands it installs come later.
class CExplorer {
 public:
  CExplorer(platform::ComPtr<IDispatch> explorer, bool isNew, CConnect& owner)
      : explorer_(std::move(explorer)), isNew_(isNew), owner_(owner) {}
  virtual ~CExplorer() = default;
  CExplorer(const CExplorer&) = delete;
  CExplorer& operator=(const CExplorer&) = delete;

  IDispatch* Explorer() const noexcept { return explorer_.Get(); }
  bool IsNew() const noexcept { return isNew_; }
  CConnect& Owner() const noexcept { return owner_; }

 private:
  platform::ComPtr<IDispatch> explorer_;
  bool isNew_;
  CConnect& owner_;
};

}  // namespace mirelo::addin
