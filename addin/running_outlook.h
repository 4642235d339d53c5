#pragma once

#include <memory>

#include "engine/core/outlook/application.h"

namespace mirelo::addin {

// Outlook as whatever answers "Outlook.Application" on this machine (real Outlook,
// or the stand-in's server in a Wine prefix), started by COM when it does not run,
// reached through the late-bound seam. The calling thread must be in a COM
// apartment. Throws ComError when nothing is registered under that name or it
// cannot be started.
std::shared_ptr<outlook::Application> ConnectToOutlook();

}  // namespace mirelo::addin
