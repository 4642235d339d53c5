/*
 * Exposes command bar controls to COM: a collection over a ControlList and a single control over
 * its CommandBarControlModel, both tied to the CommandBarSet that holds every bar. Each change
 * made through them, whether adding, deleting or setting a property, ends with set_->Changed(). A
 * control's click event lives in its model's click sink, so all wrappers of the same control share
 * listeners, and RaiseClick fires that event for Execute and for any other caller.
 */
#include <algorithm>

#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/connection_points.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

// Office's ids of the control interfaces. Our one control interface answers for
// each, so that an add-in that queries for "the control as a popup" gets it; such
// an add-in calls by name, through IDispatch.
// {000C0308-0000-0000-C000-000000000046}
constexpr IID kOfficeControl = {
    0x000c0308, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {000C030E-0000-0000-C000-000000000046}
constexpr IID kOfficeButton = {
    0x000c030e, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {000C030A-0000-0000-C000-000000000046}
constexpr IID kOfficePopup = {
    0x000c030a, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The dispatch id under which the click event is raised through the control's sink.
constexpr DISPID kClick = 1;

class ComCommandBarControls : public DispatchObject<CommandBarControls> {
 public:
  // list_ may alias the controls field of a bar or of a popup, sharing ownership with that model
  // so the model stays alive while this collection exists.
  ComCommandBarControls(std::shared_ptr<CommandBarSet> set, std::shared_ptr<ControlList> list)
      : set_(std::move(set)), list_(std::move(list)) {}

  HRESULT STDMETHODCALLTYPE get_Count(long* value) override {
    return Return(value, [&] { return static_cast<int32_t>(list_->size()); });
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, CommandBarControl** value) override {
    return Return(value, [&] {
      const int32_t number = IndexOf(index);
      // Indices are 1-based: with three controls, index 3 gives element 2, and 0 or 4 is refused.
      if (number < 1 || static_cast<size_t>(number) > list_->size()) {
        throw outlook::ComError(E_INVALIDARG, u"No control has that index");
      }
      return MakeCommandBarControl(set_, (*list_)[static_cast<size_t>(number - 1)]);
    });
  }
  HRESULT STDMETHODCALLTYPE Add(VARIANT type, VARIANT id, VARIANT parameter, VARIANT before,
                                VARIANT temporary, CommandBarControl** value) override {
    return Return(value, [&] {
      auto control = std::make_shared<CommandBarControlModel>();
      // A left-out type keeps the model's default, which must itself be a button or a popup to
      // pass the check below.
      if (!IsMissing(type)) control->type = IndexOf(type);
      if (control->type != kControlButton && control->type != kControlPopup) {
        throw outlook::ComError(E_INVALIDARG, u"Only buttons and popups can be added");
      }
      if (!IsMissing(id)) control->id = IndexOf(id);
      // A parameter of any other type is dropped without an error.
      if (!IsMissing(parameter) && parameter.vt == VT_BSTR) {
        control->parameter = platform::Bstr::TextOf(parameter.bstrVal);
      }
      // Any nonzero number marks the control as temporary.
      if (!IsMissing(temporary)) control->temporary = IndexOf(temporary) != 0;
      // Before a position past the end is the end, as Office takes it.
      size_t position = list_->size();
      if (!IsMissing(before)) {
        const int32_t number = IndexOf(before);
        if (number < 1) throw outlook::ComError(E_INVALIDARG, u"No position before the first");
        // Before is 1-based as well: before=1 inserts at the front, and before=9 on a
        // three-control list gives min(3, 8) = 3, the end.
        position = std::min(list_->size(), static_cast<size_t>(number - 1));
      }
      list_->insert(list_->begin() + static_cast<std::ptrdiff_t>(position), control);
      // Changed is called after the insert, so the list already holds the new control when the set
      // is told.
      set_->Changed();
      return MakeCommandBarControl(set_, control);
    });
  }

 private:
  std::shared_ptr<CommandBarSet> set_;
  std::shared_ptr<ControlList> list_;
};

class ComCommandBarControl : public EventSourceObject<CommandBarControl> {
 public:
  ComCommandBarControl(std::shared_ptr<CommandBarSet> set,
                       std::shared_ptr<CommandBarControlModel> control)
      : EventSourceObject({control->click}), set_(std::move(set)), control_(std::move(control)) {}

  void* OtherInterface(REFIID iid) noexcept override {
    // A query for any of the three Office ids gets this same CommandBarControl pointer; any other
    // id gets nullptr here.
    if (IsEqualIID(iid, kOfficeControl) || IsEqualIID(iid, kOfficeButton) ||
        IsEqualIID(iid, kOfficePopup)) {
      return static_cast<CommandBarControl*>(this);
    }
    return nullptr;
  }

  HRESULT STDMETHODCALLTYPE get_Type(long* value) override {
    return Return(value, [&] { return control_->type; });
  }
  HRESULT STDMETHODCALLTYPE get_Id(long* value) override {
    return Return(value, [&] { return control_->id; });
  }
  HRESULT STDMETHODCALLTYPE get_Index(long* value) override {
    return Return(value, [&] {
      // The set finds which list holds the control; a null list means the control has been removed
      // from every bar and popup.
      const ControlList* list = set_->ListOf(control_.get());
      if (!list) throw outlook::ComError(E_FAIL, u"The control was deleted");
      const auto at = std::find(list->begin(), list->end(), control_);
      // The position plus one gives the 1-based index, so the first element answers 1.
      return static_cast<int32_t>(at - list->begin()) + 1;
    });
  }
  HRESULT STDMETHODCALLTYPE get_Caption(BSTR* value) override {
    return GetText(value, control_->caption);
  }
  HRESULT STDMETHODCALLTYPE put_Caption(BSTR value) override {
    return PutText(value, control_->caption);
  }
  HRESULT STDMETHODCALLTYPE get_Tag(BSTR* value) override { return GetText(value, control_->tag); }
  HRESULT STDMETHODCALLTYPE put_Tag(BSTR value) override { return PutText(value, control_->tag); }
  HRESULT STDMETHODCALLTYPE get_TooltipText(BSTR* value) override {
    return GetText(value, control_->tooltip);
  }
  HRESULT STDMETHODCALLTYPE put_TooltipText(BSTR value) override {
    return PutText(value, control_->tooltip);
  }
  HRESULT STDMETHODCALLTYPE get_Parameter(BSTR* value) override {
    return GetText(value, control_->parameter);
  }
  HRESULT STDMETHODCALLTYPE put_Parameter(BSTR value) override {
    return PutText(value, control_->parameter);
  }
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* value) override {
    return Return(value, [&] { return control_->visible; });
  }
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL value) override {
    return Change([&] { control_->visible = FromCom(value); });
  }
  HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* value) override {
    return Return(value, [&] { return control_->enabled; });
  }
  HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL value) override {
    return Change([&] { control_->enabled = FromCom(value); });
  }
  HRESULT STDMETHODCALLTYPE get_BeginGroup(VARIANT_BOOL* value) override {
    return Return(value, [&] { return control_->beginGroup; });
  }
  HRESULT STDMETHODCALLTYPE put_BeginGroup(VARIANT_BOOL value) override {
    return Change([&] { control_->beginGroup = FromCom(value); });
  }
  HRESULT STDMETHODCALLTYPE get_Style(long* value) override {
    return Return(value, [&] { return control_->style; });
  }
  HRESULT STDMETHODCALLTYPE put_Style(long value) override {
    return Change([&] { control_->style = value; });
  }
  HRESULT STDMETHODCALLTYPE get_FaceId(long* value) override {
    return Return(value, [&] { return control_->faceId; });
  }
  HRESULT STDMETHODCALLTYPE put_FaceId(long value) override {
    return Change([&] { control_->faceId = value; });
  }
  HRESULT STDMETHODCALLTYPE get_Picture(IDispatch** value) override {
    return Return(value, [&] { return control_->picture; });
  }
  HRESULT STDMETHODCALLTYPE put_Picture(IDispatch* value) override {
    return Change([&] { control_->picture = platform::ComPtr<IDispatch>::Share(value); });
  }
  HRESULT STDMETHODCALLTYPE get_Mask(IDispatch** value) override {
    return Return(value, [&] { return control_->mask; });
  }
  HRESULT STDMETHODCALLTYPE put_Mask(IDispatch* value) override {
    return Change([&] { control_->mask = platform::ComPtr<IDispatch>::Share(value); });
  }
  HRESULT STDMETHODCALLTYPE get_Controls(CommandBarControls** value) override {
    return Return(value, [&] {
      // Only a popup owns nested controls; any other type answers DISP_E_MEMBERNOTFOUND, as an
      // absent member would.
      if (control_->type != kControlPopup) {
        throw outlook::ComError(DISP_E_MEMBERNOTFOUND, u"Only a popup has controls");
      }
      return MakeCommandBarControls(set_,
                                    std::shared_ptr<ControlList>(control_, &control_->controls));
    });
  }
  HRESULT STDMETHODCALLTYPE Delete(VARIANT) override {
    return Guard([&] {
      // A control that was already removed is skipped, but Changed still runs.
      if (ControlList* list = set_->ListOf(control_.get())) std::erase(*list, control_);
      set_->Changed();
    });
  }
  HRESULT STDMETHODCALLTYPE Execute() override {
    // Whether a handler cancelled is ignored here.
    return Guard([&] { RaiseClick(set_, control_); });
  }

 private:
  HRESULT GetText(BSTR* value, const std::u16string& text) {
    return Return(value, [&] { return text; });
  }
  HRESULT PutText(BSTR value, std::u16string& text) {
    return Change([&] { text = platform::Bstr::TextOf(value); });
  }
  template <typename Body>
  HRESULT Change(Body&& body) {
    // Changed runs only when body returns normally; if body throws, Changed is skipped and Guard
    // receives the exception.
    return Guard([&] {
      body();
      set_->Changed();
    });
  }

  std::shared_ptr<CommandBarSet> set_;
  std::shared_ptr<CommandBarControlModel> control_;
};

}  // namespace

