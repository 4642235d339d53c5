#pragma once

#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <string>
#include <vector>

#include "addin/dispatch_ids.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/com_variant.h"

namespace mirelo::addin {

// One Outlook object reached through IDispatch by member name, as a script would:
// the member's dispatch id comes from the connection's cache, the call is Invoke.
// A failing call throws ComError with the status and the description of the
// object's EXCEPINFO.
class LateBound {
 public:
  LateBound(platform::ComPtr<IDispatch> object, ObjectKind kind, std::shared_ptr<DispatchIds> ids);

  platform::ComVariant Get(const std::u16string& member) const;
  void Put(const std::u16string& member, platform::ComVariant value) const;
  // Arguments in the order the member declares them; MissingValue() for an
  // optional one left out.
  platform::ComVariant Call(const std::u16string& member,
                            std::vector<platform::ComVariant> arguments = {}) const;

  IDispatch& Object() const { return *object_.Get(); }
  const std::shared_ptr<DispatchIds>& Ids() const { return ids_; }

 private:
  platform::ComVariant Invoke(const std::u16string& member, WORD flags,
                              std::vector<platform::ComVariant>& arguments) const;

  platform::ComPtr<IDispatch> object_;
  ObjectKind kind_;
  std::shared_ptr<DispatchIds> ids_;
};

}  // namespace mirelo::addin
