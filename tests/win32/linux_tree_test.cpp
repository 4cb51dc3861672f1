// The scan on a device tree that only the Linux side can make: a folder link that loops back
// to its parent, and names outside code page 932. linux_tree_test.sh makes the tree below
// Q:\iPod_Control, runs this program and removes the tree again:
//   iPod_Control\café.mp3
//   iPod_Control\Music\a.mp3
//   iPod_Control\Music\loop -> ..   (a symbolic link to iPod_Control)
//   iPod_Control\Müsic\b.mp3        (best-fitted, Müsic reads "Music")
//   R:\odd\a"b.mp3, what?.mp3, back\slash.mp3, pi|pe.mp3, trail.mp3. and plain.mp3
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "core/core_texts.h"
#include "tests/win32/scan_rig.h"
#include "tests/win32/test_tree.h"

namespace tunesafe::testing {
namespace {

class LinuxTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("TUNESAFE_LINUX_TREE"), nullptr)
        << "run through tests/win32/linux_tree_test.sh, which makes the tree";
  }
};

TEST_F(LinuxTreeTest, TheLinkIsListedAsAReparsePointAndTheNameAsLossy) {
  Win32DirectoryLister lister;
  std::vector<DirEntry> music;
  ASSERT_TRUE(lister.ListFolder("Q:\\iPod_Control\\Music\\", music));
  ASSERT_EQ(music.size(), 2u);
  for (const DirEntry& entry : music) {
    const bool is_link = entry.long_name == "loop";
    EXPECT_EQ(entry.is_folder, is_link) << entry.long_name;
    EXPECT_EQ(entry.is_reparse_point, is_link) << entry.long_name;
    EXPECT_FALSE(entry.long_name_lossy) << entry.long_name;
  }

  // café.mp3 and Müsic come out best-fitted by the "A" calls' rule: the first names nothing,
  // the second names the folder Music. Both are marked and open by their alias.
  std::vector<DirEntry> root;
  ASSERT_TRUE(lister.ListFolder("Q:\\iPod_Control\\", root));
  ASSERT_EQ(root.size(), 3u);
  int lossy = 0;
  for (const DirEntry& entry : root) {
    EXPECT_TRUE(entry.long_name == "cafe.mp3" || entry.long_name == "Music") << entry.long_name;
    if (!entry.long_name_lossy) continue;
    ++lossy;
    ASSERT_FALSE(entry.short_name.empty()) << entry.long_name;
    EXPECT_TRUE(PathExists("Q:\\iPod_Control\\" + entry.short_name)) << entry.short_name;
  }
  EXPECT_EQ(lossy, 2);
  EXPECT_FALSE(PathExists("Q:\\iPod_Control\\cafe.mp3"));
}

TEST_F(LinuxTreeTest, NamesThatNoPathHoldsAreMarkedAndOpenByTheirAlias) {
  Win32DirectoryLister lister;
  std::vector<DirEntry> odd;
  ASSERT_TRUE(lister.ListFolder("R:\\odd\\", odd));
  ASSERT_EQ(odd.size(), 6u);
  for (const DirEntry& entry : odd) {
    const bool plain = entry.long_name == "plain.mp3";
    EXPECT_EQ(entry.long_name_lossy, !plain) << entry.long_name;
    if (plain) continue;
    ASSERT_FALSE(entry.short_name.empty()) << entry.long_name;
    EXPECT_TRUE(PathExists("R:\\odd\\" + entry.short_name)) << entry.long_name;
  }
}

TEST_F(LinuxTreeTest, ScanEndsAndListsEveryFileOnceByANameThatOpens) {
  ScanRig rig;
  rig.scanner.ScanMedia();  // a walk that followed the link would list a.mp3 again and again

  ASSERT_EQ(rig.table.RowCount(), 3) << ::testing::PrintToString(rig.Rows());
  std::set<std::string> paths;
  for (std::int32_t row = 1; row <= 3; ++row) {
    EXPECT_TRUE(PathExists(rig.PathOf(row))) << rig.PathOf(row);
    paths.insert(rig.PathOf(row));
  }
  EXPECT_EQ(paths.size(), 3u);  // Music\a.mp3 once, not again as Müsic's file
  EXPECT_EQ(paths.count("Q:\\iPod_Control\\Music\\a.mp3"), 1u);
  EXPECT_EQ(rig.progress.music, 3);
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "Beep"), 0);
}

// The real listing on a volume that keeps no 8.3 aliases: café.mp3 and Müsic have no name
// that opens them. Müsic is not walked as a second Music, café.mp3 is not listed as cafe.mp3,
// and the scan ends by saying that two entries could not be named.
class AliaslessLister : public DirectoryLister {
 public:
  std::string FullPath(const std::string& path) override { return real_.FullPath(path); }
  bool Exists(const std::string& path) override { return real_.Exists(path); }
  bool ListFolder(const std::string& folder, std::vector<DirEntry>& entries) override {
    ++listings[folder];
    const bool read = real_.ListFolder(folder, entries);
    for (DirEntry& entry : entries) entry.short_name.clear();
    return read;
  }
  std::map<std::string, int> listings;

 private:
  Win32DirectoryLister real_;
};

TEST_F(LinuxTreeTest, WithoutAliasesEntriesThatNoNameOpensAreSkippedAndReported) {
  ScanRig rig;
  AliaslessLister lister;
  MediaScanner scanner{rig.locator, rig.table,  lister,       rig.progress,
                       rig.fields,  rig.alerts, rig.code_page};
  scanner.ScanMedia();

  EXPECT_EQ(rig.Rows(), std::vector<std::string>{"\"Q:\\iPod_Control\\Music\\a.mp3\"|m"});
  EXPECT_EQ(lister.listings["Q:\\iPod_Control\\Music\\"], 1);
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "Beep"), 1);
  const std::string message = rig.log.back();
  EXPECT_EQ(message.substr(0, 8), "Message ");
  EXPECT_NE(message.find(kUnnamedBefore + std::to_string(2) + kUnnamedAfter), std::string::npos)
      << message;
}

}  // namespace
}  // namespace tunesafe::testing
