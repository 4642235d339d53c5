#include "standins/outlook/item_property_source.h"

#include <mutex>

#include "engine/core/outlook/com_error.h"

namespace mirelo::outlook_standin {
namespace {

// Locked: a server's objects may be called on any of COM's threads.
std::mutex mutex;
std::shared_ptr<outlook::MapiUtils> source;

}  // namespace

void ItemPropertySource::Set(std::shared_ptr<outlook::MapiUtils> utils) {
  std::lock_guard lock(mutex);
  source = std::move(utils);
}

std::shared_ptr<outlook::MapiUtils> ItemPropertySource::Get() {
  std::lock_guard lock(mutex);
  if (!source) {
    throw outlook::ComError(outlook::kENotImpl, u"The items' stored properties are not served");
  }
  return source;
}

}  // namespace mirelo::outlook_standin
