#include <gtest/gtest.h>

#include "store/calendar_store.h"
#include "tests/support/seam_suite.h"
#include "tests/support/temp_dir.h"

// The store's own objects answer the engines' calls as Outlook does; the same
// scenarios run over COM in tests/addin.
namespace {

TEST(StoreSeam, AnswersTheEnginesCallsAsOutlookDoes) {
  const mirelo::test::TempDir dir;
  mirelo::test::RunSeamSuite(
      [](const std::filesystem::path& file) {
        auto store = mirelo::store::CalendarStore::Open(file);
        auto application = store->Application();
        // The application keeps its store open for as long as the scenario uses it.
        return std::shared_ptr<mirelo::outlook::Application>(
            application.get(), [store, application](mirelo::outlook::Application*) {});
      },
      dir.path());
}

}  // namespace
