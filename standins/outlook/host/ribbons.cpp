/*
 * Collects each add-in's ribbon for the explorer and turns the ribbons into rows of buttons to
 * draw. Ask gets an add-in's markup through IRibbonExtensibility, parses it, calls its onLoad with
 * a ribbon UI object, and keeps the ribbon with the add-in's IDispatch. Rows then walks the
 * ribbon, tabs, tab and group elements of every kept ribbon. Each time, it asks the add-in's get
 * callbacks for labels, tips, images and flags, and falls back to the markup's attributes.
 * Callbacks are looked up by name and invoked through IDispatch, and their failing statuses go to
 * the log.
 */
#include "standins/outlook/host/ribbons.h"

#include <stdexcept>

#include "platform/utf.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_variant.h"
#include "standins/outlook/com_objects.h"

namespace mirelo::outlook_host {
namespace {

const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// Calls the add-in's callback `name` with `arguments` (the last first), its
// answer in `result`, as Office calls ribbon callbacks: by name through IDispatch.
HRESULT CallBack(IDispatch* callbacks, const std::u16string& name, std::vector<VARIANT>& arguments,
                 VARIANT* result) {
  // The name is resolved on every call. A name the add-in does not know returns the GetIDsOfNames
  // failure, and Invoke is never reached.
  DISPID id = DISPID_UNKNOWN;
  auto* names = const_cast<LPOLESTR>(Wide(name));
  HRESULT status = callbacks->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(status)) return status;
  // No named arguments; the vector is passed as is, so callers must fill it last argument first.
  DISPPARAMS parameters{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
  return callbacks->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, result,
                           nullptr, nullptr);
}

// Only "true" and "1" count; "True", "yes" or anything else reads false.
bool IsTrue(const std::u16string& text) { return text == u"true" || text == u"1"; }

}  // namespace

void Ribbons::Ask(const std::u16string& progId, IUnknown* addin,
                  const std::function<void()>& invalidate) {
  platform::ComPtr<IRibbonExtensibility> extensibility;
  // An add-in without IRibbonExtensibility has no ribbon and is skipped without a log line.
  if (FAILED(addin->QueryInterface(__uuidof(IRibbonExtensibility), extensibility.PutVoid()))) {
    return;
  }
  platform::Bstr markup;
  const auto id = platform::Bstr::FromText(kExplorerRibbon);
  const HRESULT status = extensibility->GetCustomUI(id.Get(), markup.Put());
  // Logged before the markup is checked, so every add-in that answers the query leaves a line even
  // when it gives no ribbon.
  log_.Call(u"GetCustomUI", progId, status);
  const std::u16string text = platform::Bstr::TextOf(markup.Get());
  if (FAILED(status) || text.empty()) return;
  Ribbon ribbon{progId, nullptr, {}};
  // Office calls the callbacks on the object that gave the markup.
  extensibility.QueryInterface(IID_IDispatch, ribbon.callbacks);
  try {
    ribbon.markup = ParseRibbonMarkup(text);
  } catch (const std::exception& error) {
    // A ribbon whose markup cannot be parsed is logged and dropped.
    log_.Write(u"Ribbon of " + progId + u" refused: " + platform::FromUtf8(error.what()));
    return;
  }
  const std::u16string onLoad = ribbon.markup.Attribute(u"onLoad");
  if (!onLoad.empty() && ribbon.callbacks) {
    const auto ui = outlook_standin::MakeRibbonUi(invalidate);
    std::vector<VARIANT> arguments(1);
    arguments[0].vt = VT_DISPATCH;
    arguments[0].pdispVal = ui.Get();
    platform::ComVariant ignored;
    // The callback's result is ignored; only its status is logged, as a line such as "Ribbon_Load
    // <ProgID> -> 0x00000000".
    log_.Call(onLoad, progId, CallBack(ribbon.callbacks.Get(), onLoad, arguments, ignored.Put()));
  }
  ribbons_.push_back(std::move(ribbon));
}

platform::ComVariant Ribbons::Answer(const Ribbon& ribbon, const RibbonElement& element,
                                     const char16_t* callback, IDispatch* context) {
  platform::ComVariant answer;
  const std::u16string name = element.Attribute(callback);
  // No callback named in the markup, or no IDispatch to call, gives an empty answer, so the
  // callers fall back to attributes.
  if (name.empty() || !ribbon.callbacks) return answer;
  const auto control = outlook_standin::MakeRibbonControl(
      element.Id(), element.Attribute(u"tag"), platform::ComPtr<IDispatch>::Share(context));
  std::vector<VARIANT> arguments(1);
  arguments[0].vt = VT_DISPATCH;
  arguments[0].pdispVal = control.Get();
  // The answer is the callback's [out, retval] parameter.
  const HRESULT status = CallBack(ribbon.callbacks.Get(), name, arguments, answer.Put());
  if (FAILED(status)) {
    log_.Call(name + u" " + element.Id(), ribbon.progId, status);
    // A failing callback is logged with the control's id and read as no answer, so the caller
    // falls back the same way.
    return {};
  }
  return answer;
}

