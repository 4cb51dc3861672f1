// The facts of the file in hand as libinsert works them out once from its command line's path.
#include "libinsert/file_in_hand.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/handle.h"
#include "platform/win32/wide_text.h"

namespace itunes_test {
namespace {

// The location_key cases spell this folder as "r:\\file_in_hand_test", so the two must change
// together.
const std::wstring kWork = L"R:\\file_in_hand_test";
// A device whose iPod_Control sits at the drive's root.
const std::wstring kRootDevice = L"S:\\iPod_Control";

// Paths of any length, as the file functions take them.
std::wstring Extended(const std::wstring& path) { return L"\\\\?\\" + path; }

// Makes the folders above `path` one at a time: std::filesystem takes no "\\?\" path.
void MakeFoldersAbove(const std::wstring& path) {
  // The search starts at index 3, after "R:\\", so the drive root is never created. Errors for
  // existing folders are ignored, and the last part is the file's name, so it is not made a
  // folder; "R:\\a\\b\\f.mp3" creates R:\\a, then R:\\a\\b.
  for (size_t slash = path.find(L'\\', 3); slash != std::wstring::npos;
       slash = path.find(L'\\', slash + 1)) {
    CreateDirectoryW(Extended(path.substr(0, slash)).c_str(), nullptr);
  }
}

// Removes `folder` and all in it, paths of any length.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  // If the folder is missing, find is empty and only the ignored RemoveDirectoryW below runs.
  const tunesafe::UniqueFindHandle find(FindFirstFileW(Extended(folder + L"\\*").c_str(), &found));
  if (find) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // Subfolders are emptied first, since RemoveDirectoryW takes only an empty folder.
        RemoveTree(folder + L"\\" + name);
      } else {
        DeleteFileW(Extended(folder + L"\\" + name).c_str());
      }
    } while (FindNextFileW(find.Get(), &found));
  }
  RemoveDirectoryW(Extended(folder).c_str());
}

void MakeFile(const std::wstring& path, const std::string& bytes) {
  MakeFoldersAbove(path);
  // CREATE_ALWAYS truncates a file left behind; ASSERT_TRUE here returns only from MakeFile, not
  // from the calling test.
  const tunesafe::UniqueHandle file(CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file);
  DWORD written = 0;
  WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The command line's path arrives in the system code page; characters outside it turn into '?',
// which the alias check below guards against.
std::string Ansi(const std::wstring& text) { return tunesafe::BytesFrom(CP_ACP, text); }

std::string Utf8(const std::wstring& text) { return tunesafe::Utf8FromWide(text); }

class FileInHandTest : public ::testing::Test {
 protected:
  // Clearing first removes what an interrupted run left.
  void SetUp() override { TearDown(); }
  void TearDown() override {
    RemoveTree(kWork);
    RemoveTree(kRootDevice);
  }
};

struct Case {
  const char* what;
  std::string given;  // the command line's path
  std::wstring path;  // the file's full long path
  std::wstring root;  // empty: on no device
  std::wstring below_root;
  std::wstring name;
  std::wstring base_name;
  // "loc ", the size in decimal, a blank, then the path lowercased: below_root on a device, the
  // full path otherwise.
  std::string location_key;
};

TEST_F(FileInHandTest, WorksOutTheFactsOfTheFileOnce) {
  // Twelve bytes, so every key reads "loc 12 ...".
  const std::string bytes = "twelve bytes";
  const std::string size = std::to_string(bytes.size());

  // A name outside the code page, handed over by its 8.3 alias.
  const std::wstring long_name = kWork + L"\\pod\\iPod_Control\\Music\\F02\\Mir\u00f2 and more.mp3";
  MakeFile(long_name, bytes);
  wchar_t alias[MAX_PATH];
  const DWORD alias_length = GetShortPathNameW(long_name.c_str(), alias, MAX_PATH);
  ASSERT_GT(alias_length, 0u);
  ASSERT_LT(alias_length, static_cast<DWORD>(MAX_PATH));
  // The alias must survive the code page unchanged, or the case would not test alias lookup.
  ASSERT_EQ(Ansi(alias).find('?'), std::string::npos) << Ansi(alias);

  // A path of more than MAX_PATH characters.
  const std::wstring deep = kWork + L"\\deep\\iPod_Control\\Music\\" + std::wstring(120, L'a') +
                            L"\\" + std::wstring(120, L'b') + L"\\LONG.mp3";
  ASSERT_GT(deep.size(), static_cast<size_t>(MAX_PATH));
  const std::wstring deep_below = deep.substr((kWork + L"\\deep\\").size());

  const std::vector<Case> cases = {
      {"iPod_Control at the drive's root", "S:\\iPod_Control\\Music\\F00\\ROOT.mp3",
       L"S:\\iPod_Control\\Music\\F00\\ROOT.mp3", L"S:", L"iPod_Control\\Music\\F00\\ROOT.mp3",
       L"ROOT.mp3", L"ROOT", "loc " + size + " ipod_control\\music\\f00\\root.mp3"},
      {"iPod_Control below a folder, in another case",
       Ansi(kWork) + "\\pod\\IPOD_CONTROL\\Music\\F01\\Song.M4A",
       kWork + L"\\pod\\IPOD_CONTROL\\Music\\F01\\Song.M4A", kWork + L"\\pod",
       L"IPOD_CONTROL\\Music\\F01\\Song.M4A", L"Song.M4A", L"Song",
       "loc " + size + " ipod_control\\music\\f01\\song.m4a"},
      {"an 8.3 alias", Ansi(alias), long_name, kWork + L"\\pod",
       L"iPod_Control\\Music\\F02\\Mir\u00f2 and more.mp3", L"Mir\u00f2 and more.mp3",
       L"Mir\u00f2 and more",
       "loc " + size + " ipod_control\\music\\f02\\" + Utf8(L"mir\u00f2 and more.mp3")},
      {"a path over MAX_PATH", Ansi(deep), deep, kWork + L"\\deep", deep_below, L"LONG.mp3",
       L"LONG",
       "loc " + size + " ipod_control\\music\\" + std::string(120, 'a') + "\\" +
           std::string(120, 'b') + "\\long.mp3"},
      {"no iPod_Control", Ansi(kWork) + "\\Music\\Plain.mp3", kWork + L"\\Music\\Plain.mp3", L"",
       L"", L"Plain.mp3", L"Plain", "loc " + size + " r:\\file_in_hand_test\\music\\plain.mp3"},
      {"iPod_Control only as part of a folder's name", Ansi(kWork) + "\\my_iPod_Control\\x.mp3",
       kWork + L"\\my_iPod_Control\\x.mp3", L"", L"", L"x.mp3", L"x",
       "loc " + size + " r:\\file_in_hand_test\\my_ipod_control\\x.mp3"},
  };
  // Every file must exist first; a missing one gives no FileInHand.
  for (const Case& c : cases) MakeFile(c.path, bytes);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<libinsert::FileInHand> file = libinsert::FileInHandOf(c.given);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path, c.path);
    // Only a path of MAX_PATH characters or more gets the "\\\\?\\" prefix.
    EXPECT_EQ(file->extended_path, c.path.size() < MAX_PATH ? c.path : Extended(c.path));
    EXPECT_EQ(file->name, c.name);
    EXPECT_EQ(file->base_name, c.base_name);
    EXPECT_EQ(file->size, bytes.size());
    EXPECT_EQ(file->location_key, c.location_key);
    // A device is found only for a whole folder named iPod_Control in any case; "my_iPod_Control"
    // gives none.
    ASSERT_EQ(file->device.has_value(), !c.root.empty());
    if (file->device) {
      EXPECT_EQ(file->device->root, c.root);
      EXPECT_EQ(file->device->below_root, c.below_root);
    }
  }
}

