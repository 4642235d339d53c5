/*
 * Exposes an outlook::Application to COM clients as an _Application dispatch object that is also
 * an event source for application events. Each getter computes its result in a lambda passed to
 * Return, wraps the model object through the matching Make function, and reports failures by
 * throwing outlook::ComError. The explorers sink is not served here; it is passed on to each
 * Explorers collection this object builds.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/connection_points.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComApplication : public EventSourceObject<_Application> {
 public:
  // Only the application sink is served by this object; events_ still holds both sinks so that
  // get_Explorers can pass the explorers sink on.
  ComApplication(std::shared_ptr<outlook::Application> application, std::u16string version,
                 ApplicationEventSinks events)
      : EventSourceObject({events.application}),
        application_(std::move(application)),
        version_(std::move(version)),
        events_(std::move(events)) {}

  HRESULT STDMETHODCALLTYPE get_Session(_NameSpace** value) override {
    return Return(value, [&] { return MakeNameSpace(application_->GetNamespace()); });
  }
  HRESULT STDMETHODCALLTYPE get_Version(BSTR* value) override {
    return Return(value, [&] { return version_; });
  }
  HRESULT STDMETHODCALLTYPE get_Explorers(_Explorers** value) override {
    return Return(value, [&] {
      std::vector<std::shared_ptr<outlook::Explorer>> open;
      // A model that can list every open explorer returns them all; otherwise the collection holds
      // only the active explorer, or nothing when no explorer is active.
      if (const auto* list = dynamic_cast<const ExplorerList*>(application_.get())) {
        open = list->OpenExplorers();
      } else if (auto active = application_->ActiveExplorer()) {
        open.push_back(std::move(active));
      }
      return MakeExplorers(std::move(open), events_.explorers);
    });
  }
  HRESULT STDMETHODCALLTYPE GetNamespace(BSTR type, _NameSpace** value) override {
    return Return(value, [&] {
      // Outlook knows this one namespace and refuses any other name.
      if (platform::Bstr::TextOf(type) != u"MAPI") {
        throw outlook::ComError(E_INVALIDARG, u"The namespace is not MAPI");
      }
      return MakeNameSpace(application_->GetNamespace());
    });
  }
  HRESULT STDMETHODCALLTYPE ActiveExplorer(_Explorer** value) override {
    return Return(value, [&] { return MakeExplorer(application_->ActiveExplorer()); });
  }
  HRESULT STDMETHODCALLTYPE CreateItem(long type, IDispatch** value) override {
    return Return(value, [&] {
      // The raw number becomes an outlook::ItemType unchanged and goes straight to the model's
      // CreateItem.
      return MakeItem(application_->CreateItem(static_cast<outlook::ItemType>(type)));
    });
  }

 private:
  std::shared_ptr<outlook::Application> application_;
  std::u16string version_;
  ApplicationEventSinks events_;
};

}  // namespace

platform::ComPtr<_Application> MakeApplication(std::shared_ptr<outlook::Application> application,
                                               std::u16string version) {
  // Each call makes its own new pair of sinks, so two applications made this way never share
  // listeners.
  return MakeApplication(std::move(application), std::move(version), ApplicationEventSinks::Make());
}

platform::ComPtr<_Application> MakeApplication(std::shared_ptr<outlook::Application> application,
                                               std::u16string version,
                                               ApplicationEventSinks events) {
  // A null model gives a null pointer instead of an object.
  if (!application) return nullptr;
  return DispatchObject<_Application>::Create<ComApplication>(
      std::move(application), std::move(version), std::move(events));
}

ApplicationEventSinks ApplicationEventSinks::Make() {
  // The two sinks are keyed by the ids of the event interfaces and listed in the order of the
  // struct's application and explorers fields.
  return {std::make_shared<EventSinks>(__uuidof(::ApplicationEvents)),
          std::make_shared<EventSinks>(__uuidof(::ExplorersEvents))};
}

}  // namespace mirelo::outlook_standin