std::u16string Ribbons::Label(const Ribbon& ribbon, const RibbonElement& element,
                              IDispatch* context) {
  const platform::ComVariant answer = Answer(ribbon, element, u"getLabel", context);
  // The order is: the getLabel string, then the label attribute, then the id. A getLabel answer
  // that is not a string is passed over.
  if (answer.Type() == VT_BSTR) return platform::Bstr::TextOf(answer.Get().bstrVal);
  if (auto label = element.Attribute(u"label"); !label.empty()) return label;
  return element.Id();
}

bool Ribbons::Flag(const Ribbon& ribbon, const RibbonElement& element, const char16_t* attribute,
                   const char16_t* callback, IDispatch* context) {
  const platform::ComVariant answer = Answer(ribbon, element, callback, context);
  // A callback's bool wins. Otherwise an absent attribute reads true, so visible and enabled
  // default to on, and a present one must pass IsTrue.
  if (answer.Type() == VT_BOOL) return answer.Get().boolVal != VARIANT_FALSE;
  const std::u16string value = element.Attribute(attribute);
  return value.empty() || IsTrue(value);
}

void Ribbons::AddGroupControls(const Ribbon& ribbon, const RibbonElement& element,
                               IDispatch* context, const std::u16string& prefix, BandGroup& group) {
  for (const auto& control : element.children) {
    if (!Flag(ribbon, control, u"visible", u"getVisible", context)) continue;
    // Containers are flattened into the group. Only a menu adds a prefix: a menu labelled "Send"
    // holding a button "Now" draws "Send: Now", while the other containers keep the prefix they
    // were given.
    if (control.name == u"menu" || control.name == u"splitButton" || control.name == u"box" ||
        control.name == u"buttonGroup") {
      // A menu's entries are drawn as buttons of their own, named after it.
      const std::u16string label = control.name == u"menu" ? Label(ribbon, control, context) : u"";
      AddGroupControls(ribbon, control, context, label.empty() ? prefix : label + u": ", group);
      continue;
    }
    // Any other kind of control, such as a checkBox, is not drawn.
    if (control.name != u"button" && control.name != u"toggleButton") continue;
    BandButton button;
    const std::u16string label = Label(ribbon, control, context);
    button.label = prefix + label;
    const platform::ComVariant tip = Answer(ribbon, control, u"getScreentip", context);
    button.tooltip = tip.Type() == VT_BSTR ? platform::Bstr::TextOf(tip.Get().bstrVal)
                                           : control.Attribute(u"screentip");
    const platform::ComVariant image = Answer(ribbon, control, u"getImage", context);
    // A picture is taken only from an object answer that is not null; otherwise button.picture
    // stays empty.
    if ((image.Type() == VT_DISPATCH || image.Type() == VT_UNKNOWN) && image.Get().punkVal) {
      image.Get().punkVal->QueryInterface(IID_IDispatch, button.picture.PutVoid());
    }
    button.enabled = Flag(ribbon, control, u"enabled", u"getEnabled", context);
    // The names the button goes by: its id, its label as drawn with any menu prefix, and its own
    // label.
    button.names = {control.Id(), button.label, label};
    const std::u16string onAction = control.Attribute(u"onAction");
    const std::u16string id = control.Id();
    const std::u16string tag = control.Attribute(u"tag");
    // These are captured by value, so press still works after this walk ends. It reaches log_
    // through this, so the Ribbons must outlive the buttons.
    auto callbacks = ribbon.callbacks;
    auto where = platform::ComPtr<IDispatch>::Share(context);
    const std::u16string progId = ribbon.progId;
    button.press = [this, onAction, id, tag, callbacks, where, progId] {
      if (onAction.empty() || !callbacks) return;
      const auto pressed = outlook_standin::MakeRibbonControl(id, tag, where);
      std::vector<VARIANT> arguments(1);
      arguments[0].vt = VT_DISPATCH;
      arguments[0].pdispVal = pressed.Get();
      platform::ComVariant ignored;
      log_.Call(onAction + u" " + id, progId,
                CallBack(callbacks.Get(), onAction, arguments, ignored.Put()));
    };
    group.buttons.push_back(std::move(button));
  }
}

// Every call asks the callbacks afresh, so answers that changed since the last call show up. Tabs
// are looked for only under ribbon and then tabs, and each visible tab gives a row even when it
// has no visible groups.
std::vector<BandRow> Ribbons::Rows(IDispatch* context) {
  std::vector<BandRow> rows;
  for (const auto& ribbon : ribbons_) {
    for (const auto& ribbonElement : ribbon.markup.children) {
      if (ribbonElement.name != u"ribbon") continue;
      for (const auto& tabs : ribbonElement.children) {
        if (tabs.name != u"tabs") continue;
        for (const auto& tab : tabs.children) {
          if (tab.name != u"tab" || !Flag(ribbon, tab, u"visible", u"getVisible", context)) {
            continue;
          }
          BandRow row{Label(ribbon, tab, context), {}};
          for (const auto& group : tab.children) {
            if (group.name != u"group" ||
                !Flag(ribbon, group, u"visible", u"getVisible", context)) {
              continue;
            }
            BandGroup drawn{Label(ribbon, group, context), {}};
            AddGroupControls(ribbon, group, context, u"", drawn);
            row.groups.push_back(std::move(drawn));
          }
          rows.push_back(std::move(row));
        }
      }
    }
  }
  return rows;
}

}  // namespace mirelo::outlook_host
