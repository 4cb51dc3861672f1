// The stand-in import tool itself: what it logs, how it reads its argument, the copy of the
// demo mode, and that lines of tools running side by side never mix.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/tool_exit_codes.h"
#include "platform/win32/handle.h"
#include "tests/win32/test_tree.h"

namespace tunesafe::testing {
namespace {

using ::testing::ElementsAre;

// SetUp points LIBINSERT_LOG here, so every run writes its lines into the freshly emptied R:\tool.
const char kLog[] = "R:\\tool\\libinsert.log";
// Its bytes include \x5C, the byte of a backslash, so a tool that split the line on every such
// byte would mangle it.
const std::string kSoHyo = "\x83\x5C\x95\x5C";  // ソ表

// Starts the stand-in with a command line and the given start-up show state (or none).
UniqueHandle StartTool(const std::string& command_line, const WORD* show) {
  // CreateProcessA takes a writable, null-terminated command line, so the string is copied into a
  // buffer.
  std::vector<char> buffer(command_line.begin(), command_line.end());
  buffer.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  // Without STARTF_USESHOWWINDOW the child gets no show state, which the tool logs as "show=none".
  if (show != nullptr) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = *show;
  }
  PROCESS_INFORMATION info{};
  // With no application name, the first token of the line names the program, which is found beside
  // this test program as SetUp checks.
  if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    ADD_FAILURE() << "cannot start " << command_line;
    return UniqueHandle();
  }
  // The thread handle is held only so that it is closed on return; the process handle goes to the
  // caller.
  const UniqueHandle thread(info.hThread);
  return UniqueHandle(info.hProcess);
}

// Blocks until the tool ends and returns its exit code.
DWORD RunTool(const std::string& command_line, const WORD* show = nullptr) {
  const UniqueHandle process = StartTool(command_line, show);
  WaitForSingleObject(process.Get(), INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  return code;
}

class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PathExists(ProgramFolder() + "libinsert.exe"));
    EmptyTestDrives();
    MakeFolder("R:\\tool");
    SetEnvironmentVariableA("LIBINSERT_LOG", kLog);
  }
  void TearDown() override {
    // Children inherit the environment, so every setting a test made is removed before the next
    // test starts a tool.
    for (const char* name :
         {"LIBINSERT_LOG", "LIBINSERT_COPY_TO", "LIBINSERT_HANG", "LIBINSERT_CHECK_FILE",
          "LIBINSERT_EXIT_CODE", "LIBINSERT_PLAYLISTS_LOG", "LIBINSERT_PLAYLISTS_EXIT_CODE"}) {
      SetEnvironmentVariableA(name, nullptr);
    }
    EmptyTestDrives();
  }
};

TEST_F(StandInTest, LogsTheShowStateAndTheCommandLineByteForByte) {
  const WORD hidden = SW_HIDE;
  const WORD shown = SW_SHOWNORMAL;
  // The double space and the quotes must come back unchanged, since the log line is compared byte
  // for byte.
  const std::string line = "libinsert.exe  \"Q:\\" + kSoHyo + "\\" + kSoHyo + ".mp3\"";
  // Each run ends before the next one starts, so the three lines appear in run order: SW_HIDE as
  // 0, SW_SHOWNORMAL as 1 and no state as "none".
  RunTool(line, &hidden);
  RunTool(line, &shown);
  RunTool(line, nullptr);
  EXPECT_THAT(ReadLines(kLog),
              ElementsAre("show=0|" + line, "show=1|" + line, "show=none|" + line));
}

TEST_F(StandInTest, LogsBesideItselfWithoutALogSetting) {
  const std::string beside = ProgramFolder() + "libinsert.log";
  // Removed before and after the run, so the read sees only this run's line and no log is left
  // beside the program.
  DeleteFileA(beside.c_str());
  SetEnvironmentVariableA("LIBINSERT_LOG", nullptr);
  RunTool("libinsert.exe \"Q:\\a.mp3\"");
  EXPECT_THAT(ReadLines(beside), ElementsAre("show=none|libinsert.exe \"Q:\\a.mp3\""));
  DeleteFileA(beside.c_str());
}

