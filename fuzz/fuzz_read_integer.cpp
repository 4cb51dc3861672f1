// The settings file's integer reading against the rule read slowly and plainly: the same
// number, or the fallback exactly when the text does not read as a number.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ansi_text.h"
#include "fuzz/reference_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = tunesafe::reference::Integer(text);
  for (const std::int32_t fallback : {7, -9}) {
    if (tunesafe::ReadInteger(text, fallback) != expected.value_or(fallback)) std::abort();
  }
  return 0;
}
