#include "addin/late_bound_redemption_factory.h"

#include <windows.h>
#include <objbase.h>

#include "addin/late_bound_redemption_objects.h"

namespace mirelo::addin {
namespace {

// The interface ids Redemption's two objects have always had.
constexpr IID kIidSafeAppointmentItem = {
    0x35EFAD55, 0x134A, 0x47BF, {0x91, 0x2A, 0x44, 0xA9, 0xD9, 0xFD, 0x55, 0x6F}};
constexpr IID kIidMapiUtils = {
    0xD45B0772, 0x5801, 0x4E61, {0x9C, 0xBA, 0x84, 0x12, 0x05, 0x57, 0xA4, 0xD7}};

// The object's IDispatch, or null when any step fails: the engine works on without
// Redemption and fails only the items that need it.
Object Create(const wchar_t* progId, const IID& iid) {
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(progId, &clsid))) return nullptr;
  platform::ComPtr<IUnknown> object;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object.PutVoid()))) {
    return nullptr;
  }
  Object dispatch;
  if (FAILED(object.QueryInterface(IID_IDispatch, dispatch))) return nullptr;
  return dispatch;
}

class LateBoundRedemptionFactory : public outlook::RedemptionFactory {
 public:
  std::shared_ptr<outlook::SafeAppointmentItem> CreateSafeAppointmentItem() override {
    return LateBoundSafeAppointmentItem(
        Create(L"Redemption.SafeAppointmentItem", kIidSafeAppointmentItem), ids_);
  }
  std::shared_ptr<outlook::MapiUtils> CreateMapiUtils() override {
    return LateBoundMapiUtils(Create(L"Redemption.MapiUtils", kIidMapiUtils), ids_);
  }

 private:
  // One cache for the objects this factory makes: their members are looked up once.
  Ids ids_ = std::make_shared<DispatchIds>();
};

}  // namespace

std::shared_ptr<outlook::RedemptionFactory> MakeLateBoundRedemptionFactory() {
  return std::make_shared<LateBoundRedemptionFactory>();
}

}  // namespace mirelo::addin
