/*
 * Checks the names and paths that media_layout builds for laying tracks out in a folder tree.
 * SafeComponent turns any text into one Windows file-name component, 40 characters long at most
 * unless a limit is given. ExportPathOf joins such components into a path chosen by media type,
 * artist, album, disc and track number. NumberedPath inserts a number before the extension. Every
 * path case starts from Song's music track, with one change applied through SongWith.
 */
#include "libinsert/folder/media_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/itdb_make/itdb_writer.h"

namespace libinsert {
namespace {

// Compares through UTF-8, so a failing case prints readable text rather than UTF-16 code units.
std::string U8(const std::u16string& text) { return itdb::Utf8FromUtf16(text); }

struct ComponentCase {
  const char* what;
  std::u16string text;
  std::u16string expected;
};

TEST(SafeComponentTest, MakesEveryNameOneWindowsTakes) {
  const std::u16string long_title(120, u'x');
  // 39 letters, then an emoji (a surrogate pair) at the 40th character, then more.
  const std::u16string emoji_at_cut = std::u16string(39, u'a') + u"\U0001F3B5" + u"tail";
  // 38 letters, a lone high surrogate, then letters.
  const std::u16string lone = std::u16string(3, u'a') + u'\xD83C' + u"b";
  // Trailing spaces are removed first, and any dots then left at the end each become '_'. So
  // "Song. " gives "Song_", and "a. . " keeps its inner ". " but turns the last dot into "_".
  // Reserved device names get a leading '_' whether or not an extension or spaces follow.
  const ComponentCase cases[] = {
      {"forbidden characters", u"a\\b/c:d*e?f\"g<h>i|j", u"a_b_c_d_e_f_g_h_i_j"},
      {"controls",
       u"a\tb\nc\x01"
       u"d\x1F",
       u"a_b_c_d_"},
      {"a trailing dot", u"R.E.M.", u"R.E.M_"},
      {"trailing dots", u"Wait...", u"Wait___"},
      {"trailing spaces", u"Song  ", u"Song"},
      {"spaces after a dot", u"Song. ", u"Song_"},
      {"only spaces", u"   ", u"_"},
      {"a dot alone would name the folder itself", u".", u"_"},
      {"two dots would name the folder above", u"..", u"__"},
      {"empty", u"", u"_"},
      {"a reserved name", u"CON", u"_CON"},
      {"a reserved name in lower case", u"nul", u"_nul"},
      {"a reserved name with an extension", u"aux.txt", u"_aux.txt"},
      {"a reserved name before spaces", u"PRN .x", u"_PRN .x"},
      {"COM1", u"Com1", u"_Com1"},
      {"LPT9", u"LPT9", u"_LPT9"},
      {"COM with a superscript digit", u"COM\u00B9", u"_COM\u00B9"},
      {"CONOUT$", u"conout$", u"_conout$"},
      {"a reserved name the cut leaves", u"CON" + std::u16string(37, u' ') + u"xyz", u"_CON"},
      {"dots then spaces", u"a. . ", u"a. _"},
      {"not reserved: COM0", u"COM0", u"COM0"},
      {"not reserved: COM10", u"COM10", u"COM10"},
      {"not reserved: a longer word", u"Console", u"Console"},
      {"not reserved: CON inside", u"ICON", u"ICON"},
      {"a 120-character title is cut to 40", long_title, std::u16string(40, u'x')},
      {"an emoji at the cut is kept whole", emoji_at_cut, std::u16string(39, u'a') + u"\U0001F3B5"},
      {"an emoji past the cut is left out whole", std::u16string(40, u'a') + u"\U0001F3B5",
       std::u16string(40, u'a')},
      {"a lone surrogate", lone, u"aaa_b"},
      {"accents stay", u"Mirò", u"Mirò"},
      {"Japanese stays", u"桜", u"桜"},
      {"a cut that leaves a trailing space", std::u16string(39, u'a') + u" b",
       std::u16string(39, u'a')},
  };
  // The cut comes before the reserved-name check. CON, 37 spaces and xyz is cut at 40 characters
  // to CON and 37 spaces; the spaces are trimmed, and the CON left over gets its '_'. An emoji
  // starting at character 40 is kept whole, and one at character 41 is dropped whole.
  for (const ComponentCase& c : cases) {
    EXPECT_EQ(U8(SafeComponent(c.text)), U8(c.expected)) << c.what;
  }
}

// The loop adds 41 emoji, which are 82 code units. The 40-character limit keeps 40 of them, 80
// code units, so a surrogate pair counts as one character. The second argument replaces the
// default limit.
TEST(SafeComponentTest, CountsCharactersNotCodeUnits) {
  // Forty emoji are eighty code units and forty characters: all stay.
  std::u16string forty;
  for (int i = 0; i < 41; ++i) forty += u"\U0001F600";
  const std::u16string cut = SafeComponent(forty);
  EXPECT_EQ(cut.size(), 80u);
  EXPECT_EQ(cut, forty.substr(0, 80));
  EXPECT_EQ(SafeComponent(u"abcdef", 3), u"abc");
}

// A baseline music track with title, artist, album and track 1, which the path cases below lay out
// under Music.
itdb::Track Song() {
  itdb::Track t;
  t.title = u"Title";
  t.artist = u"Artist";
  t.album = u"Album";
  t.track_number = 1;
  t.media_type = 1;
  return t;
}

struct PathCase {
  const char* what;
  itdb::Track track;
  std::u16string extension;
  std::u16string expected;
};

// Copies the baseline and applies one change, so each case lists only what differs from Song.
template <typename Change>
itdb::Track SongWith(Change change) {
  itdb::Track t = Song();
  change(t);
  return t;
}

// The disc shows as "2-" only when there is more than one disc. Track numbers take at least two
// digits, and a zero track number drops the prefix. The 40-character limit covers the whole
// component, so "01 " leaves room for 37 of the 120 T's.
TEST(ExportPathTest, LaysTracksOutAsITunesDoes) {
  const PathCase cases[] = {
      {"a song", Song(), u"mp3", u"Music\\Artist\\Album\\01 Title.mp3"},
      {"the extension's dot", Song(), u".m4a", u"Music\\Artist\\Album\\01 Title.m4a"},
      {"album artist first", SongWith([](itdb::Track& t) { t.album_artist = u"Band"; }), u"mp3",
       u"Music\\Band\\Album\\01 Title.mp3"},
      {"two discs", SongWith([](itdb::Track& t) {
         t.disc_number = 2;
         t.disc_count = 2;
         t.track_number = 7;
       }),
       u"mp3", u"Music\\Artist\\Album\\2-07 Title.mp3"},
      {"one disc of one", SongWith([](itdb::Track& t) {
         t.disc_number = 1;
         t.disc_count = 1;
       }),
       u"mp3", u"Music\\Artist\\Album\\01 Title.mp3"},
      {"three-digit track", SongWith([](itdb::Track& t) { t.track_number = 123; }), u"mp3",
       u"Music\\Artist\\Album\\123 Title.mp3"},
      {"no track number", SongWith([](itdb::Track& t) { t.track_number = 0; }), u"mp3",
       u"Music\\Artist\\Album\\Title.mp3"},
      {"a compilation", SongWith([](itdb::Track& t) {
         t.compilation = true;
         t.album_artist = u"Various";
       }),
       u"mp3", u"Music\\Compilations\\Album\\01 Title.mp3"},
      {"unknown artist and album", SongWith([](itdb::Track& t) {
         t.artist.clear();
         t.album.clear();
       }),
       u"mp3", u"Music\\Unknown Artist\\Unknown Album\\01 Title.mp3"},
      {"no title: the iPod file's name", SongWith([](itdb::Track& t) { t.title.clear(); }), u"mp3",
       u"Music\\Artist\\Album\\01 ABCD.mp3"},
      {"forbidden characters in every part", SongWith([](itdb::Track& t) {
         t.artist = u"AC/DC";
         t.album = u"What?";
         t.title = u"a:b*c";
       }),
       u"mp3", u"Music\\AC_DC\\What_\\01 a_b_c.mp3"},
      {"a reserved name as the title without a number", SongWith([](itdb::Track& t) {
         t.title = u"NUL";
         t.track_number = 0;
       }),
       u"mp3", u"Music\\Artist\\Album\\_NUL.mp3"},
      {"a reserved name as the artist", SongWith([](itdb::Track& t) { t.artist = u"Con"; }), u"mp3",
       u"Music\\_Con\\Album\\01 Title.mp3"},
      {"a 120-character title",
       SongWith([](itdb::Track& t) { t.title = std::u16string(120, u'T'); }), u"mp3",
       u"Music\\Artist\\Album\\01 " + std::u16string(37, u'T') + u".mp3"},
      {"Mirò and 桜", SongWith([](itdb::Track& t) {
         t.artist = u"Mirò";
         t.album = u"桜";
         t.title = u"\U0001F338 bloom";
       }),
       u"m4a", u"Music\\Mirò\\桜\\01 \U0001F338 bloom.m4a"},
      {"a music video beside the music", SongWith([](itdb::Track& t) { t.media_type = 0x20; }),
       u"m4v", u"Music\\Artist\\Album\\01 Title.m4v"},
      {"a movie", SongWith([](itdb::Track& t) { t.media_type = 0x02; }), u"m4v",
       u"Movies\\Title.m4v"},
      {"a TV episode", SongWith([](itdb::Track& t) {
         t.media_type = 0x40;
         t.show = u"Show";
         t.season = 2;
         t.episode = 5;
       }),
       u"m4v", u"TV Shows\\Show\\Season 2\\05 Title.m4v"},
      {"a TV episode shown in music too, no season", SongWith([](itdb::Track& t) {
         // 0x60 combines the values of the music-video and TV cases, and the TV layout wins. With
         // episode 0, the track number 3 gives "03", and a season of 0 leaves out the Season
         // folder.
         t.media_type = 0x60;
         t.show = u"Show";
         t.episode = 0;
         t.track_number = 3;
       }),
       u"m4v", u"TV Shows\\Show\\03 Title.m4v"},
      {"an audiobook", SongWith([](itdb::Track& t) {
         // Audiobooks file under the artist even when an album artist is set, and take no prefix
         // because the track number is zero.
         t.media_type = 0x08;
         t.album_artist = u"Reader";
         t.track_number = 0;
       }),
       u"m4b", u"Audiobooks\\Artist\\Title.m4b"},
      {"a podcast", SongWith([](itdb::Track& t) {
         // Podcasts use the album as their folder and carry no track prefix, even though the
         // baseline track number is 1.
         t.media_type = 0x04;
         t.album = u"The Show";
       }),
       u"mp3", u"Podcasts\\The Show\\Title.mp3"},
      {"a video podcast", SongWith([](itdb::Track& t) { t.media_type = 0x06; }), u"m4v",
       u"Podcasts\\Album\\Title.m4v"},
      {"no extension", Song(), u"", u"Music\\Artist\\Album\\01 Title"},
  };
  // Passes "ABCD" as the file name used when the title is empty. Without that argument the name
  // falls back to "Unknown", as the last check shows.
  for (const PathCase& c : cases) {
    EXPECT_EQ(U8(ExportPathOf(c.track, c.extension, u"ABCD")), U8(c.expected)) << c.what;
  }
  EXPECT_EQ(U8(ExportPathOf(SongWith([](itdb::Track& t) { t.title.clear(); }), u"mp3")),
            "Music\\Artist\\Album\\01 Unknown.mp3");
}

// The number goes before the last dot of the last component only. A dot in a folder name is not an
// extension, a path without one just gets the number appended, and "x.tar.gz" splits at ".gz".
TEST(NumberedPathTest, PutsTheNumberBeforeTheExtension) {
  EXPECT_EQ(NumberedPath(u"Music\\A\\B\\01 Title.mp3", 2), u"Music\\A\\B\\01 Title 2.mp3");
  EXPECT_EQ(NumberedPath(u"Music\\A\\B\\01 Title.mp3", 12), u"Music\\A\\B\\01 Title 12.mp3");
  EXPECT_EQ(NumberedPath(u"Music\\A.B\\C\\Title", 1), u"Music\\A.B\\C\\Title 1");
  EXPECT_EQ(NumberedPath(u"x.tar.gz", 3), u"x.tar 3.gz");
}

}  // namespace
}  // namespace libinsert
