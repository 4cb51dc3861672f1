/*
 * Checks WriteLibraryXml and its helpers against the plist layout of iTunes library files. Each
 * test builds a LibraryXml in memory, writes it with a fixed "now" and a clock-to-UTC function,
 * and reads the text back with the test plist reader to check keys, their order, types and values.
 * Track dates pass through JapanToUtc, so every expected UTC text is known exactly. Further tests
 * cover XML escaping, hex persistent ids, media kinds, the whole-file layout and the IsoDate and
 * KindOfFile helpers.
 */
#include "libinsert/folder/library_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/folder/plist_reader.h"
#include "tests/itdb/sample_database.h"
#include "tools/itdb_make/itdb_writer.h"

namespace libinsert {
namespace {

// Seconds from the Mac epoch (1904) to the Unix epoch (1970).
constexpr std::int64_t kMacToUnix = 2082844800;
// Japan is nine hours ahead of UTC, with no daylight saving.
constexpr std::int64_t kJapan = 9 * 3600;
// The iPod's clock showed Japan's time.
std::int64_t JapanToUtc(itdb::MacTime t) {
  // Takes a Mac time read off a Japan-time clock and gives Unix UTC seconds: kPlayed maps to
  // 1335866400.
  return static_cast<std::int64_t>(t) - kMacToUnix - kJapan;
}
// 2012-05-01 19:00:00 on the iPod's clock: 10:00 UTC.
constexpr itdb::MacTime kPlayed = static_cast<itdb::MacTime>(1335866400 + kMacToUnix + kJapan);

// A song with every value the library file writes: the reader's sample track, its dates moved
// to ones whose UTC text the tests know.
XmlTrack FullTrack() {
  XmlTrack x;
  x.track_id = 1234;
  x.values = itdb::SampleDatabase().tracks[0];
  itdb::Track& t = x.values;
  // These dates come out as 2012-04-30T10:00, 2012-05-01T09:00, 10:00 and 10:01 UTC in the checks
  // below.
  t.date_modified = kPlayed - 86400;
  t.date_added = kPlayed - 3600;
  t.last_played = kPlayed;
  t.last_skipped = kPlayed + 60;
  x.file_size = 2865927;  // the copy's own size wins over the database's
  // The space and '#' in the path prove that the Location value is percent-encoded.
  x.location_path = u"C:\\Users\\a b\\Music\\音★箱\\Music\\supercell\\x#1.m4a";
  return x;
}

std::string Write(const LibraryXml& library) {
  // "Now" is two hours after kPlayed, so the file's Date is 2012-05-01T12:00:00Z.
  return WriteLibraryXml(library, JapanToUtc, 1335866400 + 7200);
}

LibraryXml OneTrackLibrary(const XmlTrack& track) {
  LibraryXml library;
  // The folder is given without a trailing backslash; the written Music Folder URL still ends in
  // "/".
  library.music_folder = u"C:\\Users\\a b\\Music\\音★箱";
  library.library_persistent_id = 0x00AB00CD00EF0012ull;
  library.application_version = "12.13.9.1";
  library.tracks = {track};
  return library;
}

const plist::Value& TrackOf(const plist::Value& root, const std::string& id) {
  return root.At("Tracks").At(id);
}

// The track `id` of the file written of `library`, parsed back.
plist::Value ParsedTrack(const std::string& xml, const std::string& id) {
  return plist::Parse(xml).At("Tracks").At(id);
}

TEST(LibraryXmlTest, WritesEveryKnownValueOfATrack) {
  const plist::Value root = plist::Parse(Write(OneTrackLibrary(FullTrack())));
  const plist::Value& t = TrackOf(root, "1234");
  const std::vector<std::string> keys = {"Track ID",      "Name",          "Artist",
                                         "Album Artist",  "Composer",      "Album",
                                         "Grouping",      "Genre",         "Kind",
                                         "Size",          "Total Time",    "Start Time",
                                         "Stop Time",     "Disc Number",   "Disc Count",
                                         "Track Number",  "Track Count",   "Year",
                                         "BPM",           "Date Modified", "Date Added",
                                         "Bit Rate",      "Sample Rate",   "Comments",
                                         "Play Count",    "Play Date",     "Play Date UTC",
                                         "Skip Count",    "Skip Date",     "Rating",
                                         "Compilation",   "Sort Album",    "Sort Album Artist",
                                         "Sort Artist",   "Sort Composer", "Sort Name",
                                         "Persistent ID", "Track Type",    "Location"};
  // Keys() keeps the file's order, so this checks both which keys are written and their exact
  // order.
  EXPECT_EQ(t.Keys(), keys);
  struct Integer {
    const char* key;
    std::int64_t value;
  };
  // "Play Date" is the raw Mac time as the iPod's clock held it; the converted time goes to "Play
  // Date UTC".
  const Integer integers[] = {{"Track ID", 1234},     {"Size", 2865927},     {"Total Time", 129124},
                              {"Start Time", 1500},   {"Stop Time", 128000}, {"Disc Number", 1},
                              {"Disc Count", 2},      {"Track Number", 1},   {"Track Count", 13},
                              {"Year", 2011},         {"BPM", 172},          {"Bit Rate", 256},
                              {"Sample Rate", 44100}, {"Play Count", 12},    {"Skip Count", 3},
                              {"Rating", 80},         {"Play Date", kPlayed}};
  for (const Integer& i : integers) {
    EXPECT_EQ(t.At(i.key).type, plist::Value::Type::kInteger) << i.key;
    EXPECT_EQ(t.At(i.key).integer, i.value) << i.key;
  }
  struct Text {
    const char* key;
    plist::Value::Type type;
    std::string value;
  };
  using Type = plist::Value::Type;
  const Text texts[] = {
      {"Name", Type::kString, "終わりへ向かう始まりの歌"},
      {"Artist", Type::kString, "supercell"},
      {"Album", Type::kString, "Today Is A Beautiful Day"},
      {"Kind", Type::kString, "AAC audio file"},
      {"Sort Name", Type::kString, "おわりへむかうはじまりのうた"},
      {"Comments", Type::kString, "コメント"},
      {"Grouping", Type::kString, "Group"},
      {"Persistent ID", Type::kString, "F99C9D1A363112D2"},
      {"Track Type", Type::kString, "File"},
      {"Location", Type::kString,
       "file://localhost/C:/Users/a%20b/Music/%E9%9F%B3%E2%98%85%E7%AE%B1/Music/supercell/"
       "x%231.m4a"},
      {"Play Date UTC", Type::kDate, "2012-05-01T10:00:00Z"},
      {"Skip Date", Type::kDate, "2012-05-01T10:01:00Z"},
      {"Date Added", Type::kDate, "2012-05-01T09:00:00Z"},
      {"Date Modified", Type::kDate, "2012-04-30T10:00:00Z"},
  };
  for (const Text& text : texts) {
    EXPECT_EQ(t.At(text.key).type, text.type) << text.key;
    EXPECT_EQ(t.At(text.key).text, text.value) << text.key;
  }
  // Compilation is written as a plist true, not as an integer.
  EXPECT_EQ(t.At("Compilation").type, Type::kTrue);
}

TEST(LibraryXmlTest, LeavesOutWhatIsNotKnownAndNeverWritesZeroDates) {
  XmlTrack x;
  x.track_id = 5;
  x.values.title = u"Never played";
  x.values.last_played = 0;
  x.values.last_skipped = 2082844799u;  // the Unix -1 real files hold for "never"
  x.location_path = u"C:\\m\\a.mp3";
  const std::string xml = Write(OneTrackLibrary(x));
  const plist::Value t = ParsedTrack(xml, "5");
  // Only these five keys: zero values are left out, and a date that is zero or the "never" value
  // is never written.
  EXPECT_EQ(t.Keys(),
            (std::vector<std::string>{"Track ID", "Name", "Kind", "Track Type", "Location"}));
  // With no kind given, the .mp3 extension supplies one.
  EXPECT_EQ(t.At("Kind").text, "MPEG audio file");  // from the file's extension
  // No date from either epoch appears anywhere in the text.
  EXPECT_EQ(xml.find("1904-"), std::string::npos);
  EXPECT_EQ(xml.find("1970-"), std::string::npos);

  // No date added on the iPod: the export's own time stands in.
  x.date_added_utc = 1335866400;
  // date_added_utc is used because the track's own date_added is zero.
  EXPECT_EQ(ParsedTrack(Write(OneTrackLibrary(x)), "5").At("Date Added").text,
            "2012-05-01T10:00:00Z");
}

TEST(LibraryXmlTest, EscapesTextAndLeavesOutWhatXmlForbids) {
  XmlTrack x = FullTrack();
  x.values.title = u"A & B <C> \"d\" 'e'";
  x.values.artist =
      std::u16string(u"ctrl\x01\x1F") + u"\tok" + u'\xD800' + u"lone" + u'\xFFFE' + u"\U0001F3B5";
  x.values.album = u"]]> end";
  const std::string xml = Write(OneTrackLibrary(x));
  // Only &, < and > are escaped in text; quotes and apostrophes are written as they are.
  EXPECT_NE(xml.find("<string>A &amp; B &lt;C&gt; \"d\" 'e'</string>"), std::string::npos);
  const plist::Value t = ParsedTrack(xml, "1234");
  EXPECT_EQ(t.At("Name").text, "A & B <C> \"d\" 'e'");
  // The forbidden characters are dropped without a trace; the tab stays, and U+1F3B5 arrives as
  // its four UTF-8 bytes.
  EXPECT_EQ(t.At("Artist").text,
            "ctrl\tok"
            "lone\xF0\x9F\x8E\xB5");
  // "]]>" in a value reads back unchanged.
  EXPECT_EQ(t.At("Album").text, "]]> end");
}

TEST(LibraryXmlTest, PersistentIdsAreSixteenUpperCaseHexDigits) {
  XmlTrack x = FullTrack();
  x.values.persistent_id = 0x1;
  LibraryXml library = OneTrackLibrary(x);
  library.library_persistent_id = 0xABCDEF;
  library.playlists = {{u"P", 0x00000000DEADBEEFull, {1234}}};
  const plist::Value root = plist::Parse(Write(library));
  // A persistent id of 1 is padded to sixteen digits with leading zeros.
  EXPECT_EQ(TrackOf(root, "1234").At("Persistent ID").text, "0000000000000001");
  EXPECT_EQ(root.At("Library Persistent ID").text, "0000000000ABCDEF");
  // array[1], because array[0] is always the "Library" master playlist.
  EXPECT_EQ(root.At("Playlists").array[1].At("Playlist Persistent ID").text, "00000000DEADBEEF");
}

TEST(LibraryXmlTest, TellsVideosTvShowsAudiobooksAndUncheckedTracks) {
  using Type = plist::Value::Type;
  struct KindCase {
    const char* what;
    std::uint32_t media_type;
    std::u16string extension;
    bool remember_position;
    bool unchecked;
    std::vector<std::string> flags;  // the true keys expected, in order
  };
  // media_type bits as the writer reads them: 0x02 movie, 0x04 podcast, 0x08 audiobook, 0x20 music
  // video, 0x40 TV show. 0x06 sets both podcast and movie. The .m4b case is bookmarkable by its
  // extension alone, whatever its media_type.
  const KindCase cases[] = {
      {"a movie", 0x02, u"m4v", false, false, {"Has Video", "Movie"}},
      {"a TV show", 0x40, u"m4v", false, false, {"Has Video", "TV Show"}},
      {"a music video", 0x20, u"m4v", false, false, {"Has Video", "Music Video"}},
      {"a podcast", 0x04, u"mp3", true, false, {"Bookmarkable", "Podcast"}},
      {"a video podcast", 0x06, u"m4v", false, false, {"Podcast", "Has Video"}},
      {"an audiobook", 0x08, u"mp3", false, false, {"Bookmarkable"}},
      {"an .m4b", 0x01, u"m4b", false, false, {"Bookmarkable"}},
      {"an unchecked song", 0x01, u"mp3", false, true, {"Disabled"}},
      {"a song", 0x01, u"mp3", false, false, {}},
  };
  for (const KindCase& c : cases) {
    XmlTrack x;
    x.track_id = 9;
    x.values.media_type = c.media_type;
    x.values.remember_position = c.remember_position;
    x.values.unchecked = c.unchecked;
    x.values.bookmark_ms = 61000;
    x.location_path = u"C:\\m\\a." + c.extension;
    const plist::Value t = ParsedTrack(Write(OneTrackLibrary(x)), "9");
    std::vector<std::string> flags;
    // dict is walked in the file's order, so the expected flags also check the order in which the
    // true keys are written.
    for (const auto& [key, value] : t.dict) {
      if (value.type == Type::kTrue) flags.push_back(key);
    }
    EXPECT_EQ(flags, c.flags) << c.what;
    const bool bookmarkable = t.Find("Bookmarkable") != nullptr;
    // A Bookmark value is written exactly when the track is bookmarkable, although every case sets
    // bookmark_ms.
    EXPECT_EQ(t.Find("Bookmark") != nullptr, bookmarkable) << c.what;
    if (bookmarkable) {
      EXPECT_EQ(t.At("Bookmark").integer, 61000) << c.what;
    }
  }

  XmlTrack episode;
  episode.track_id = 3;
  episode.values.media_type = 0x40;
  episode.values.show = u"The Show";
  episode.values.season = 2;
  episode.values.episode = 5;
  episode.values.episode_id = u"S02E05";
  episode.values.sort_show = u"Show";
  const plist::Value t = ParsedTrack(Write(OneTrackLibrary(episode)), "3");
  EXPECT_EQ(t.At("Series").text, "The Show");
  EXPECT_EQ(t.At("Season").integer, 2);
  // "Episode" holds the episode id text; the episode number goes to "Episode Order".
  EXPECT_EQ(t.At("Episode").type, Type::kString);
  EXPECT_EQ(t.At("Episode").text, "S02E05");
  EXPECT_EQ(t.At("Episode Order").integer, 5);
  EXPECT_EQ(t.At("Sort Series").text, "Show");
}

TEST(LibraryXmlTest, WritesTheLibraryAndItsPlaylistsAsITunesDoes) {
  XmlTrack a = FullTrack();
  XmlTrack b;
  b.track_id = 77;
  b.values.title = u"b";
  b.location_path = u"C:\\m\\b.mp3";
  LibraryXml library = OneTrackLibrary(a);
  library.tracks.push_back(b);
  // The first playlist repeats track 77 around 1234; the second is empty and has a zero persistent
  // id.
  library.playlists = {{u"好きな曲", 0x0123456789ABCDEFull, {77, 1234, 77}}, {u"Empty", 0, {}}};
  const std::string xml = Write(library);
  // iTunes' own lines: a key and its value on one line, tabs.
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n"
      "<dict>\n"
      "\t<key>Major Version</key><integer>1</integer>\n"
      "\t<key>Minor Version</key><integer>1</integer>\n";
  // The file's first lines must match byte for byte, down to the tabs.
  EXPECT_EQ(xml.substr(0, head.size()), head);
  EXPECT_NE(xml.find("\n\t<key>Tracks</key>\n\t<dict>\n\t\t<key>1234</key>\n\t\t<dict>\n"
                     "\t\t\t<key>Track ID</key><integer>1234</integer>\n"),
            std::string::npos);
  EXPECT_NE(xml.find("\t\t\t<key>Playlist Items</key>\n\t\t\t<array>\n\t\t\t\t<dict>\n"
                     "\t\t\t\t\t<key>Track ID</key><integer>"),
            std::string::npos);
  const std::string tail = "\t</array>\n</dict>\n</plist>\n";
  // The file ends with the Playlists array and then closes the root dict and the plist.
  EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail);

