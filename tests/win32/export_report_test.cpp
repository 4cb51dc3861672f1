// The folder a failed folder export names, as the program reads it from what libinsert.exe left
// in its store (%LOCALAPPDATA%\Tunesafe\export-failure.txt).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/tool_exit_codes.h"
#include "platform/win32/win32_export_report.h"

namespace tunesafe {
namespace {

const std::filesystem::path kAppData = L"R:\\export_report_test";

class ExportReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(kAppData);
    std::filesystem::create_directories(kAppData / L"Tunesafe");
    SetEnvironmentVariableW(L"LOCALAPPDATA", kAppData.wstring().c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
    std::filesystem::remove_all(kAppData);
  }
  static void Leave(const std::string& bytes) {
    std::ofstream(kAppData / L"Tunesafe" / kExportFailureFile, std::ios::binary) << bytes;
  }
};

TEST_F(ExportReportTest, ReadsTheFolderTheToolLeftInTheCodePage) {
  struct Case {
    const char* what;
    const char* left;         // UTF-8, as the tool writes it
    const wchar_t* expected;  // as the program shows it, in code page 932
  };
  const Case cases[] = {
      {"ASCII", "D:\\Music\\Export\r\n", L"D:\\Music\\Export"},
      {"Japanese", u8"C:\\Users\\あ\\Music\\音★箱\r\n", L"C:\\Users\\あ\\Music\\音★箱"},
      {"no line end", "E:\\x", L"E:\\x"},
      {"empty", "", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Leave(c.left);
    char expected[256] = {};
    WideCharToMultiByte(932, 0, c.expected, -1, expected, sizeof expected, nullptr, nullptr);
    EXPECT_EQ(Win32ExportReport().FailedFolder(), expected);
  }
  std::filesystem::remove(kAppData / L"Tunesafe" / kExportFailureFile);
  EXPECT_EQ(Win32ExportReport().FailedFolder(), "");
}

}  // namespace
}  // namespace tunesafe
