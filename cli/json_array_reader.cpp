/*
 * Streams a JSON array through nlohmann's SAX parser, building each top-level element as a json
 * value and handing it to the callback before the next element starts. ElementBuilder keeps a
 * stack of pointers into the element being built. It passes over the outermost '[', emits a scalar
 * in the array at once, and emits an object or array when its closing bracket empties the stack. A
 * fault recorded in the builder is returned ahead of a bare parse failure.
 */
#include "cli/json_array_reader.h"

#include <utility>
#include <vector>

namespace mirelo::cli {
namespace {

using Json = nlohmann::json;

// Builds each element of the outermost array as nlohmann's own reader builds a
// document, and lets it go once handed on.
class ElementBuilder {
 public:
  explicit ElementBuilder(const std::function<void(std::size_t, Json&&)>& element)
      : element_(element) {}

  // Set by parse_error or NotAnArray; both return false, which stops sax_parse at once.
  std::optional<JsonArrayFault> fault;

  bool null() { return Value(nullptr); }
  bool boolean(bool value) { return Value(value); }
  bool number_integer(Json::number_integer_t value) { return Value(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Value(value); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Value(value); }
  bool string(Json::string_t& value) { return Value(std::move(value)); }
  bool binary(Json::binary_t& value) { return Value(std::move(value)); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  // The name is held until the next value or Open uses it to place a child in the open object.
  bool key(Json::string_t& name) {
    key_ = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) {
    // Only the first '[' seen with nothing open counts as the outermost one. In "[[1]]" the first
    // sets inArray_ and the second opens an element.
    if (!inArray_ && open_.empty()) {
      inArray_ = true;
      return true;
    }
    return Open(Json::array());
  }
  bool end_array() {
    if (open_.empty()) return true;  // the end of the outermost array
    return Close();
  }
  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& error) {
    // 406: a number that no double holds.
    fault = JsonArrayFault{
        error.id == 406 ? JsonArrayFault::Kind::kOutOfRange : JsonArrayFault::Kind::kNotJson, byte};
    return false;
  }

 private:
  template <typename T>
  bool Value(T&& value) {
    if (open_.empty()) {
      // A document whose top is a scalar or an object fails as kNotAnArray, with byte 0.
      if (!inArray_) return NotAnArray();
      Emit(Json(std::forward<T>(value)));
      return true;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.emplace_back(std::forward<T>(value));
    } else {
      // operator[] replaces an earlier value under the same key, so with a repeated key the last
      // value stays.
      parent[key_] = std::forward<T>(value);
    }
    return true;
  }

  // Only the innermost open value grows, so the addresses of those around it hold.
  bool Open(Json&& value) {
    if (open_.empty()) {
      if (!inArray_) return NotAnArray();
      // The element is built in current_, so the pointer at the bottom of the stack stays valid
      // while it grows.
      current_ = std::move(value);
      open_.push_back(&current_);
      return true;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      open_.push_back(&parent.back());
    } else {
      Json& child = parent[key_];
      child = std::move(value);
      open_.push_back(&child);
    }
    return true;
  }

  bool Close() {
    open_.pop_back();
    if (open_.empty()) Emit(std::move(current_));
    return true;
  }

  void Emit(Json&& value) {
    element_(index_++, std::move(value));
    // current_ is reset after it is moved out, so the next element starts from null and not from a
    // moved-from value.
    current_ = Json();
  }

  bool NotAnArray() {
    fault = JsonArrayFault{JsonArrayFault::Kind::kNotAnArray, 0};
    return false;
  }

  // Only a reference is held; the function passed to ReadJsonArray lives as that call's parameter
  // for the whole parse.
  const std::function<void(std::size_t, Json&&)>& element_;
  bool inArray_ = false;
  std::vector<Json*> open_;
  Json current_;
  std::string key_;
  std::size_t index_ = 0;
};

}  // namespace

std::optional<JsonArrayFault> ReadJsonArray(
    std::istream& in, const std::function<void(std::size_t, nlohmann::json&&)>& element) {
  ElementBuilder builder(element);
  const bool read = Json::sax_parse(in, &builder);
  if (builder.fault) return builder.fault;
  // A failed parse with no recorded fault reports kNotJson at byte 0, the defaults of
  // JsonArrayFault.
  if (!read) return JsonArrayFault{};
  return std::nullopt;
}

}  // namespace mirelo::cli
