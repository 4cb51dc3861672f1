// The settings read over a store that holds any value texts: it never fails, the window is
// placed only where the values say and only where it can be reached, at most one scope choice
// ends selected (the last key that reads as non-zero), and what is then written reads back
// the same.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "core/settings_file.h"
#include "fuzz/reference_rules.h"
#include "tools/fakes/fakes.h"

namespace {

class MapStore : public tunesafe::ProfileStore {
 public:
  std::string ReadString(const std::string& section, const std::string& key) override {
    const auto found = values.find({section, key});
    return found == values.end() ? "" : found->second;
  }
  bool WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override {
    values[{section, key}] = value;
    return true;
  }
  void Flush() override {}
  std::map<std::pair<std::string, std::string>, std::string> values;
};

// A value as the read takes it: cut at 2047 bytes, then the integer rule.
std::int32_t Read(const std::string& text, std::int32_t fallback) {
  return tunesafe::reference::Integer(text.substr(0, 2047)).value_or(fallback);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tunesafe::Scope;
  FuzzedDataProvider input(data, size);
  const std::array<std::pair<const char*, const char*>, 5> keys = {{{"SET", "M_LEFT"},
                                                                    {"SET", "M_TOP"},
                                                                    {"SET1", "C0_R1"},
                                                                    {"SET1", "C0_R2"},
                                                                    {"SET1", "C0_R3"}}};
  MapStore store;
  for (const auto& key : keys) {
    if (input.ConsumeBool())
      store.values[{key.first, key.second}] = input.ConsumeRandomLengthString(3000);
  }
  tunesafe::testing::CallLog log;
  tunesafe::testing::FakeMainFields fields(log);

  // The fields start at (20, 20) with music and movies selected.
  // What the rule says, key by key: a choice read as non-zero selects it alone.
  const std::int32_t left = Read(store.ReadString("SET", "M_LEFT"), 20);
  const std::int32_t top = Read(store.ReadString("SET", "M_TOP"), 20);
  const bool reachable = fields.IsReachable(left, top);
  std::array<bool, 3> checked = {true, false, false};
  for (int i = 0; i < 3; ++i) {
    if (Read(store.ReadString(keys[2 + i].first, keys[2 + i].second), checked[i] ? 1 : 0) != 0) {
      checked = {false, false, false};
      checked[i] = true;
    } else {
      checked[i] = false;
    }
  }

  tunesafe::SettingsFile(store, fields, "C:\\Tunesafe.ini", "").ReadSettings();
  if (fields.left != (reachable ? left : 20) || fields.top != (reachable ? top : 20)) std::abort();
  if (!fields.IsReachable(fields.left, fields.top)) std::abort();
  for (int i = 0; i < 3; ++i) {
    if (fields.checked[i] != checked[i]) std::abort();
  }

  // Written back and read again into other fields: the same place and choice.
  MapStore written;
  tunesafe::SettingsFile(written, fields, "C:\\Tunesafe.ini", "").WriteSettings();
  tunesafe::testing::FakeMainFields again(log);
  tunesafe::SettingsFile(written, again, "C:\\Tunesafe.ini", "").ReadSettings();
  if (again.left != fields.left || again.top != fields.top) std::abort();
  for (int i = 0; i < 3; ++i) {
    if (again.checked[i] != fields.checked[i]) std::abort();
  }
  return 0;
}
