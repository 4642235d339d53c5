#pragma once

#include <memory>

#include "engine/core/outlook/application.h"
#include "store/store_context.h"

namespace mirelo::store {

// The application over one store, without windows: no explorer is open.
class StoreApplication : public outlook::Application {
 public:
  explicit StoreApplication(std::shared_ptr<StoreContext> context) : context_(std::move(context)) {}
  std::shared_ptr<outlook::NameSpace> GetNamespace() override;
  std::shared_ptr<outlook::Explorer> ActiveExplorer() override { return nullptr; }
  // Mail goes to the inbox, appointments to the default calendar.
  std::shared_ptr<outlook::Item> CreateItem(outlook::ItemType type) override;

 private:
  std::shared_ptr<StoreContext> context_;
};

}  // namespace mirelo::store
