#pragma once

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <map>

#include "platform/win32/com_object.h"
#include "platform/win32/com_ptr.h"

namespace mirelo::addin {

// The add-in's side of one of Outlook's event interfaces: a dispatch interface that
// Outlook calls by dispatch id through Invoke, never by name. Each handled id runs its
// handler with the event's arguments; every other event of the interface is
// answered and ignored. Detach drops the handlers, so that a source that calls late
// reaches nothing that is gone.
class EventSink : public platform::ComObject<IDispatch> {
 public:
  using Handler = std::function<void(const DISPPARAMS& arguments)>;

  // `source` names the handlers in log records ("CConnect::OnQuit").
  static platform::ComPtr<EventSink> Create(const IID& events, const char* source,
                                            std::map<DISPID, Handler> handlers);

  EventSink(const IID& events, const char* source, std::map<DISPID, Handler> handlers);

  void Detach() noexcept { handlers_.clear(); }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments,
                                   VARIANT* result, EXCEPINFO*, UINT*) override;

 private:
  // Outlook asks for the event interface itself before it calls Advise.
  void* OtherInterface(REFIID iid) noexcept override;

  IID events_;
  const char* source_;
  std::map<DISPID, Handler> handlers_;
};

// The object an event passes first (NewExplorer's explorer): null when the argument
// is not an object. Arguments arrive last first in DISPPARAMS.
platform::ComPtr<IDispatch> ObjectArgument(const DISPPARAMS& arguments);

}  // namespace mirelo::addin
