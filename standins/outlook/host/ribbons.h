#pragma once

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/com_ptr.h"
#include "platform/win32/com_variant.h"
#include "standins/outlook/host/band.h"
#include "standins/outlook/host/host_log.h"
#include "standins/outlook/host/ribbon_markup.h"
#include "standins/outlook/outlook_h.h"

namespace mirelo::outlook_host {

// The ribbon id of Outlook 2010's explorer window, the one ribbon the host draws.
inline constexpr const char16_t* kExplorerRibbon = u"Microsoft.Outlook.Explorer";

// The ribbons of the add-ins that supply one (Outlook 2010), each with the object
// whose IDispatch answers its callbacks by name, as Office calls them.
class Ribbons {
 public:
  explicit Ribbons(HostLog& log) : log_(log) {}
  Ribbons(const Ribbons&) = delete;
  Ribbons& operator=(const Ribbons&) = delete;

  // Asks `addin` for its explorer ribbon, when it has IRibbonExtensibility; then
  // its onLoad, with the ribbon object whose Invalidate calls `invalidate`.
  void Ask(const std::u16string& progId, IUnknown* addin, const std::function<void()>& invalidate);
  // The tabs of every ribbon, the labels, images and states asked of the
  // callbacks now; `context` is the explorer the controls sit in.
  std::vector<BandRow> Rows(IDispatch* context);
  // Let go of the add-ins' objects, before they disconnect for good.
  void Clear() { ribbons_.clear(); }

 private:
  struct Ribbon {
    std::u16string progId;
    platform::ComPtr<IDispatch> callbacks;
    RibbonElement markup;
  };
  void AddGroupControls(const Ribbon& ribbon, const RibbonElement& element, IDispatch* context,
                        const std::u16string& prefix, BandGroup& group);
  // The answer of the callback named by `element`'s attribute `callback` for it,
  // or an empty variant when it names none or the call fails (logged).
  platform::ComVariant Answer(const Ribbon& ribbon, const RibbonElement& element,
                              const char16_t* callback, IDispatch* context);
  std::u16string Label(const Ribbon& ribbon, const RibbonElement& element, IDispatch* context);
  bool Flag(const Ribbon& ribbon, const RibbonElement& element, const char16_t* attribute,
            const char16_t* callback, IDispatch* context);

  HostLog& log_;
  std::vector<Ribbon> ribbons_;
};

// Outlook 2010's band: the add-ins' tabs, drawn for one explorer.
class RibbonBand : public Band {
 public:
  RibbonBand(Ribbons& ribbons, platform::ComPtr<IDispatch> explorer)
      : ribbons_(ribbons), explorer_(std::move(explorer)) {}
  std::vector<BandRow> Rows() override { return ribbons_.Rows(explorer_.Get()); }

 private:
  Ribbons& ribbons_;
  platform::ComPtr<IDispatch> explorer_;
};

}  // namespace mirelo::outlook_host