  const plist::Value root = plist::Parse(xml);
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{
                             "Major Version", "Minor Version", "Date", "Application Version",
                             "Features", "Show Content Ratings", "Music Folder",
                             "Library Persistent ID", "Tracks", "Playlists"}));
  EXPECT_EQ(root.At("Date").text, "2012-05-01T12:00:00Z");
  EXPECT_EQ(root.At("Application Version").text, "12.13.9.1");
  EXPECT_EQ(root.At("Music Folder").text,
            "file://localhost/C:/Users/a%20b/Music/%E9%9F%B3%E2%98%85%E7%AE%B1/");
  // Tracks are keyed by track ID as text, in the order the library lists them.
  EXPECT_EQ(root.At("Tracks").Keys(), (std::vector<std::string>{"1234", "77"}));

  const std::vector<plist::Value>& playlists = root.At("Playlists").array;
  // Three playlists: the master written first, then the two given.
  ASSERT_EQ(playlists.size(), 3u);
  auto items = [](const plist::Value& playlist) {
    std::vector<std::int64_t> ids;
    const plist::Value* list = playlist.Find("Playlist Items");
    if (list == nullptr) return ids;
    for (const plist::Value& item : list->array) ids.push_back(item.At("Track ID").integer);
    return ids;
  };
  const plist::Value& master = playlists[0];
  EXPECT_EQ(master.Keys(),
            (std::vector<std::string>{"Name", "Master", "Playlist ID", "Playlist Persistent ID",
                                      "Visible", "All Items", "Playlist Items"}));
  // The master playlist is named "Library", is not visible, and lists every track once in library
  // order.
  EXPECT_EQ(master.At("Name").text, "Library");
  EXPECT_EQ(master.At("Master").type, plist::Value::Type::kTrue);
  EXPECT_EQ(master.At("Visible").type, plist::Value::Type::kFalse);
  EXPECT_EQ(items(master), (std::vector<std::int64_t>{1234, 77}));
  EXPECT_EQ(playlists[1].At("Name").text, "好きな曲");
  EXPECT_EQ(items(playlists[1]), (std::vector<std::int64_t>{77, 1234, 77}));
  EXPECT_EQ(playlists[1].At("All Items").type, plist::Value::Type::kTrue);
  // An empty playlist gets no Playlist Items key, and a zero persistent id gives no Playlist
  // Persistent ID key.
  EXPECT_EQ(playlists[2].Find("Playlist Items"), nullptr);
  EXPECT_EQ(playlists[2].Find("Playlist Persistent ID"), nullptr);
  // Playlist IDs are the library's own: none is a track's.
  std::vector<std::int64_t> ids;
  for (const plist::Value& p : playlists) ids.push_back(p.At("Playlist ID").integer);
  for (std::int64_t id : ids) {
    EXPECT_TRUE(id != 1234 && id != 77) << id;
  }
  // Every playlist, the master included, gets its own Playlist ID.
  EXPECT_TRUE(ids[0] != ids[1] && ids[1] != ids[2] && ids[0] != ids[2]);
}

