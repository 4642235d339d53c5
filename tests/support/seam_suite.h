#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/outlook/application.h"
#include "engine/core/outlook/appointment_item.h"
#include "engine/core/outlook/items.h"

// The engines' calls through the Outlook seam, each scenario a script that returns
// what it saw, with what Outlook shows for it. The same scenarios run against every
// implementation of the seam: the store directly, its COM objects in the process,
// and the stand-in's server in another process.
namespace mirelo::test {

// The pieces the scenarios are made of, for tests of one implementation.
std::shared_ptr<outlook::Items> CalendarItems(outlook::Application& application);
std::shared_ptr<outlook::AppointmentItem> NewAppointment(outlook::Items& items,
                                                         const std::u16string& subject,
                                                         double start, int minutes);
// One line of what an appointment shows.
std::string DescribeAppointment(outlook::AppointmentItem& item);
// Every item of the default calendar with its occurrences, in order of start; only
// those that pass `filter` when one is given.
std::string WalkCalendar(outlook::Application& application, const std::u16string& filter = {});

struct SeamScenario {
  const char* name;
  // `scratch`: a folder for the files a scenario attaches.
  std::function<std::string(outlook::Application&, const std::filesystem::path& scratch)> run;
  const char* expected;
};

const std::vector<SeamScenario>& SeamScenarios();
const SeamScenario& FindSeamScenario(const std::string& name);

// The application over the store in `file`, which does not exist yet: the store is
// made by opening it.
using OpenApplication =
    std::function<std::shared_ptr<outlook::Application>(const std::filesystem::path& file)>;

// Runs every scenario against a store of its own under `scratch`, and expects what
// it saw. `afterEach` runs once the scenario's application is released, for checks
// of the implementation's own (references given back, a server ended).
void RunSeamSuite(const OpenApplication& open, const std::filesystem::path& scratch,
                  const std::function<void(const SeamScenario&)>& afterEach = {});

}  // namespace mirelo::test
