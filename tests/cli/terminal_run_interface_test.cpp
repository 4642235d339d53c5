#include "cli/terminal_run_interface.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using mirelo::RunKind;
using mirelo::cli::TerminalRunInterface;

// The bar counts what the run tells: its items, those it adds on the way and those
// done; nobody at a terminal asks it to stop.
TEST(TerminalRunInterface, ShowsTheRunsItemsAsABar) {
  std::ostringstream err;
  TerminalRunInterface ui(err, true);
  {
    const auto progress = ui.StartRun(RunKind::kImport, 4);
    ASSERT_TRUE(progress);
    progress->ItemDone();
    progress->AddItems(2);
    progress->ItemDone();
    EXPECT_FALSE(progress->StopRequested());
  }
  const std::string shown = err.str();
  EXPECT_NE(shown.find("] 0/4"), std::string::npos) << shown;
  EXPECT_NE(shown.find("] 2/6"), std::string::npos) << shown;
  EXPECT_EQ(shown.back(), '\n');

  // Output that is no terminal gets no bar.
  std::ostringstream quiet;
  TerminalRunInterface plain(quiet, false);
  plain.StartRun(RunKind::kExport, 3)->ItemDone();
  EXPECT_EQ(quiet.str(), "");
}

}  // namespace
