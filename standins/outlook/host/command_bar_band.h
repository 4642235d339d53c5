#pragma once

#include <memory>

#include "standins/outlook/command_bar_model.h"
#include "standins/outlook/host/band.h"

namespace mirelo::outlook_host {

// A click on `control`, from the band, the menu or a script: Click to its sinks,
// then, unless a sink cancelled it, the built-in action of Outlook's own controls.
void PressControl(const std::shared_ptr<outlook_standin::CommandBarSet>& set,
                  const std::shared_ptr<outlook_standin::CommandBarControlModel>& control,
                  const ExplorerActions& actions);

// The names a script presses a control by: its caption (with and without the
// accelerator's "&"), tag, tooltip and id.
std::vector<std::u16string> NamesOf(const outlook_standin::CommandBarControlModel& control);

// Outlook 2000 to 2007: a row for each visible toolbar, with its visible buttons.
class CommandBarBand : public Band {
 public:
  CommandBarBand(std::shared_ptr<outlook_standin::CommandBarSet> set, ExplorerActions actions)
      : set_(std::move(set)), actions_(std::move(actions)) {}
  std::vector<BandRow> Rows() override;

 private:
  std::shared_ptr<outlook_standin::CommandBarSet> set_;
  ExplorerActions actions_;
};

}  // namespace mirelo::outlook_host
