// The command-line split against the rule read slowly and plainly: the same arguments, and the
// first argument is the one after the program.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ansi_text.h"
#include "fuzz/reference_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> expected = tunesafe::reference::Arguments(line);
  if (tunesafe::SplitArguments(line) != expected) std::abort();
  if (tunesafe::FirstArgument(line) != (expected.size() > 1 ? expected[1] : "")) std::abort();
  tunesafe::PercentEncode(line);
  return 0;
}
