/*
 * Checks the path helpers against a fake CP932 code page, in which a double-byte character may end
 * in the byte 5C of a backslash. SplitPath is run over a table of cases, and EndsWithBackslash is
 * checked the same way. HasExtension is checked for its dot and case rules.
 */
#include <gtest/gtest.h>

#include "core/ansi_text.h"
#include "tools/fakes/fakes.h"

namespace tunesafe {
namespace {

// The folder it expects keeps its closing separator, and the name is everything after that
// separator.
struct SplitCase {
  const char* path;
  const char* folder;
  const char* name;
};

class SplitPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTest, SplitsAtTheLastRealSeparator) {
  testing::Cp932CodePage cp932;
  const SplitCase& c = GetParam();
  // The code page tells SplitPath which bytes are lead bytes, so a trail 5C is not taken for a
  // separator.
  const PathParts parts = SplitPath(c.path, cp932);
  EXPECT_EQ(parts.folder, c.folder);
  EXPECT_EQ(parts.name, c.name);
}

// With no separator, the folder is empty, and a drive colon alone ends the folder. A closing
// separator leaves the name empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitPathTest,
    ::testing::Values(
        SplitCase{"E:\\iPod_Control\\A\\B\\x.mp3", "E:\\iPod_Control\\A\\B\\", "x.mp3"},
        SplitCase{"E:\\iPod_Control\\x.mp3", "E:\\iPod_Control\\", "x.mp3"},
        // ソ (83 5C) and 表 (95 5C): the trail byte 5C is no separator.
        SplitCase{"E:\\d\\\x83\x5C.mp3", "E:\\d\\", "\x83\x5C.mp3"},
        SplitCase{"E:\\\x95\x5C\\\x83\x5C\x95\x5C.mp3", "E:\\\x95\x5C\\", "\x83\x5C\x95\x5C.mp3"},
        SplitCase{"E:\\d\\\x95\x5C", "E:\\d\\", "\x95\x5C"},
        SplitCase{"C:x.mp3", "C:", "x.mp3"}, SplitCase{"x.mp3", "", "x.mp3"},
        SplitCase{"", "", ""}, SplitCase{"E:\\dir\\", "E:\\dir\\", ""},
        // A lone lead byte at the very end is a character of its own.
        SplitCase{"E:\\a\\b\x83", "E:\\a\\", "b\x83"}));

TEST(EndsWithBackslashTest, TrailByteDoesNotCount) {
  testing::Cp932CodePage cp932;
  EXPECT_TRUE(EndsWithBackslash("E:\\iPod_Control\\", cp932));
  // The final 5C is the trail byte of ソ, so the path does not end in a separator.
  EXPECT_FALSE(EndsWithBackslash("E:\\\x83\x5C", cp932));
  EXPECT_FALSE(EndsWithBackslash("", cp932));
  // A real separator after the same character counts again.
  EXPECT_TRUE(EndsWithBackslash("E:\\\x83\x5C\\", cp932));
}

// A match needs a dot right before the extension and covers the whole tail. The check ignores
// case, and a name that is only ".mp3" still matches.
TEST(HasExtensionTest, MatchesDotAndExtensionIgnoringCase) {
  EXPECT_TRUE(HasExtension("X.MP3", "mp3"));
  EXPECT_TRUE(HasExtension("a.b.Mp3", "mp3"));
  EXPECT_FALSE(HasExtension("mp3", "mp3"));
  EXPECT_FALSE(HasExtension("xmp3", "mp3"));
  EXPECT_FALSE(HasExtension("x.mp3x", "mp3"));
  EXPECT_TRUE(HasExtension(".mp3", "mp3"));
  EXPECT_FALSE(HasExtension("x.aiff", "aif"));
}

}  // namespace
}  // namespace tunesafe
