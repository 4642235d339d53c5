#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace mirelo::cli {

// Why a text is no JSON array: `byte` is where the reader stopped (1-based, as
// nlohmann counts); `outOfRange` for a well-formed number beyond a double.
struct JsonArrayFault {
  enum class Kind { kNotJson, kOutOfRange, kNotAnArray };
  Kind kind = Kind::kNotJson;
  std::size_t byte = 0;
};

// Reads the JSON array of `in` one element at a time and hands each, whole, to
// `element` with its index, so that memory holds one element rather than the whole
// array. `element` is called only as far as the text is well formed: a caller that
// must not act on a damaged file reads it once without acting first.
std::optional<JsonArrayFault> ReadJsonArray(
    std::istream& in, const std::function<void(std::size_t index, nlohmann::json&&)>& element);

}  // namespace mirelo::cli
