#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/outlook/application.h"
#include "standins/outlook/explorer_events.h"
#include "standins/outlook/host/host_explorer.h"

namespace mirelo::outlook_host {

// The store's application as the host shows it: the explorers are the host's
// own, the last one opened or activated being the active one.
class HostApplication : public outlook::Application, public outlook_standin::ExplorerList {
 public:
  explicit HostApplication(std::shared_ptr<outlook::Application> store)
      : store_(std::move(store)) {}

  std::shared_ptr<outlook::NameSpace> GetNamespace() override { return store_->GetNamespace(); }
  std::shared_ptr<outlook::Explorer> ActiveExplorer() override { return active_.lock(); }
  std::shared_ptr<outlook::Item> CreateItem(outlook::ItemType type) override {
    return store_->CreateItem(type);
  }

  std::vector<std::shared_ptr<outlook::Explorer>> OpenExplorers() const override {
    return open_ ? open_() : std::vector<std::shared_ptr<outlook::Explorer>>{};
  }

  void Activate(const std::shared_ptr<HostExplorer>& explorer) { active_ = explorer; }
  // Where the open explorers come from: the host's list.
  void ListExplorersWith(std::function<std::vector<std::shared_ptr<outlook::Explorer>>()> open) {
    open_ = std::move(open);
  }

 private:
  std::shared_ptr<outlook::Application> store_;
  // The host owns its explorers; a closed one is active no longer.
  std::weak_ptr<HostExplorer> active_;
  std::function<std::vector<std::shared_ptr<outlook::Explorer>>()> open_;
};

}  // namespace mirelo::outlook_host
