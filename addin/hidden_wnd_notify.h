#pragma once

namespace mirelo::addin {

// What the command window asks of its owner when the launcher's command arrives.
class IHiddenWndNotify {
 public:
  virtual void ShowSelectAction() = 0;

 protected:
  ~IHiddenWndNotify() = default;
};

}  // namespace mirelo::addin
