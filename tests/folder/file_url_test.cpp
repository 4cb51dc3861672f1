/*
 * Checks FileUrlOf, which turns a Windows path into the file URL form that library files hold.
 * Drive paths get the host "localhost" and network paths give their server as the host. The
 * long-path prefixes are removed first. Characters other than letters, digits and "-_.~" are
 * percent-encoded as UTF-8 bytes, and a folder URL always ends in "/".
 */
#include "libinsert/folder/file_url.h"

#include <gtest/gtest.h>

#include <string>

namespace libinsert {
namespace {

// One case: a label printed on failure, the path, whether it names a folder, and the exact URL
// expected.
struct UrlCase {
  const char* what;
  std::u16string path;
  bool folder;
  std::string expected;
};

TEST(FileUrlTest, EncodesAsITunesLibraryFilesDo) {
  // A lone surrogate cannot be UTF-8, so U+FFFD's bytes take its place. Only a drive's own colon
  // stays bare; the last case reads "C:" as a server name under the long network prefix, so its
  // colon is encoded.
  const UrlCase cases[] = {
      {"a space and a #", u"C:\\Users\\a b\\Music\\x#1.mp3", false,
       "file://localhost/C:/Users/a%20b/Music/x%231.mp3"},
      {"? and % and +", u"D:\\What?\\100% + more.m4a", false,
       "file://localhost/D:/What%3F/100%25%20%2B%20more.m4a"},
      {"unreserved characters stay", u"C:\\A-z_0.9~", false, "file://localhost/C:/A-z_0.9~"},
      {"accents as UTF-8 bytes", u"C:\\Mirò", false, "file://localhost/C:/Mir%C3%B2"},
      {"Japanese", u"C:\\桜", false, "file://localhost/C:/%E6%A1%9C"},
      {"a character beyond the BMP", u"C:\\\U0001F3B5.mp3", false,
       "file://localhost/C:/%F0%9F%8E%B5.mp3"},
      {"a lone surrogate as U+FFFD", std::u16string(u"C:\\a") + u'\xDC80', false,
       "file://localhost/C:/a%EF%BF%BD"},
      {"the long-path prefix left out", u"\\\\?\\C:\\Music\\x.mp3", false,
       "file://localhost/C:/Music/x.mp3"},
      {"a lower-case drive", u"e:\\x", false, "file://localhost/e:/x"},
      {"a network path", u"\\\\server\\share\\x y", false, "file://server/share/x%20y"},
      {"a long network path", u"\\\\?\\UNC\\server\\share\\x", false, "file://server/share/x"},
      {"a folder ends in /", u"C:\\Users\\a\\Music\\音★箱", true,
       "file://localhost/C:/Users/a/Music/%E9%9F%B3%E2%98%85%E7%AE%B1/"},
      {"a folder given with its \\", u"C:\\Music\\", true, "file://localhost/C:/Music/"},
      {"a colon elsewhere is encoded", u"C:\\a:b", false, "file://localhost/C:/a%3Ab"},
      {"a network path has no drive", u"\\\\?\\UNC\\C:\\x", false, "file://C%3A/x"},
  };
  for (const UrlCase& c : cases) {
    // The label is streamed so a failing case can be found among the fifteen.
    EXPECT_EQ(FileUrlOf(c.path, c.folder), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace libinsert
