/*
 * Builds Outlook's default command bars and walks the control trees they hold. Outlooks fills a
 * set with the menu bar and the Standard toolbar of built-in controls. Bar and MenuBar pick one
 * bar. ListOf and AllControls search the nested popup lists depth-first through the helpers in the
 * anonymous namespace.
 */
#include "standins/outlook/command_bar_model.h"

#include "engine/core/text_case.h"
#include "standins/outlook/outlook_h.h"

namespace mirelo::outlook_standin {
namespace {

// Fills only the type, id, caption and children; every other field keeps the struct's defaults,
// for example visible and enabled set to true.
std::shared_ptr<CommandBarControlModel> BuiltIn(int32_t type, int32_t id, std::u16string caption,
                                                ControlList controls = {}) {
  auto control = std::make_shared<CommandBarControlModel>();
  control->type = type;
  control->id = id;
  control->caption = std::move(caption);
  control->controls = std::move(controls);
  return control;
}

// Works pre-order, pushing a popup before its children, so the menu bar yields File, New Window,
// Open, Data File Management, Print, Exit, then Edit.
void Collect(const ControlList& list, std::vector<std::shared_ptr<CommandBarControlModel>>& all) {
  for (const auto& control : list) {
    all.push_back(control);
    Collect(control->controls, all);
  }
}

// Compares by address. Each entry's own children are searched before the next entry. The result is
// the list whose element is `control` itself, or null when no list in the tree holds it.
ControlList* Holder(ControlList& list, const CommandBarControlModel* control) {
  for (auto& entry : list) {
    if (entry.get() == control) return &list;
    if (auto* inner = Holder(entry->controls, control)) return inner;
  }
  return nullptr;
}

}  // namespace

// Each control gets its own sink list for the Click events of _CommandBarButtonEvents.
CommandBarControlModel::CommandBarControlModel()
    : click(std::make_shared<EventSinks>(__uuidof(_CommandBarButtonEvents))) {}

std::shared_ptr<CommandBarSet> CommandBarSet::Outlooks() {
  auto set = std::make_shared<CommandBarSet>();
  // Office's ids of the built-in controls that add-ins look for: "Delete" (478) on
  // the toolbar, and the File menu's entries.
  auto menu = std::make_shared<CommandBarModel>();
  menu->name = u"Menu Bar";
  menu->menuBar = true;
  menu->controls = {
      BuiltIn(kControlPopup, 30002, u"&File",
              {BuiltIn(kControlButton, kNewWindowControlId, u"New &Window"),
               BuiltIn(kControlButton, 23, u"&Open"),
               BuiltIn(kControlButton, 1886, u"Data File &Management..."),
               BuiltIn(kControlButton, 4, u"&Print"),
               BuiltIn(kControlButton, kExitControlId, u"E&xit")}),
      BuiltIn(kControlPopup, 30003, u"&Edit"),
      BuiltIn(kControlPopup, 30004, u"&View"),
      BuiltIn(kControlPopup, 30007, u"&Tools"),
      BuiltIn(kControlPopup, 30010, u"&Help"),
  };
  auto standard = std::make_shared<CommandBarModel>();
  standard->name = u"Standard";
  standard->controls = {BuiltIn(kControlButton, 1837, u"New"), BuiltIn(kControlButton, 4, u"Print"),
                        BuiltIn(kControlButton, 1679, u"Move to Folder"),
                        BuiltIn(kControlButton, 478, u"Delete"),
                        BuiltIn(kControlButton, 5592, u"Find")};
  // The menu bar comes first, so MenuBar and Bar return it before the toolbar, and AllControls
  // lists its controls first.
  set->bars_ = {menu, standard};
  return set;
}

std::shared_ptr<CommandBarModel> CommandBarSet::Bar(const std::u16string& name) const {
  for (const auto& bar : bars_) {
    // Matching ignores case only for ASCII letters, so "standard" finds "Standard". When two bars
    // share a name, the first one wins.
    if (AsciiLowerCase(bar->name) == AsciiLowerCase(name)) return bar;
  }
  return nullptr;
}

std::shared_ptr<CommandBarModel> CommandBarSet::MenuBar() const {
  for (const auto& bar : bars_) {
    if (bar->menuBar) return bar;
  }
  return nullptr;
}

// The result points at the vector itself, so a caller can insert or erase siblings of `control`.
// It stays valid while the bar or popup that owns that vector lives.
ControlList* CommandBarSet::ListOf(const CommandBarControlModel* control) {
  for (auto& bar : bars_) {
    if (auto* list = Holder(bar->controls, control)) return list;
  }
  return nullptr;
}

std::vector<std::shared_ptr<CommandBarControlModel>> CommandBarSet::AllControls() const {
  std::vector<std::shared_ptr<CommandBarControlModel>> all;
  for (const auto& bar : bars_) Collect(bar->controls, all);
  return all;
}

}  // namespace mirelo::outlook_standin