TEST_F(FileInHandTest, NamesNoFileForAFolderOrNothing) {
  MakeFile(kWork + L"\\iPod_Control\\Music\\F00\\ABCD.mp3", "x");
  for (const std::string& given :
       {Ansi(kWork) + "\\iPod_Control\\Music\\F00",
        Ansi(kWork) + "\\iPod_Control\\Music\\F00\\NONE.mp3", std::string()}) {
    // A folder, a missing file and an empty path each give no value.
    EXPECT_FALSE(libinsert::FileInHandOf(given)) << given;
  }
}

TEST_F(FileInHandTest, PlaysInPlaceAnywhereOnItsDeviceOrAsItself) {
  const std::wstring on_device = kWork + L"\\pod\\iPod_Control\\Music\\F00\\ABCD.mp3";
  const std::wstring plain = kWork + L"\\Music\\Plain.mp3";
  MakeFile(on_device, "x");
  MakeFile(plain, "x");
  const std::optional<libinsert::FileInHand> device_file = libinsert::FileInHandOf(Ansi(on_device));
  const std::optional<libinsert::FileInHand> plain_file = libinsert::FileInHandOf(Ansi(plain));
  ASSERT_TRUE(device_file && plain_file);
  // A device file plays in place at any location under its root, in any case; a plain file only at
  // its own path, in any case. A sibling folder such as "podcasts", which shares the prefix "pod",
  // does not count.
  const struct {
    const libinsert::FileInHand& file;
    std::wstring location;
    bool in_place;
  } cases[] = {
      {*device_file, on_device, true},
      {*device_file, L"r:\\FILE_IN_HAND_TEST\\pod\\iPod_Control\\Music\\F09\\OTHER.mp3", true},
      {*device_file, L"C:\\users\\me\\Music\\iTunes\\ABCD.mp3", false},
      {*device_file, kWork + L"\\podcasts\\ABCD.mp3", false},
      {*plain_file, L"R:\\File_In_Hand_Test\\music\\plain.MP3", true},
      {*plain_file, kWork + L"\\Music\\Other.mp3", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(libinsert::PlaysInPlace(c.file, c.location), c.in_place) << Utf8(c.location);
  }
}

}  // namespace
}  // namespace itunes_test
