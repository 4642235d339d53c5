/*
 * Reads and changes process environment variables; every set or unset through SetEnvironmentValue
 * bumps an atomic count, so a cache can tell whether the environment changed since it last looked.
 */
#include <cstdlib>

#include <atomic>

#include "platform/environment.h"

namespace platform {
namespace {

std::atomic<uint64_t> changes{0};

}  // namespace

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

void SetEnvironmentValue(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
  ++changes;
}

uint64_t EnvironmentChanges() { return changes; }

}  // namespace platform
