#include "standins/outlook/com_item_properties.h"

#include <atomic>
#include <string>

#include "engine/core/outlook/guid.h"
#include "platform/utf.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/com_seam_variant.h"
#include "standins/outlook/item_property_source.h"
#include "standins/outlook/module_state.h"

namespace mirelo::outlook_standin {
namespace {

outlook::Guid PropertySetOf(BSTR text) {
  const auto set = outlook::Guid::Parse(platform::ToUtf8(platform::Bstr::TextOf(text)));
  if (!set) throw outlook::ComError(E_INVALIDARG, u"The property set is not a GUID");
  return *set;
}

// A plain IUnknown interface, not IDispatch: only our Redemption stand-in calls it,
// through its vtable, and no script needs to see it.
class ComItemProperties : public IItemProperties, public ISupportErrorInfo {
 public:
  explicit ComItemProperties(std::shared_ptr<outlook::AppointmentItem> item)
      : item_(std::move(item)), utils_(ItemPropertySource::Get()) {
    ModuleState::ObjectCreated();
  }
  virtual ~ComItemProperties() { ModuleState::ObjectDestroyed(); }
  ComItemProperties(const ComItemProperties&) = delete;
  ComItemProperties& operator=(const ComItemProperties&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IItemProperties))) {
      *object = static_cast<IItemProperties*>(this);
    } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
      *object = static_cast<ISupportErrorInfo*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return IsEqualIID(iid, __uuidof(IItemProperties)) ? S_OK : S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE GetIDsFromNames(BSTR propertySet, long id, VARIANT_BOOL create,
                                            long* tag) override {
    return Return(tag, [&] {
      return static_cast<int32_t>(
          utils_->GetIDsFromNames(item_, PropertySetOf(propertySet), id, FromCom(create)));
    });
  }
  HRESULT STDMETHODCALLTYPE GetProperty(long tag, VARIANT* value) override {
    if (!value) return E_POINTER;
    VariantInit(value);
    return Guard([&] {
      *value =
          ComValueOf(utils_->HrGetOneProp(item_, static_cast<outlook::PropertyTag>(tag))).Detach();
    });
  }
  HRESULT STDMETHODCALLTYPE SetProperty(long tag, VARIANT value, VARIANT_BOOL save) override {
    return Guard([&] {
      utils_->HrSetOneProp(item_, static_cast<outlook::PropertyTag>(tag), SeamValueOf(value),
                           FromCom(save));
    });
  }
  HRESULT STDMETHODCALLTYPE get_Body(BSTR* value) override {
    return Return(value, [&] { return item_->Body(); });
  }
  HRESULT STDMETHODCALLTYPE get_Recipients(IDispatch** value) override {
    return Return(value, [&] {
      platform::ComPtr<IDispatch> recipients;
      if (auto object = MakeRecipients(item_->GetRecipients()))
        object.QueryInterface(IID_IDispatch, recipients);
      return recipients;
    });
  }

 private:
  std::atomic<long> references_{1};
  std::shared_ptr<outlook::AppointmentItem> item_;
  std::shared_ptr<outlook::MapiUtils> utils_;
};

}  // namespace

platform::ComPtr<IItemProperties> MakeItemProperties(
    std::shared_ptr<outlook::AppointmentItem> item) {
  if (!item) return nullptr;
  auto object = std::make_unique<ComItemProperties>(std::move(item));
  return platform::ComPtr<IItemProperties>::Attach(object.release());
}

}  // namespace mirelo::outlook_standin