platform::ComPtr<CommandBarControls> MakeCommandBarControls(std::shared_ptr<CommandBarSet> set,
                                                            std::shared_ptr<ControlList> list) {
  return DispatchObject<CommandBarControls>::Create<ComCommandBarControls>(std::move(set),
                                                                           std::move(list));
}

platform::ComPtr<CommandBarControl> MakeCommandBarControl(
    std::shared_ptr<CommandBarSet> set, std::shared_ptr<CommandBarControlModel> control) {
  return DispatchObject<CommandBarControl>::Create<ComCommandBarControl>(std::move(set),
                                                                         std::move(control));
}

bool RaiseClick(const std::shared_ptr<CommandBarSet>& set,
                const std::shared_ptr<CommandBarControlModel>& control) {
  // A handler may set this through the by-reference argument, and its final value becomes the
  // result.
  VARIANT_BOOL cancel = VARIANT_FALSE;
  // object holds the wrapper for the whole Raise, so the raw pointer placed in the arguments stays
  // valid; the VARIANTs hold no references of their own and are never cleared.
  const platform::ComPtr<CommandBarControl> object = MakeCommandBarControl(set, control);
  // Invoke's order: the last argument first.
  std::vector<VARIANT> arguments(2);
  // Element 0 is therefore the last parameter, the cancel flag passed by reference, and element 1
  // is the first, the control.
  arguments[0].vt = VT_BOOL | VT_BYREF;
  arguments[0].pboolVal = &cancel;
  arguments[1].vt = VT_DISPATCH;
  arguments[1].pdispVal = object.Get();
  control->click->Raise(kClick, arguments);
  // True when the cancel flag is still set after all handlers have run.
  return cancel != VARIANT_FALSE;
}

}  // namespace mirelo::outlook_standin
