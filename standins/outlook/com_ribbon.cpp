/*
 * Supplies the IRibbonControl and IRibbonUI objects that the host hands to add-ins' ribbon
 * callbacks. A control only reports the id, tag and context it was made with. The UI object passes
 * every invalidation on to a callback from the host. Both are built on DispatchObject, so their
 * IDispatch comes from the type library.
 */
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

class ComRibbonControl : public DispatchObject<IRibbonControl> {
 public:
  ComRibbonControl(std::u16string id, std::u16string tag, platform::ComPtr<IDispatch> context)
      : id_(std::move(id)), tag_(std::move(tag)), context_(std::move(context)) {}

  HRESULT STDMETHODCALLTYPE get_Id(BSTR* value) override {
    // Each call hands out a fresh BSTR copy of id_, which the caller frees.
    return Return(value, [&] { return id_; });
  }
  HRESULT STDMETHODCALLTYPE get_Context(IDispatch** value) override {
    // The caller gets its own reference to the context and releases it. A null context comes back
    // as null with S_OK.
    return Return(value, [&] { return context_; });
  }
  HRESULT STDMETHODCALLTYPE get_Tag(BSTR* value) override {
    return Return(value, [&] { return tag_; });
  }

 private:
  std::u16string id_;
  std::u16string tag_;
  platform::ComPtr<IDispatch> context_;
};

class ComRibbonUi : public DispatchObject<IRibbonUI> {
 public:
  explicit ComRibbonUi(std::function<void()> invalidate) : invalidate_(std::move(invalidate)) {}

  HRESULT STDMETHODCALLTYPE Invalidate() override {
    return Guard([&] {
      // With no callback set, Invalidate succeeds and does nothing. A throwing callback becomes a
      // failed HRESULT through Guard.
      if (invalidate_) invalidate_();
    });
  }
  // Every control is asked again: the host draws the ribbon whole.
  HRESULT STDMETHODCALLTYPE InvalidateControl(BSTR) override { return Invalidate(); }

 private:
  std::function<void()> invalidate_;
};

}  // namespace

platform::ComPtr<IRibbonControl> MakeRibbonControl(std::u16string id, std::u16string tag,
                                                   platform::ComPtr<IDispatch> context) {
  return DispatchObject<IRibbonControl>::Create<ComRibbonControl>(std::move(id), std::move(tag),
                                                                  std::move(context));
}

platform::ComPtr<IRibbonUI> MakeRibbonUi(std::function<void()> invalidate) {
  // An empty invalidate is accepted; Invalidate then only returns S_OK.
  return DispatchObject<IRibbonUI>::Create<ComRibbonUi>(std::move(invalidate));
}

}  // namespace mirelo::outlook_standin
