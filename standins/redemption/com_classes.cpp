#include "standins/redemption/com_classes.h"

#include "standins/redemption/redemption_objects.h"

namespace mirelo::redemption_standin {
namespace {

template <typename Interface, platform::ComPtr<Interface> (*make)()>
platform::ComPtr<IUnknown> MakeAsUnknown() {
  platform::ComPtr<IUnknown> object;
  make().QueryInterface(IID_IUnknown, object);
  return object;
}

}  // namespace

const std::array<ComClass, 2>& ComClasses() {
  // The ProgIDs are what the engines create by; the class ids are our own.
  static const std::array<ComClass, 2> classes = {{
      {__uuidof(SafeAppointmentItem), L"Redemption.SafeAppointmentItem",
       L"Mirelo's Redemption stand-in: SafeAppointmentItem",
       MakeAsUnknown<ISafeAppointmentItem, MakeSafeAppointmentItem>},
      {__uuidof(MAPIUtils), L"Redemption.MapiUtils", L"Mirelo's Redemption stand-in: MapiUtils",
       MakeAsUnknown<IMapiUtils, MakeMapiUtils>},
  }};
  return classes;
}

}  // namespace mirelo::redemption_standin
