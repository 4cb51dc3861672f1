// A small reader of XML property lists for the tests: enough for iTunes' library file (dict,
// array, key, string, integer, date, true, false). Strict where a real XML parser is strict:
// well-formed UTF-8, no character XML 1.0 forbids, every tag closed, entities known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plist {

struct Value {
  enum class Type { kDict, kArray, kString, kInteger, kDate, kTrue, kFalse };
  Type type = Type::kString;
  std::string text;  // a string's UTF-8 (unescaped), a date's text
  std::int64_t integer = 0;
  std::vector<std::pair<std::string, Value>> dict;  // in the file's order
  std::vector<Value> array;

  // The dict's value of `key`; nullptr when it has none (or is not a dict).
  const Value* Find(std::string_view key) const;
  // The same, throwing std::runtime_error when it is missing.
  const Value& At(std::string_view key) const;
  std::vector<std::string> Keys() const;
};

// The whole file: the XML declaration, the DOCTYPE, <plist version="1.0"> and its one value.
// Throws std::runtime_error naming the byte offset of the first fault.
Value Parse(std::string_view xml);

}  // namespace plist
