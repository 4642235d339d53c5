#include "standins/redemption/com_classes.h"

#include "standins/outlook/com_return.h"
#include "standins/redemption/redemption_objects.h"

namespace mirelo::redemption_standin {
namespace {

// A new object asked for `iid`: the reference `make` returns is released once the
// caller holds its own.
template <typename Interface, platform::ComPtr<Interface> (*make)()>
HRESULT Create(REFIID iid, void** object) noexcept {
  platform::ComPtr<Interface> made;
  const HRESULT result = outlook_standin::Guard([&] { made = make(); });
  if (FAILED(result)) return result;
  return made->QueryInterface(iid, object);
}

}  // namespace

const std::array<ComClass, 2>& ComClasses() {
  // The ProgIDs are what the engines create by; the class ids are our own.
  static const std::array<ComClass, 2> classes = {{
      {__uuidof(SafeAppointmentItem), L"Redemption.SafeAppointmentItem",
       L"Mirelo's Redemption stand-in: SafeAppointmentItem",
       Create<ISafeAppointmentItem, MakeSafeAppointmentItem>},
      {__uuidof(MAPIUtils), L"Redemption.MapiUtils", L"Mirelo's Redemption stand-in: MapiUtils",
       Create<IMapiUtils, MakeMapiUtils>},
  }};
  return classes;
}

}  // namespace mirelo::redemption_standin
