#pragma once

#include <string>
#include <string_view>

namespace mirelo::fuzz {

// Reads `bytes` as an item's packed properties and as its packed recipients, as a
// damaged store may hold them. Each either fails with the store's "damaged" error
// or reads a value that packs and reads back as itself. Returns the first broken
// promise, or an empty text.
std::string PackedItemWalkFault(std::string_view bytes);

}  // namespace mirelo::fuzz
