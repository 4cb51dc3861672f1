// ImportFile called in this process, where the waits for iTunes can be given short bounds.
#include "libinsert/itunes/itunes_import.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/tool_exit_codes.h"
#include "tools/itunes_standin/client/standin_registry.h"
#include "tools/itunes_standin/client/test_support.h"

namespace itunes_test {
namespace {

bool LogHasLine(const std::wstring& log, const std::string& line) {
  const std::vector<std::string> lines = ReadLines(log);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// An add still in progress when its limit (a floor plus time per megabyte) runs out ends with
// its own exit code instead of keeping the run waiting; iTunes goes on with the add all the same.
TEST(ImportFileTest, GivesUpOnAnAddThatDoesNotFinishInItsTime) {
  const std::wstring work = L"R:\\itunes_test_slow";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  WriteFileBytes("R:\\itunes_test_slow\\song.mp3", std::string(3 << 20, 'x'));
  const ScopedEnvironment environment({{L"ITUNES_STANDIN_LOG", work + L"\\standin.log"},
                                       {L"ITUNES_STANDIN_STATE", work + L"\\state.json"},
                                       {L"ITUNES_STANDIN_LIBRARY", work + L"\\library"},
                                       {L"LOCALAPPDATA", work},
                                       {L"ITUNES_STANDIN_ADD_MS", L"2000"}});
  const StandInRegistration registration(StandInExe());

  libinsert::ImportTimings timings;
  timings.add_floor = std::chrono::milliseconds(100);
  timings.add_per_megabyte = std::chrono::milliseconds(100);
  EXPECT_EQ(libinsert::AddTimeLimit(3 << 20, timings), std::chrono::milliseconds(400));
  EXPECT_EQ(libinsert::ImportFile("R:\\itunes_test_slow\\song.mp3", timings),
            tunesafe::kToolExitAddTimedOut);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!FileExists(work + L"\\library\\itunes_test_slow\\song.mp3") &&
         std::chrono::steady_clock::now() < deadline) {
    Sleep(20);
  }
  EXPECT_TRUE(FileExists(work + L"\\library\\itunes_test_slow\\song.mp3"));
  EndStandInServers();
  std::filesystem::remove_all(work);
}

// The stand-in hangs in starting for ever; it is ended when the registration goes.
TEST(ImportFileTest, GivesUpOnAnITunesThatNeverAnswers) {
  const std::wstring work = L"R:\\itunes_test_hang";
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  WriteFileBytes("R:\\itunes_test_hang\\song.mp3", "ID3");
  const std::wstring log = work + L"\\standin.log";
  const ScopedEnvironment environment(
      {{L"ITUNES_STANDIN_LOG", log}, {L"ITUNES_STANDIN_FAIL", L"hang"}});
  const StandInRegistration registration(StandInExe());

  libinsert::ImportTimings timings;
  timings.connect_limit = std::chrono::milliseconds(300);
  EXPECT_EQ(libinsert::ImportFile("R:\\itunes_test_hang\\song.mp3", timings),
            tunesafe::kToolExitNoITunes);

  // The bound, not a failure to find the server, ended the import: the stand-in was reached
  // and is still starting.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!LogHasLine(log, "create-hang") && std::chrono::steady_clock::now() < deadline) {
    Sleep(20);
  }
  EXPECT_TRUE(LogHasLine(log, "create-hang"));
  EXPECT_FALSE(LogHasLine(log, "create"));
  std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace itunes_test
