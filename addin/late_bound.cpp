/*
 * Lets callers reach an Outlook object's members by name. Get, Put and Call each build an argument
 * list and hand it to Invoke. Invoke asks the shared DispatchIds cache for the member's id,
 * reverses the arguments into DISPPARAMS and calls IDispatch::Invoke. Failures become exceptions
 * in a fixed order: DISP_E_EXCEPTION keeps the object's own description, a disconnected status
 * becomes DisconnectedError, and any other failure becomes a ComError naming the member.
 */
#include "addin/late_bound.h"

#include "addin/disconnection.h"
#include "engine/core/outlook/com_error.h"
#include "platform/win32/bstr.h"
#include "platform/win32/exception_info.h"

namespace mirelo::addin {
namespace {

// The status comes from ExceptionInfo::Status, given Invoke's status. An empty description falls
// back to the member's name, for example "Outlook failed in Subject".
outlook::ComError ErrorOf(platform::ExceptionInfo& exception, HRESULT status,
                          const std::u16string& member) {
  const HRESULT reported = exception.Status(status);
  std::u16string description = exception.Description();
  if (description.empty()) description = u"Outlook failed in " + member;
  return outlook::ComError(reported, std::move(description));
}

}  // namespace

LateBound::LateBound(platform::ComPtr<IDispatch> object, ObjectKind kind,
                     std::shared_ptr<DispatchIds> ids)
    : object_(std::move(object)), kind_(kind), ids_(std::move(ids)) {
  // A null object is refused here, so Invoke can dereference object_ without checking it.
  if (!object_) throw outlook::ComError(E_POINTER, u"Invalid pointer");
}

platform::ComVariant LateBound::Get(const std::u16string& member) const {
  std::vector<platform::ComVariant> none;
  return Invoke(member, DISPATCH_PROPERTYGET, none);
}

void LateBound::Put(const std::u16string& member, platform::ComVariant value) const {
  std::vector<platform::ComVariant> arguments;
  arguments.push_back(std::move(value));
  Invoke(member, DISPATCH_PROPERTYPUT, arguments);
}

platform::ComVariant LateBound::Call(const std::u16string& member,
                                     std::vector<platform::ComVariant> arguments) const {
  // Both flags, as Visual Basic sends them: Outlook declares some of the members the
  // engines call as methods (Item) in one version and properties in another.
  return Invoke(member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments);
}

platform::ComVariant LateBound::Invoke(const std::u16string& member, WORD flags,
                                       std::vector<platform::ComVariant>& arguments) const {
  // The cache is given the object, its kind and the member name, and returns the id that Invoke
  // uses.
  const DISPID id = ids_->Find(*object_.Get(), kind_, member);
  // IDispatch takes the arguments last first. The VARIANTs are only lent: the
  // ComVariants keep owning them.
  std::vector<VARIANTARG> reversed;
  reversed.reserve(arguments.size());
  for (auto argument = arguments.rbegin(); argument != arguments.rend(); ++argument) {
    reversed.push_back(argument->Get());
  }
  // By default there are no named arguments, so every argument is positional.
  DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  DISPID putId = DISPID_PROPERTYPUT;
  // IDispatch requires the one argument of a property put to be named DISPID_PROPERTYPUT. Without
  // this the put fails.
  if (flags == DISPATCH_PROPERTYPUT) {
    parameters.rgdispidNamedArgs = &putId;
    parameters.cNamedArgs = 1;
  }
  platform::ComVariant result;
  platform::ExceptionInfo exception;
  UINT argumentError = 0;
  // A put passes no result VARIANT, so result stays empty. argumentError is filled in but not
  // read.
  const HRESULT status = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                         flags == DISPATCH_PROPERTYPUT ? nullptr : result.Put(),
                                         exception.Put(), &argumentError);
  // DISP_E_EXCEPTION is checked first so the object's description is not replaced by the generic
  // message below.
  if (status == DISP_E_EXCEPTION) throw ErrorOf(exception, status, member);
  if (IsDisconnected(status)) throw DisconnectedError(status, member);
  if (FAILED(status)) throw outlook::ComError(status, u"Outlook failed in " + member);
  return result;
}

}  // namespace mirelo::addin
