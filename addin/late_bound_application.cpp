/*
 * Adapts Outlook's Application object to the engine's outlook::Application interface.
 * LateBoundApplication checks that the object really is Outlook's application, then wraps its
 * IDispatch with a new DispatchIds cache. Each object reached from the application receives that
 * same cache through Ids(), so a member id looked up once is reused across the whole object tree.
 */
#include "addin/late_bound_objects.h"
#include "addin/late_bound_outlook.h"
#include "addin/outlook_ids.h"
#include "addin/variant_values.h"
#include "engine/core/outlook/com_error.h"

namespace mirelo::addin {
namespace {

class LateBoundApplicationObject : public outlook::Application {
 public:
  explicit LateBoundApplicationObject(LateBound object) : object_(std::move(object)) {}

  std::shared_ptr<outlook::NameSpace> GetNamespace() override {
    std::vector<platform::ComVariant> arguments;
    // The only argument is the namespace type, passed as text.
    arguments.emplace_back(std::u16string_view(u"MAPI"));
    return LateBoundNameSpace(ToObject(object_.Call(u"GetNamespace", std::move(arguments))),
                              object_.Ids());
  }
  std::shared_ptr<outlook::Explorer> ActiveExplorer() override {
    return LateBoundExplorer(ToObject(object_.Call(u"ActiveExplorer")), object_.Ids());
  }
  std::shared_ptr<outlook::Item> CreateItem(outlook::ItemType type) override {
    std::vector<platform::ComVariant> arguments;
    // The engine's item type crosses COM as its number, so the enum's values must match Outlook's.
    arguments.emplace_back(static_cast<int32_t>(type));
    return LateBoundItem(ToObject(object_.Call(u"CreateItem", std::move(arguments))),
                         object_.Ids());
  }

 private:
  LateBound object_;
};

}  // namespace

std::shared_ptr<outlook::Application> LateBoundApplication(platform::ComPtr<IUnknown> application) {
  // Asking for the application's own interface first tells Outlook from any other
  // automation object; the calls themselves go through its IDispatch.
  platform::ComPtr<IUnknown> own;
  // own is used only to test for the interface and is released when it leaves scope.
  HRESULT result = application.QueryInterface(kIidApplication, own);
  if (FAILED(result)) throw outlook::ComError(result, u"The object is not Outlook's application");
  Object object;
  result = application.QueryInterface(IID_IDispatch, object);
  if (FAILED(result)) throw outlook::ComError(result, u"Outlook's application has no IDispatch");
  // The DispatchIds made here is the cache that every derived wrapper shares.
  return std::make_shared<LateBoundApplicationObject>(
      LateBound(std::move(object), ObjectKind::Application, std::make_shared<DispatchIds>()));
}

}  // namespace mirelo::addin
