#include "addin/event_sink.h"

#include <utility>

#include "engine/core/exception_guard.h"

namespace mirelo::addin {

platform::ComPtr<EventSink> EventSink::Create(const IID& events, const char* source,
                                              std::map<DISPID, Handler> handlers) {
  return Make<EventSink>(events, source, std::move(handlers));
}

// Outlook may hold a sink for a while after the connection let go of it: as a
// ComObject it keeps the DLL that holds its code loaded until then.
EventSink::EventSink(const IID& events, const char* source, std::map<DISPID, Handler> handlers)
    : events_(events), source_(source), handlers_(std::move(handlers)) {}

void* EventSink::OtherInterface(REFIID iid) noexcept {
  return IsEqualIID(iid, events_) ? static_cast<IDispatch*>(this) : nullptr;
}

HRESULT EventSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT* result,
                          EXCEPINFO*, UINT*) {
  if (result) VariantInit(result);
  const auto found = handlers_.find(id);
  if (found == handlers_.end()) return S_OK;
  const DISPPARAMS none{};
  // The handler may detach this sink, and its owner release it: both the handler and
  // the sink stay alive until the call returns.
  const auto keep = platform::ComPtr<EventSink>::Share(this);
  const Handler handler = found->second;
  return MIRELO_GUARDED_COM(source_, [&] {
    handler(arguments ? *arguments : none);
    return S_OK;
  });
}

platform::ComPtr<IDispatch> ObjectArgument(const DISPPARAMS& arguments) {
  if (arguments.cArgs == 0 || !arguments.rgvarg) return nullptr;
  const VARIANT& first = arguments.rgvarg[arguments.cArgs - 1];
  IUnknown* object = nullptr;
  if (first.vt == VT_DISPATCH) {
    object = first.pdispVal;
  } else if (first.vt == (VT_DISPATCH | VT_BYREF) && first.ppdispVal) {
    object = *first.ppdispVal;
  } else if (first.vt == VT_UNKNOWN) {
    object = first.punkVal;
  }
  platform::ComPtr<IDispatch> dispatch;
  if (object) object->QueryInterface(IID_IDispatch, dispatch.PutVoid());
  return dispatch;
}

}  // namespace mirelo::addin
