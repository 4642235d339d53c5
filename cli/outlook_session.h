#pragma once

#include <memory>

#include "cli/calendar_session.h"
#include "engine/core/outlook/application.h"

namespace mirelo::cli {

// Outlook, or whatever answers "Outlook.Application" on this machine, started when
// it does not run and reached through the late-bound seam, with Redemption's objects
// created in this process. Each item is kept by its own save: Outlook has no
// transactions to offer. The calling thread must be in a COM apartment that
// outlives every object of the session. Throws ComError when Outlook cannot be
// reached; on a system without COM it always does.
std::unique_ptr<CalendarSession> OutlookSession();

// A session on any implementation of the object model, as OutlookSession makes one
// on the running Outlook: folders found by walking them, each item saved by itself.
std::unique_ptr<CalendarSession> ObjectModelSession(
    std::shared_ptr<outlook::Application> application,
    std::shared_ptr<outlook::RedemptionFactory> redemption);

}  // namespace mirelo::cli
