#include "tests/addin/test_outlook.h"

#include <memory>
#include <utility>

#include "engine/core/outlook/application.h"
#include "engine/core/outlook/explorer.h"
#include "standins/outlook/com_objects.h"

namespace mirelo::test {
namespace {

// An explorer with no current folder and no selection. It is the open window in both MakeOutlook
// and MakeExplorerObject.
class NoExplorer : public mirelo::outlook::Explorer {
 public:
  std::shared_ptr<mirelo::outlook::Folder> CurrentFolder() override { return nullptr; }
  std::shared_ptr<mirelo::outlook::Selection> GetSelection() override { return nullptr; }
};

// Outlook's application with or without an active explorer window.
class TestApplication : public mirelo::outlook::Application {
 public:
  explicit TestApplication(std::shared_ptr<mirelo::outlook::Explorer> active)
      : active_(std::move(active)) {}
  std::shared_ptr<mirelo::outlook::NameSpace> GetNamespace() override { return nullptr; }
  std::shared_ptr<mirelo::outlook::Explorer> ActiveExplorer() override { return active_; }
  std::shared_ptr<mirelo::outlook::Item> CreateItem(mirelo::outlook::ItemType) override {
    return nullptr;
  }

 private:
  std::shared_ptr<mirelo::outlook::Explorer> active_;
};

}  // namespace

// withExplorer chooses between a NoExplorer and null as what ActiveExplorer returns.
platform::ComPtr<IDispatch> MakeOutlook(const std::u16string& version, bool withExplorer) {
  auto application =
      std::make_shared<TestApplication>(withExplorer ? std::make_shared<NoExplorer>() : nullptr);
  platform::ComPtr<IDispatch> dispatch;
  mirelo::outlook_standin::MakeApplication(application, version)
      .QueryInterface(IID_IDispatch, dispatch);
  return dispatch;
}

platform::ComPtr<IDispatch> MakeExplorerObject() {
  platform::ComPtr<IDispatch> dispatch;
  mirelo::outlook_standin::MakeExplorer(std::make_shared<NoExplorer>())
      .QueryInterface(IID_IDispatch, dispatch);
  return dispatch;
}

}  // namespace mirelo::test
