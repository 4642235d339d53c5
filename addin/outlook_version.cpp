#include "addin/outlook_version.h"

#include <memory>
#include <utility>

#include "addin/late_bound.h"
#include "addin/variant_values.h"

namespace mirelo::addin {
namespace {

// One Outlook per process; everything that asks runs on its user-interface thread.
struct ProcessApplication {
  platform::ComPtr<IDispatch> application;
  int32_t version = -1;
};

ProcessApplication& Process() {
  static ProcessApplication process;
  return process;
}

}  // namespace

int32_t OutlookVersionOf(std::u16string_view versionText) {
  const size_t point = versionText.find(u'.');
  if (point == std::u16string_view::npos || point == 0) return 0;
  int32_t version = 0;
  for (const char16_t c : versionText.substr(0, point)) {
    if (c < u'0' || c > u'9') return 0;
    // A number this long is no version of Outlook; it must not wrap into one.
    if (version > 100000) return 0;
    version = version * 10 + (c - u'0');
  }
  return version;
}

void SetOutlookApplication(platform::ComPtr<IDispatch> application) {
  Process() = {std::move(application), -1};
}

void ClearOutlookApplication() noexcept { Process() = {}; }

bool HasOutlookApplication() noexcept { return static_cast<bool>(Process().application); }

int32_t GetOutlookVersion() {
  auto& process = Process();
  if (!process.application) return 0;
  if (process.version < 0) {
    const LateBound application(process.application, ObjectKind::Application,
                                std::make_shared<DispatchIds>());
    process.version = OutlookVersionOf(ToText(application.Get(u"Version")));
  }
  return process.version;
}

}  // namespace mirelo::addin