TEST_F(StandInTest, CopiesTheFileItIsGivenKeepingItsName) {
  SetEnvironmentVariableA("LIBINSERT_COPY_TO", "R:\\library");
  MakeFolder("R:\\library");
  struct Case {
    std::string name;
    std::string command_line;
  };
  const std::string quoted_program = "\"" + ProgramFolder() + "libinsert.exe\"";
  // The argument comes quoted with a space inside, with extra spaces around it, after a quoted
  // full program path, and unquoted. Each copy must keep the file's name and content.
  for (const Case& c : {Case{"a b.mp3", "libinsert.exe \"R:\\src\\a b.mp3\""},
                        Case{kSoHyo + ".mp3", "libinsert.exe   \"R:\\src\\" + kSoHyo + ".mp3\"  "},
                        Case{"quoted.m4a", quoted_program + " \"R:\\src\\quoted.m4a\""},
                        Case{"plain.mov", "libinsert.exe R:\\src\\plain.mov"}}) {
    MakeFile("R:\\src\\" + c.name, "content of " + c.name);
    EXPECT_EQ(RunTool(c.command_line), 0u) << c.command_line;
    EXPECT_EQ(ReadWholeFile("R:\\library\\" + c.name), "content of " + c.name) << c.command_line;
  }
}

TEST_F(StandInTest, LinesOfToolsRunningSideBySideNeverMix) {
  constexpr int kTools = 12;
  std::vector<std::string> expected;
  std::vector<UniqueHandle> processes;
  // Twelve tools append to one log at the same time. Each line uses its own letter, from a to l,
  // so the lines can be told apart, and the order is left open because the tools finish in any
  // order.
  for (int i = 0; i < kTools; ++i) {
    // Long lines, so a torn write would show.
    const std::string line = "libinsert.exe \"Q:\\" + std::string(3000, 'a' + i) + ".mp3\"";
    expected.push_back("show=none|" + line);
    processes.push_back(StartTool(line, nullptr));
  }
  // Every tool must end before the log is read.
  for (const UniqueHandle& process : processes) WaitForSingleObject(process.Get(), INFINITE);
  EXPECT_THAT(ReadLines(kLog), ::testing::UnorderedElementsAreArray(expected));
}

TEST_F(StandInTest, AHangingToolIsStillRunningAfterItHasLogged) {
  SetEnvironmentVariableA("LIBINSERT_HANG", "1");
  const UniqueHandle process = StartTool("libinsert.exe \"Q:\\a.mp3\"", nullptr);
  // Wait for the log line with a deadline rather than for a fixed time.
  const DWORD deadline = GetTickCount() + 20000;
  while (ReadLines(kLog).empty() && GetTickCount() < deadline) Sleep(10);
  ASSERT_EQ(ReadLines(kLog).size(), 1u);
  // A zero wait that returns WAIT_TIMEOUT shows the process is still running after its line is
  // logged.
  EXPECT_EQ(WaitForSingleObject(process.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // Ended and waited for, so no tool is left running when TearDown empties the drives.
  TerminateProcess(process.Get(), 1);
  WaitForSingleObject(process.Get(), INFINITE);
}

TEST_F(StandInTest, ThePlaylistsCallHasALogAndAnExitCodeOfItsOwn) {
  SetEnvironmentVariableA("LIBINSERT_PLAYLISTS_LOG", "R:\\tool\\playlists.log");
  SetEnvironmentVariableA("LIBINSERT_PLAYLISTS_EXIT_CODE", "105");
  SetEnvironmentVariableA("LIBINSERT_EXIT_CODE", "101");  // for files only
  const WORD hidden = SW_HIDE;
  const std::string call = "libinsert.exe /playlists \"Q:\\iPod_Control\"";
  // The /playlists call takes its own exit code and log, while the file call takes
  // LIBINSERT_EXIT_CODE and the default log.
  EXPECT_EQ(RunTool(call, &hidden), 105u);
  EXPECT_EQ(RunTool("libinsert.exe \"Q:\\a.mp3\"", &hidden), 101u);
  EXPECT_THAT(ReadLines("R:\\tool\\playlists.log"), ElementsAre("show=0|" + call));
  EXPECT_THAT(ReadLines(kLog), ElementsAre("show=0|libinsert.exe \"Q:\\a.mp3\""));
}

TEST_F(StandInTest, TellsAMissingFileWhenToldToCheck) {
  SetEnvironmentVariableA("LIBINSERT_CHECK_FILE", "1");
  MakeFile("R:\\src\\a.mp3", "media");
  struct Case {
    const char* path;
    DWORD exit_code;
  };
  // Only an existing file gives kToolExitAdded. A missing file, a folder and a path on the emptied
  // S: drive all give kToolExitNoSuchFile.
  for (const Case& c :
       {Case{"R:\\src\\a.mp3", kToolExitAdded}, Case{"R:\\src\\gone.mp3", kToolExitNoSuchFile},
        Case{"R:\\src", kToolExitNoSuchFile},
        Case{"S:\\iPod_Control\\a.mp3", kToolExitNoSuchFile}}) {
    EXPECT_EQ(RunTool(std::string("libinsert.exe \"") + c.path + "\""), c.exit_code) << c.path;
  }
}

}  // namespace
}  // namespace tunesafe::testing
