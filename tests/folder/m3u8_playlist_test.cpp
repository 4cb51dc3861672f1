/*
 * Checks the M3U8 text that WriteM3u8 builds from entries, and the paths RelativePath gives from a
 * playlist folder to a track. The expected strings pin the CRLF line ends, the "#EXTM3U" header,
 * and one "#EXTINF" line followed by a path for each entry.
 */
#include "libinsert/folder/m3u8_playlist.h"

#include <gtest/gtest.h>

#include <string>

namespace libinsert {
namespace {

TEST(M3u8Test, WritesHeaderInfoAndPathPerEntryInOrder) {
  const std::vector<M3u8Entry> entries = {
      {215, u"Artist", u"Title", u"..\\Music\\Artist\\Album\\01 Title.mp3"},
      {3, u"", u"No artist", u"..\\Music\\x.mp3"},
      {215, u"Artist", u"Title", u"..\\Music\\Artist\\Album\\01 Title.mp3"},  // a repeat
      {60, u"Line\r\nBreak", u"桜\U0001F338", u"..\\Music\\桜.m4a"},
  };
  // An empty artist drops the " - " joiner, and a repeated entry is written again. The CR LF
  // inside an artist comes out as two spaces, so the line stays one line.
  EXPECT_EQ(WriteM3u8(entries),
            "#EXTM3U\r\n"
            "#EXTINF:215,Artist - Title\r\n..\\Music\\Artist\\Album\\01 Title.mp3\r\n"
            "#EXTINF:3,No artist\r\n..\\Music\\x.mp3\r\n"
            "#EXTINF:215,Artist - Title\r\n..\\Music\\Artist\\Album\\01 Title.mp3\r\n"
            "#EXTINF:60,Line  Break - \xE6\xA1\x9C\xF0\x9F\x8C\xB8\r\n"
            "..\\Music\\\xE6\xA1\x9C.m4a\r\n");
  EXPECT_EQ(WriteM3u8({}), "#EXTM3U\r\n");
}

struct RelativeCase {
  std::u16string from;
  std::u16string to;
  std::u16string expected;
};

TEST(RelativePathTest, ClimbsOutOfWhatTheFolderDoesNotShare) {
  // Path components are compared whole and without regard to case. A trailing separator on the
  // folder is ignored, and an empty folder returns the path unchanged.
  const RelativeCase cases[] = {
      {u"Playlists", u"Music\\A\\B\\01 T.mp3", u"..\\Music\\A\\B\\01 T.mp3"},
      {u"Playlists\\", u"Music\\x.mp3", u"..\\Music\\x.mp3"},
      {u"Music\\A", u"Music\\A\\B\\01 T.mp3", u"B\\01 T.mp3"},
      {u"music\\a", u"Music\\A\\B\\01 T.mp3", u"B\\01 T.mp3"},  // case folded
      {u"Music\\A\\C", u"Music\\A\\B\\01 T.mp3", u"..\\B\\01 T.mp3"},
      {u"", u"Music\\x.mp3", u"Music\\x.mp3"},
      {u"Music", u"Music", u"..\\Music"},                   // a file named like the folder
      {u"Music\\Ab", u"Music\\A\\x.mp3", u"..\\A\\x.mp3"},  // not a prefix by letters
  };
  for (const RelativeCase& c : cases) {
    EXPECT_EQ(RelativePath(c.from, c.to), c.expected);
  }
}

}  // namespace
}  // namespace libinsert
