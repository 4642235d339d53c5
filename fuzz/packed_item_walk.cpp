/*
 * Feeds the same bytes to the property unpacker and then to the recipient unpacker. Each must
 * either throw the store's corrupt-data error or give a value that, once packed, unpacks and packs
 * to the same bytes. The first round trip normalizes the damaged input; only the second one has to
 * be exact.
 */
#include "fuzz/packed_item_walk.h"

#include <exception>

#include "engine/core/outlook/com_error.h"
#include "store/packed_properties.h"
#include "store/packed_recipients.h"

namespace mirelo::fuzz {
namespace {

template <typename Unpack, typename Pack>
std::string RoundTripFault(const char* what, std::string_view bytes, Unpack unpack, Pack pack) {
  try {
    // Compared as bytes: a date read from damage may be NaN, never equal to itself.
    const std::string once = pack(unpack(bytes));
    if (pack(unpack(once)) != once) return std::string(what) + ": packed again, it reads otherwise";
  } catch (const outlook::ComError& error) {
    // kMapiCorruptData is the accepted refusal; any other status counts as a fault.
    if (error.Status() != outlook::kMapiCorruptData)
      return std::string(what) + ": failed with another error than damage";
  } catch (const std::exception& error) {
    // Exceptions not derived from std::exception are not caught here and escape to the fuzzer.
    return std::string(what) + ": threw " + error.what();
  }
  return {};
}

}  // namespace

std::string PackedItemWalkFault(std::string_view bytes) {
  std::string fault =
      RoundTripFault("properties", bytes, store::UnpackProperties, store::PackProperties);
  // Recipients are tried only when the properties passed.
  if (fault.empty())
    fault = RoundTripFault("recipients", bytes, store::UnpackRecipients, store::PackRecipients);
  return fault;
}

}  // namespace mirelo::fuzz
