#include "addin/event_sink.h"

#include <memory>
#include <utility>

#include "engine/core/exception_guard.h"
#include "platform/win32/com_module.h"

namespace mirelo::addin {

platform::ComPtr<EventSink> EventSink::Create(const IID& events, const char* source,
                                              std::map<DISPID, Handler> handlers) {
  auto sink = std::make_unique<EventSink>(events, source, std::move(handlers));
  return platform::ComPtr<EventSink>::Attach(sink.release());
}

EventSink::EventSink(const IID& events, const char* source, std::map<DISPID, Handler> handlers)
    : events_(events), source_(source), handlers_(std::move(handlers)) {
  // Outlook may hold a sink for a while after the connection let go of it: the DLL
  // that holds its code stays loaded until then.
  platform::ComModule::ObjectCreated();
}

EventSink::~EventSink() { platform::ComModule::ObjectDestroyed(); }

HRESULT EventSink::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  // Outlook asks for the event interface itself before it calls Advise.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, events_)) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG EventSink::AddRef() { return static_cast<ULONG>(++references_); }

ULONG EventSink::Release() {
  const long left = --references_;
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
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
