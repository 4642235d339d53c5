/*
 * Exposes the CommandBarSet to COM as the CommandBars collection, and each CommandBarModel as a
 * CommandBar. Bars are found by name or by 1-based index, added under a generated name when none
 * is given, and deleted; controls can be searched for across the whole set. Each change calls
 * set_->Changed(). TextOf and FlagOf read optional VARIANT arguments and substitute a default when
 * the caller left them out.
 */
#include "engine/core/text_case.h"
#include "platform/utf.h"
#include "platform/win32/com_variant.h"
#include "standins/outlook/com_objects.h"
#include "standins/outlook/com_return.h"
#include "standins/outlook/dispatch_object.h"

namespace mirelo::outlook_standin {
namespace {

// An optional argument as text; empty when left out.
std::u16string TextOf(const VARIANT& argument) {
  if (IsMissing(argument)) return {};
  platform::ComVariant text;
  // VariantChangeType takes a non-const source but only reads it, hence the const_cast; a number
  // comes back as its text.
  const HRESULT result = VariantChangeType(text.Put(), const_cast<VARIANT*>(&argument), 0, VT_BSTR);
  if (FAILED(result)) throw outlook::ComError(result, u"The argument is not a text");
  return platform::Bstr::TextOf(text.Get().bstrVal);
}

bool FlagOf(const VARIANT& argument, bool otherwise) {
  if (IsMissing(argument)) return otherwise;
  platform::ComVariant flag;
  // Conversion to VT_BOOL turns 0 into false and any other number into true.
  const HRESULT result = VariantChangeType(flag.Put(), const_cast<VARIANT*>(&argument), 0, VT_BOOL);
  if (FAILED(result)) throw outlook::ComError(result, u"The argument is not a truth value");
  return flag.Get().boolVal != VARIANT_FALSE;
}

class ComCommandBars : public DispatchObject<CommandBars> {
 public:
  explicit ComCommandBars(std::shared_ptr<CommandBarSet> set) : set_(std::move(set)) {}

  HRESULT STDMETHODCALLTYPE get_Count(long* value) override {
    return Return(value, [&] { return static_cast<int32_t>(set_->Bars().size()); });
  }
  HRESULT STDMETHODCALLTYPE Item(VARIANT index, CommandBar** value) override {
    return Return(value, [&] {
      std::shared_ptr<CommandBarModel> bar;
      // A text index selects a bar by name through the set; any other index is read as a number.
      if (index.vt == VT_BSTR) {
        bar = set_->Bar(platform::Bstr::TextOf(index.bstrVal));
      } else {
        const int32_t number = IndexOf(index);
        // An out-of-range number leaves bar null and fails with the same error as an unknown name.
        if (number >= 1 && static_cast<size_t>(number) <= set_->Bars().size()) {
          bar = set_->Bars()[static_cast<size_t>(number - 1)];
        }
      }
      if (!bar) throw outlook::ComError(E_INVALIDARG, u"No command bar has that name or index");
      return MakeCommandBar(set_, bar);
    });
  }
  // The second and fourth arguments are ignored.
  HRESULT STDMETHODCALLTYPE Add(VARIANT name, VARIANT, VARIANT menuBar, VARIANT,
                                CommandBar** value) override {
    return Return(value, [&] {
      auto bar = std::make_shared<CommandBarModel>();
      bar->name = TextOf(name);
      // An empty or left-out name becomes "Custom N", with N the bar count plus one: with two
      // bars, the new bar is "Custom 3".
      if (bar->name.empty())
        bar->name = u"Custom " + platform::FromUtf8(std::to_string(set_->Bars().size() + 1));
      bar->menuBar = FlagOf(menuBar, false);
      set_->Bars().push_back(bar);
      set_->Changed();
      return MakeCommandBar(set_, bar);
    });
  }
  HRESULT STDMETHODCALLTYPE FindControl(VARIANT type, VARIANT id, VARIANT tag, VARIANT visible,
                                        CommandBarControl** value) override {
    // The explicit return type lets the control wrapper returned in the loop and the final nullptr
    // share one type.
    return Return(value, [&]() -> platform::ComPtr<CommandBarControl> {
      const std::u16string wantedTag = TextOf(tag);
      const bool onlyVisible = FlagOf(visible, false);
      // The first control, in the set's order, that meets every criterion given wins; left-out
      // criteria match anything, and visible narrows the search only when it is true.
      for (const auto& control : set_->AllControls()) {
        if (!IsMissing(type) && control->type != IndexOf(type)) continue;
        if (!IsMissing(id) && control->id != IndexOf(id)) continue;
        if (!IsMissing(tag) && control->tag != wantedTag) continue;
        if (onlyVisible && !control->visible) continue;
        return MakeCommandBarControl(set_, control);
      }
      // No match is a success with a null control, not an error.
      return nullptr;
    });
  }
  HRESULT STDMETHODCALLTYPE get_ActiveMenuBar(CommandBar** value) override {
    return Return(value, [&] {
      auto bar = set_->MenuBar();
      if (!bar) throw outlook::ComError(E_FAIL, u"The window has no menu bar");
      return MakeCommandBar(set_, bar);
    });
  }

 private:
  std::shared_ptr<CommandBarSet> set_;
};

class ComCommandBar : public DispatchObject<CommandBar> {
 public:
  ComCommandBar(std::shared_ptr<CommandBarSet> set, std::shared_ptr<CommandBarModel> bar)
      : set_(std::move(set)), bar_(std::move(bar)) {}

  HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override {
    return Return(value, [&] { return bar_->name; });
  }
  HRESULT STDMETHODCALLTYPE get_Controls(CommandBarControls** value) override {
    return Return(value, [&] {
      // The aliasing pointer keeps the bar alive while its controls collection is held.
      return MakeCommandBarControls(set_, std::shared_ptr<ControlList>(bar_, &bar_->controls));
    });
  }
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* value) override {
    return Return(value, [&] { return bar_->visible; });
  }
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL value) override {
    return Guard([&] {
      bar_->visible = FromCom(value);
      set_->Changed();
    });
  }
  HRESULT STDMETHODCALLTYPE Delete() override {
    return Guard([&] {
      auto& bars = set_->Bars();
      // Wrappers already handed out still hold the bar, but the set no longer lists it.
      std::erase(bars, bar_);
      set_->Changed();
    });
  }

 private:
  std::shared_ptr<CommandBarSet> set_;
  std::shared_ptr<CommandBarModel> bar_;
};

}  // namespace

platform::ComPtr<CommandBars> MakeCommandBars(std::shared_ptr<CommandBarSet> set) {
  // Only the collection factory checks for null; MakeCommandBar takes its bar as given.
  if (!set) return nullptr;
  return DispatchObject<CommandBars>::Create<ComCommandBars>(std::move(set));
}

platform::ComPtr<CommandBar> MakeCommandBar(std::shared_ptr<CommandBarSet> set,
                                            std::shared_ptr<CommandBarModel> bar) {
  return DispatchObject<CommandBar>::Create<ComCommandBar>(std::move(set), std::move(bar));
}

}  // namespace mirelo::outlook_standin