TEST(IsoDateTest, WritesUtcDatesAsPlistsHoldThem) {
  // The cases cover the Unix epoch, the leap day of 2000, the end of February 2100 (not a leap
  // year), one second before 1970, the last second that fits in 32 signed bits, and a date beyond
  // it.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "1970-01-01T00:00:00Z"},          {1335866400, "2012-05-01T10:00:00Z"},
      {951782400, "2000-02-29T00:00:00Z"},  {4107542399, "2100-02-28T23:59:59Z"},
      {4107542400, "2100-03-01T00:00:00Z"}, {-1, "1969-12-31T23:59:59Z"},
      {2147483647, "2038-01-19T03:14:07Z"}, {2240524800, "2040-12-31T00:00:00Z"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(IsoDate(seconds), text) << seconds;
}

TEST(KindOfFileTest, NamesTheKindITunesGives) {
  // The extension may carry a dot and is matched without regard to case. An empty extension falls
  // back to the file type code; an unknown extension gives an empty kind even when a type code is
  // set.
  const std::tuple<std::u16string, std::uint32_t, std::u16string> cases[] = {
      {u"mp3", 0, u"MPEG audio file"},
      {u".MP3", 0, u"MPEG audio file"},
      {u"m4a", 0, u"AAC audio file"},
      {u"m4p", 0, u"Protected AAC audio file"},
      {u"m4v", 0, u"MPEG-4 video file"},
      {u"wav", 0, u"WAV audio file"},
      {u"aa", 0, u"Audible file"},
      {u"", 0x4D503320u, u"MPEG audio file"},  // "MP3 "
      {u"", 0x4D344120u, u"AAC audio file"},   // "M4A "
      {u"xyz", 0x4D503320u, u""},              // the name says what it is
      {u"", 0, u""},
  };
  for (const auto& [extension, type, kind] : cases) {
    // The extension is turned into UTF-8 so that gtest can print it on failure.
    EXPECT_EQ(KindOfFile(extension, type), kind) << itdb::Utf8FromUtf16(extension);
  }
}

}  // namespace
}  // namespace libinsert
