/*
 * Turns the toolbars of a CommandBarSet into band rows for the explorer window, and carries out a
 * press of any of their controls. Rows walks the set afresh each time it is asked, one row per
 * visible bar that is not the menu bar. Each button carries a closure holding the set, the control
 * and the actions by value, so a press still works after the band object is gone. PressControl
 * raises Click to the sinks first and only then falls back to the built-in New Window and Exit
 * behaviour.
 */
#include "standins/outlook/host/command_bar_band.h"

#include <string>

#include "platform/utf.h"
#include "standins/outlook/com_objects.h"

namespace mirelo::outlook_host {

void PressControl(const std::shared_ptr<outlook_standin::CommandBarSet>& set,
                  const std::shared_ptr<outlook_standin::CommandBarControlModel>& control,
                  const ExplorerActions& actions) {
  // A disabled control takes no click at all: neither its sinks nor its built-in action.
  if (!control->enabled) return;
  // A true result ends the press here, so the built-in action below never runs.
  if (outlook_standin::RaiseClick(set, control)) return;
  // Only these two ids have a built-in action, and each runs only if the host supplied the
  // matching function.
  if (control->id == outlook_standin::kNewWindowControlId && actions.openExplorer) {
    actions.openExplorer();
  } else if (control->id == outlook_standin::kExitControlId && actions.quit) {
    actions.quit();
  }
}

std::vector<std::u16string> NamesOf(const outlook_standin::CommandBarControlModel& control) {
  // Every "&" is dropped, so "&New Window" also answers to "New Window".
  std::u16string plain;
  for (const char16_t c : control.caption) {
    if (c != u'&') plain += c;
  }
  return {control.caption, plain, control.tag, control.tooltip,
          platform::FromUtf8(std::to_string(control.id))};
}

std::vector<BandRow> CommandBarBand::Rows() {
  std::vector<BandRow> rows;
  for (const auto& bar : set_->Bars()) {
    if (bar->menuBar || !bar->visible) continue;
    BandGroup group;
    for (const auto& control : bar->controls) {
      if (!control->visible) continue;
      BandButton button;
      // Icon-only buttons (style 1) still need words in a screenshot: the
      // tooltip stands in for the caption they do not show.
      button.label =
          control->caption.empty() || control->style == 1 ? control->tooltip : control->caption;
      if (button.label.empty()) button.label = control->caption;
      button.tooltip = control->tooltip;
      button.picture = control->picture;
      button.enabled = control->enabled;
      button.names = NamesOf(*control);
      button.press = [set = set_, control, actions = actions_] {
        PressControl(set, control, actions);
      };
      group.buttons.push_back(std::move(button));
    }
    // One group with an empty label is what ExplorerWindow draws as a toolbar row. A bar with no
    // visible controls still gets its labelled row.
    rows.push_back({bar->name, {std::move(group)}});
  }
  return rows;
}

}  // namespace mirelo::outlook_host
