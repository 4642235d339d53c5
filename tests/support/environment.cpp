/*
 * The constructor reads the old value, or its absence, before setting the new one, and the
 * destructor writes that old state back.
 */
#include "tests/support/environment.h"

#include "platform/environment.h"

namespace mirelo::test {

ScopedEnvironment::ScopedEnvironment(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), old_(platform::EnvironmentValue(name_)) {
  platform::SetEnvironmentValue(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() { platform::SetEnvironmentValue(name_, old_); }

}  // namespace mirelo::test
