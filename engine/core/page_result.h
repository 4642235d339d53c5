#pragma once

namespace mirelo {

// How a wizard page was left. The numbers are the dialog results of Windows (IDOK,
// IDCANCEL, and the Back button's own).
enum class PageResult : int {
  kOk = 1,
  kCancel = 2,
  kBack = 282,
};

}  // namespace mirelo
