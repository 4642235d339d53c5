#pragma once

// The native build's registry lives in memory; tests start from an empty one and
// fill what the code under test reads. Not available on Windows.
namespace platform::registry_memory {

// Removes every key and value. Keys that are still open stay valid but detached.
void Clear();

}  // namespace platform::registry_memory
