/*
 * Checks the export record's text form and the two outputs built from records. A record is
 * serialized, parsed back and compared field by field through ExpectSameRecord, and single tracks
 * make the same round trip alone. A damaged text must fail with a message naming the place in the
 * JSON, must leave the output record as it was, and no cut or random garbling may crash the
 * parser. BuildLibraryXml and BuildPlaylistFiles take several iPods' records at once, merge tracks
 * that share a key, drop tracks still being copied, and are tested with the records passed out of
 * order.
 */
#include "libinsert/folder/export_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/itdb/sample_database.h"

namespace libinsert {
namespace {

// Builds a track with fixed size, export time, kind, artist and length; only the key, path and
// title vary. The 61500 ms length is why the playlist files below show 61 seconds.
ExportedTrack Exported(const std::string& key, const std::u16string& path,
                       const std::u16string& title) {
  ExportedTrack track;
  track.key = key;
  track.relative_path = path;
  track.size = 1000;
  track.exported_utc = 1700000000;
  track.kind = u"MPEG audio file";
  track.values.title = title;
  track.values.artist = u"Artist";
  track.values.length_ms = 61500;
  return track;
}

// A record holding every kind of value: the sample database's tracks (every field set on one
// or another, Japanese, a character beyond the BMP) and playlists with repeats.
ExportRecord SampleRecord() {
  ExportRecord record;
  // The iPod key is made by IpodKeyOf from a 64-bit value; the name mixes Japanese text with a
  // character beyond the BMP, so both UTF-16 paths of the writer are exercised.
  record.ipod_key = IpodKeyOf(0x1122334455667788ull);
  record.ipod_name = u"ゆうの iPod \U0001F3B5";
  const itdb::Database db = itdb::SampleDatabase();
  for (const itdb::Track& t : db.tracks) {
    ExportedTrack track;
    // Keys are "pid " followed by the decimal persistent id, which is why the damaged-record cases
    // below search for "pid" keys and numbers in the text.
    track.key = "pid " + std::to_string(t.persistent_id);
    track.relative_path = u"Music\\" + t.title + u".mp3";
    track.size = 0x1FFFFFFFFull;  // beyond 32 bits
    // Only the track with id 7 is marked as being copied, so both values of copying are written.
    track.copying = t.id == 7;
    // Adding the id gives each track its own export time, so a mix-up between tracks would show.
    track.exported_utc = 1700000000 + t.id;
    track.kind = t.kind.empty() ? u"MPEG audio file" : t.kind;
    track.values = t;
    record.tracks.push_back(track);
  }
  // The first playlist names the third track twice around the first, to prove repeats and order
  // survive; the second has an empty name, a zero id and no tracks, the emptiest playlist allowed.
  record.playlists = {{u"好きな曲",
                       0xFEDCBA9876543210ull,
                       {record.tracks[2].key, record.tracks[0].key, record.tracks[2].key}},
                      {u"", 0, {}}};
  return record;
}

// Compares two records field by field. Each mismatch streams the track index so a failure points
// at the track.
void ExpectSameRecord(const ExportRecord& a, const ExportRecord& b) {
  EXPECT_EQ(a.ipod_key, b.ipod_key);
  EXPECT_EQ(a.ipod_name, b.ipod_name);
  ASSERT_EQ(a.tracks.size(), b.tracks.size());
  for (std::size_t i = 0; i < a.tracks.size(); ++i) {
    const ExportedTrack& x = a.tracks[i];
    const ExportedTrack& y = b.tracks[i];
    // std::tie compares the six plain fields as one tuple, so a failure prints all of them
    // together.
    EXPECT_EQ(std::tie(x.key, x.relative_path, x.size, x.copying, x.exported_utc, x.kind),
              std::tie(y.key, y.relative_path, y.size, y.copying, y.exported_utc, y.kind))
        << i;
    itdb::Track expected = x.values;
    // The file-position values are the reader's own, not the record's.
    expected.record_offset = y.values.record_offset;
    expected.record_length = y.values.record_length;
    // itdb::Track is compared as a whole with operator==, once the offset and length are copied
    // over from the parsed side.
    EXPECT_EQ(y.values, expected) << i;
  }
  // ASSERT, not EXPECT, on the count: indexing the playlists below would run past the shorter
  // list.
  ASSERT_EQ(a.playlists.size(), b.playlists.size());
  for (std::size_t i = 0; i < a.playlists.size(); ++i) {
    EXPECT_EQ(
        std::tie(a.playlists[i].name, a.playlists[i].persistent_id, a.playlists[i].track_keys),
        std::tie(b.playlists[i].name, b.playlists[i].persistent_id, b.playlists[i].track_keys));
  }
}

TEST(ExportRecordTest, ReadsBackEveryValueItWrote) {
  const ExportRecord record = SampleRecord();
  const std::string text = SerializeExportRecord(record);
  ExportRecord read;
  std::string error;
  ASSERT_TRUE(ParseExportRecord(text, &read, &error)) << error;
  ExpectSameRecord(record, read);
  // Writing the parsed record again must give the very same bytes, so the text form is stable over
  // repeated round trips.
  EXPECT_EQ(SerializeExportRecord(read), text);
  // Find looks a track up by its key; a key that no sample track carries must give nullptr.
  EXPECT_NE(read.Find(record.tracks[1].key), nullptr);
  EXPECT_EQ(read.Find("pid 0"), nullptr);
}

TEST(ExportRecordTest, OneTrackAloneReadsBackAsInTheRecord) {
  const ExportRecord record = SampleRecord();
  for (const ExportedTrack& track : record.tracks) {
    ExportedTrack read;
    std::string error;
    // Each track is serialized alone and parsed back with no surrounding record.
    ASSERT_TRUE(ParseExportedTrack(SerializeExportedTrack(track), &read, &error)) << error;
    // Both tracks are put into copies of the same record so that ExpectSameRecord, which works on
    // whole records, can compare the one track.
    ExportRecord one = record;
    one.tracks = {track};
    ExportRecord other = record;
    other.tracks = {read};
    ExpectSameRecord(one, other);
  }
  ExportedTrack read;
  std::string error;
  // Alone, a track's errors are named from "track" rather than "record.tracks[i]"; a key without a
  // path fails on the path.
  EXPECT_FALSE(ParseExportedTrack(R"({"key": "pid 1"})", &read, &error));
  EXPECT_EQ(error, "track.path is missing");
  EXPECT_FALSE(ParseExportedTrack("\"key\"", &read, &error));
  EXPECT_EQ(error, "track is not an object");
}

TEST(ExportRecordTest, ADamagedRecordIsAnErrorThatNamesThePlace) {
  const std::string good = SerializeExportRecord(SampleRecord());
  // Replaces the first occurrence of `from` in the good text. The EXPECT_NE catches a case whose
  // search text the serializer no longer writes, so no case quietly tests nothing.
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // Each case pairs a damaged text with the exact message expected. The messages name the JSON
  // path down to the array index and field, and give the allowed range for numbers. The first
  // three show the order of checks: not JSON, then not an object, then missing fields. The
  // replaced cases edit the first track's values in the good text, such as its 33-bit size set to
  // -1; the key case gives the second track a key that repeats one already read.
  const std::pair<std::string, std::string> cases[] = {
      {"", "the record is not JSON"},
      {"{", "the record is not JSON"},
      {"[]", "record is not an object"},
      {"{}", "record.ipod is missing"},
      {R"({"ipod": ""})", "record.ipod is empty"},
      {R"({"ipod": "db 1", "ipod_name": "", "tracks": {}, "playlists": []})",
       "record.tracks is not a list"},
      {R"({"ipod": "db 1", "ipod_name": "", "tracks": [5], "playlists": []})",
       "record.tracks[0] is not an object"},
      {replaced("\"size\":8589934591", "\"size\":-1"),
       "record.tracks[0].size is not a whole number from 0 to 18446744073709551615"},
      {replaced("\"copying\":false", "\"copying\":0"),
       "record.tracks[0].copying is not true or false"},
      {replaced("\"persistent_id\":\"f99c9d1a363112d2\"", "\"persistent_id\":\"xyz\""),
       "record.tracks[0].values.persistent_id is not 1 to 16 hex digits"},
      {replaced("\"title\":\"", "\"title\":7,\"x\":\""),
       "record.tracks[0].values.title is not a string"},
      {replaced("\"rating\":80", "\"rating\":4294967296"),
       "record.tracks[0].values.rating is not a whole number from 0 to 4294967295"},
      {replaced("\"volume\":-255", "\"volume\":-256"),
       "record.tracks[0].values.volume is not a whole number from -255 to 255"},
      {replaced("\"key\":\"pid 81985529216486895\"", "\"key\":\"pid 17986423747714814674\""),
       "record.tracks[1].key is there twice"},
      {replaced("\"tracks\":[\"pid 1\"", "\"tracks\":[1"),
       "record.playlists[0].tracks[0] is not a track key"},
  };
  for (const auto& [text, message] : cases) {
    ExportRecord record = SampleRecord();
    std::string error;
    // The text is streamed on failure so the case can be told apart.
    EXPECT_FALSE(ParseExportRecord(text, &record, &error)) << text;
    EXPECT_EQ(error, message) << text;
    // A failed parse must leave the output record exactly as it was before the call, here the
    // sample record.
    ExpectSameRecord(record, SampleRecord());  // left as it was
  }
}

// Every cut of a good record and bytes changed at random: each is read or refused, never a
// crash (the native tests run under AddressSanitizer and UBSan).
TEST(ExportRecordTest, TruncatedOrGarbledRecordsNeverCrash) {
  const std::string good = SerializeExportRecord(SampleRecord());
  std::size_t refused = 0;
  // Every proper prefix, from the empty string up to one byte short, is tried; the whole text is
  // left out by the `<` bound.
  for (std::size_t length = 0; length < good.size(); ++length) {
    ExportRecord record;
    std::string error;
    if (!ParseExportRecord(std::string_view(good).substr(0, length), &record, &error)) {
      ++refused;
      // A refusal must always come with a message.
      EXPECT_FALSE(error.empty());
    }
  }
  // All prefixes must be refused: none may happen to parse as a complete record.
  EXPECT_EQ(refused, good.size());
  // A fixed seed makes the thousand garbled texts the same on every run, so a failure can be
  // repeated.
  std::mt19937 random(27);
  for (int round = 0; round < 1000; ++round) {
    std::string text = good;
    // One to eight bytes are changed per round.
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < changes; ++i) {
      // Position and new byte are both drawn at random; a byte may be set to the value it already
      // had.
      text[random() % text.size()] = static_cast<char>(random() % 256);
    }
    ExportRecord record;
    std::string error;
    if (ParseExportRecord(text, &record, &error)) {
      // What was read can be written and read again.
      ExportRecord again;
      // A garbled text that still parses must give a record whose own text parses again, so the
      // writer never emits what the reader refuses.
      EXPECT_TRUE(ParseExportRecord(SerializeExportRecord(record), &again, &error)) << error;
    }
  }
}

// A record for one iPod with no tracks or playlists; the tests fill these in.
ExportRecord Ipod(const std::string& key, const std::u16string& name) {
  ExportRecord record;
  record.ipod_key = key;
  record.ipod_name = name;
  return record;
}

TEST(BuildLibraryXmlTest, EachTrackOnceFromEveryIpodOfTheRoot) {
  ExportRecord first = Ipod("db 1", u"First");
  // The third track is marked as copying below, so it must stay out of the library and out of
  // every playlist.
  first.tracks = {Exported("pid A", u"Music\\A\\B\\01 One.mp3", u"One"),
                  Exported("pid B", u"Music\\A\\B\\02 Two.mp3", u"Two"),
                  Exported("pid C", u"Music\\A\\B\\03 Copying.mp3", u"Copying")};
  first.tracks[0].values.play_count = 5;
  first.tracks[0].values.last_played = 3500000000u;
  first.tracks[0].values.rating = 40;
  first.tracks[2].copying = true;
  // "Mix" repeats a track and names the copying track and a key no record holds; "Nothing
  // exported" holds only the copying track.
  first.playlists = {{u"Mix", 0x77, {"pid B", "pid A", "pid B", "pid C", "pid gone"}},
                     {u"Nothing exported", 0x78, {"pid C"}}};
  ExportRecord second = Ipod("db 2", u"Second");
  // The same "pid A" on a second iPod, under another path, is merged into one library track. The
  // second track's key is a location rather than a persistent id, and its title is empty.
  second.tracks = {Exported("pid A", u"Music\\A\\B\\01 One 1.mp3", u"One"),
                   Exported("loc 5 ipod_control\\music\\f00\\x.mp3", u"Music\\x.mp3", u"")};
  second.tracks[0].values.play_count = 9;
  second.tracks[0].values.last_played = 3400000000u;
  second.tracks[0].values.skip_count = 2;
  second.tracks[0].values.rating = 100;
  second.playlists = {{u"Mix", 0, {"pid A"}}};

  // The order the caller found the records in does not matter.
  const LibraryXml library =
      BuildLibraryXml({second, first}, u"C:\\Users\\a\\Music\\音★箱\\", 0xAB, "12.13.9.1");
  EXPECT_EQ(library.music_folder, u"C:\\Users\\a\\Music\\音★箱\\");
  EXPECT_EQ(library.library_persistent_id, 0xABu);
  EXPECT_EQ(library.application_version, "12.13.9.1");
  // Three tracks: One, Two and the second iPod's x.mp3; the copying track is left out. The first
  // iPod's tracks come first although the second iPod's record is passed first.
  ASSERT_EQ(library.tracks.size(), 3u);
  const XmlTrack& one = library.tracks[0];
  EXPECT_EQ(one.values.title, u"One");
  // The merged track keeps the first iPod's path, joined onto the music folder, not the second
  // iPod's "01 One 1.mp3".
  EXPECT_EQ(one.location_path, u"C:\\Users\\a\\Music\\音★箱\\Music\\A\\B\\01 One.mp3");
  EXPECT_EQ(one.values.play_count, 9u);  // the larger count
  // Only the second iPod skipped the track, so its count of 2 is the larger.
  EXPECT_EQ(one.values.skip_count, 2u);
  EXPECT_EQ(one.values.last_played, 3500000000u);  // the later date
  EXPECT_EQ(one.values.rating, 40u);               // of the iPod that played it last
  EXPECT_EQ(one.file_size, 1000u);
  EXPECT_EQ(one.kind, u"MPEG audio file");
  EXPECT_EQ(one.date_added_utc, 1700000000);
  EXPECT_EQ(library.tracks[1].values.title, u"Two");
  EXPECT_EQ(library.tracks[2].location_path, u"C:\\Users\\a\\Music\\音★箱\\Music\\x.mp3");
  // A track without a persistent id gets one of its key, the same on every run.
  EXPECT_NE(library.tracks[2].values.persistent_id, 0u);
  // The derived id depends only on the track, not on the other records or the library values: a
  // build with the second iPod alone and other arguments gives the same id.
  EXPECT_EQ(library.tracks[2].values.persistent_id,
            BuildLibraryXml({second}, u"C:\\x", 1, "").tracks[1].values.persistent_id);

  const std::uint32_t id_a = library.tracks[0].track_id;
  const std::uint32_t id_b = library.tracks[1].track_id;
  // Track IDs are never zero and differ between tracks.
  EXPECT_TRUE(id_a != id_b && id_a != 0 && id_b != 0);
  // Two playlists: the first iPod's "Mix" and the second iPod's "Mix". "Nothing exported" is
  // dropped, since its only track is copying.
  ASSERT_EQ(library.playlists.size(), 2u);
  EXPECT_EQ(library.playlists[0].name, u"Mix");
  EXPECT_EQ(library.playlists[0].persistent_id, 0x77u);
  // In "Mix", the repeat of B stays while the copying track and the key "pid gone" are dropped: B,
  // A, B.
  EXPECT_EQ(library.playlists[0].track_ids, (std::vector<std::uint32_t>{id_b, id_a, id_b}));
  // The second iPod's "Mix" has a zero persistent id and is given one below.
  EXPECT_EQ(library.playlists[1].track_ids, (std::vector<std::uint32_t>{id_a}));
  EXPECT_NE(library.playlists[1].persistent_id, 0u);  // made of the iPod and the name

  // Track IDs stay when tracks come and go.
  ExportRecord grown = first;
  // A new track goes in front, and after the insert index 2 is "pid B", so one track is added and
  // one removed.
  grown.tracks.insert(grown.tracks.begin(), Exported("pid 0", u"Music\\new.mp3", u"New"));
  grown.tracks.erase(grown.tracks.begin() + 2);  // "pid B" is gone
  const LibraryXml later = BuildLibraryXml({grown, second}, u"C:\\r", 0xAB, "");
  ASSERT_EQ(later.tracks.size(), 3u);
  // The library is now New, One and x.mp3, so One has moved from index 0 to index 1 but keeps its
  // ID.
  EXPECT_EQ(later.tracks[1].values.title, u"One");
  EXPECT_EQ(later.tracks[1].track_id, id_a);
}

TEST(BuildPlaylistFilesTest, OneFilePerPlaylistNamedSafelyWithPathsFromItsFolder) {
  ExportRecord first = Ipod("db 1", u"First");
  first.tracks = {Exported("pid A", u"Music\\A\\B\\01 One.mp3", u"One"),
                  Exported("pid B", u"Music\\A\\B\\02 Two.mp3", u"Two"),
                  Exported("pid C", u"Music\\C.mp3", u"Copying")};
  first.tracks[2].copying = true;
  // ':' and '?' are not allowed in Windows file names; "CON" is a reserved device name; "Only
  // copying" holds only the copying track; "mix_ best_" clashes with the cleaned first name if
  // case is ignored.
  first.playlists = {{u"Mix: best?", 1, {"pid B", "pid A", "pid B", "pid C"}},
                     {u"CON", 2, {"pid A"}},
                     {u"Only copying", 3, {"pid C"}},
                     {u"mix_ best_", 4, {"pid A"}}};
  ExportRecord second = Ipod("db 2", u"Second");
  second.tracks = {Exported("pid D", u"Music\\D.mp3", u"Four")};
  second.playlists = {{u"Mix: best?", 5, {"pid D", "pid A"}}};

  const std::vector<PlaylistFile> files = BuildPlaylistFiles({second, first});
  std::vector<std::u16string> paths;
  for (const PlaylistFile& f : files) paths.push_back(f.relative_path);
  // The first playlist to take a name keeps it bare: "Mix: best?" becomes "Mix_ best_" and "CON"
  // gets a leading underscore. Later playlists whose cleaned name matches it, ignoring case, get
  // their iPod's name added. "Only copying" gives no file at all, and the first iPod's files come
  // before the second's.
  EXPECT_EQ(paths,
            (std::vector<std::u16string>{u"Playlists\\Mix_ best_.m3u8", u"Playlists\\_CON.m3u8",
                                         u"Playlists\\mix_ best_ (First).m3u8",
                                         u"Playlists\\Mix_ best_ (Second).m3u8"}));
  ASSERT_EQ(files.size(), 4u);
  // The file is UTF-8 with CRLF line ends: B, A, B, with the copying track dropped. Each entry's
  // time is 61500 ms cut down to whole seconds, its title is "artist - title", and its path starts
  // with "..\" because the file sits in Playlists.
  EXPECT_EQ(files[0].bytes,
            "#EXTM3U\r\n"
            "#EXTINF:61,Artist - Two\r\n..\\Music\\A\\B\\02 Two.mp3\r\n"
            "#EXTINF:61,Artist - One\r\n..\\Music\\A\\B\\01 One.mp3\r\n"
            "#EXTINF:61,Artist - Two\r\n..\\Music\\A\\B\\02 Two.mp3\r\n");
  // Another iPod's playlist reaches a track the first iPod's export copied.
  EXPECT_EQ(files[3].bytes,
            "#EXTM3U\r\n"
            "#EXTINF:61,Artist - Four\r\n..\\Music\\D.mp3\r\n"
            "#EXTINF:61,Artist - One\r\n..\\Music\\A\\B\\01 One.mp3\r\n");
}

TEST(BuildPlaylistFilesTest, ASameNameWithoutAnIpodNameIsNumbered) {
  ExportRecord a = Ipod("db 1", u"");
  a.tracks = {Exported("pid A", u"Music\\a.mp3", u"a")};
  // Two playlists named "P", and a "p" that matches them if case is ignored.
  a.playlists = {{u"P", 1, {"pid A"}}, {u"P", 2, {"pid A"}}, {u"p", 3, {"pid A"}}};
  std::vector<std::u16string> paths;
  for (const PlaylistFile& f : BuildPlaylistFiles({a})) paths.push_back(f.relative_path);
  // With no iPod name to add, later clashes are numbered by their place among the iPod's
  // playlists: the second is "P 2", and "p" keeps its own case as "p 3".
  EXPECT_EQ(paths, (std::vector<std::u16string>{u"Playlists\\P.m3u8", u"Playlists\\P 2.m3u8",
                                                u"Playlists\\p 3.m3u8"}));
}

}  // namespace
}  // namespace libinsert
