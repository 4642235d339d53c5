#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/outlook/explorer.h"

#include "standins/outlook/command_bar_model.h"
#include "standins/outlook/event_sinks.h"

namespace mirelo::outlook_standin {

// What the host's explorer windows add to the seam's explorer: their events, their
// command bars and their window. The explorer object answers
// IConnectionPointContainer and CommandBars only for an explorer that has them; the
// store's own has no window and raises nothing.
class ExplorerEventSource {
 public:
  virtual ~ExplorerEventSource() = default;
  virtual std::shared_ptr<EventSinks> ExplorerEvents() const = 0;
  virtual std::shared_ptr<CommandBarSet> Bars() const = 0;
  virtual std::u16string Caption() const = 0;
  virtual void Activate() = 0;
  virtual void Close() = 0;
};

// What the host's application adds to the seam's: every open explorer, for the
// Explorers collection. The store's own knows its one active explorer at most.
class ExplorerList {
 public:
  virtual ~ExplorerList() = default;
  virtual std::vector<std::shared_ptr<outlook::Explorer>> OpenExplorers() const = 0;
};

// The application's own events and those of its Explorers collection: one of each
// per application, whichever object a client reaches them through.
struct ApplicationEventSinks {
  std::shared_ptr<EventSinks> application;
  std::shared_ptr<EventSinks> explorers;
  static ApplicationEventSinks Make();
};

}  // namespace mirelo::outlook_standin
