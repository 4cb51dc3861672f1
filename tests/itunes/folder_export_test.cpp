// The folder target of libinsert.exe, called in this process: each iPod track copied once under
// its database name, whatever the user did to the export root meanwhile; the verified copy; the
// setting; the embedded cover check.
#include "libinsert/folder/folder_export.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/tool_exit_codes.h"
#include "libinsert/export_setting.h"
#include "libinsert/folder/album_cover.h"
#include "libinsert/folder/export_record.h"
#include "libinsert/folder/folder_files.h"
#include "libinsert/folder/folder_library.h"
#include "tools/itdb_make/itdb_writer.h"
#include "tools/itunes_standin/client/test_support.h"

namespace itunes_test {
namespace {

namespace fs = std::filesystem;

const fs::path kDevice = L"Q:\\folder_test";
const fs::path kWork = L"R:\\folder_test";
const fs::path kRoot = kWork / L"export";

// Reads the whole file as raw bytes, so line endings and binary content come back unchanged; a
// file that does not exist reads as an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first so that callers can write into a fresh tree. The stream is a
// temporary, so the file is flushed and closed at the end of the statement, before the next line
// reads it.
void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below `folder`, relative, sorted.
std::vector<std::wstring> FilesBelow(const fs::path& folder) {
  std::vector<std::wstring> files;
  // A missing folder gives an empty list rather than letting the directory iterator throw, so a
  // root the tool never created compares as "no files".
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Only regular files are listed, so empty folders left behind by a move or a delete do not
    // show up in the expected lists.
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(folder).wstring());
  }
  // Sorting makes the comparisons independent of directory order. A space (0x20) sorts before a
  // dot (0x2E), which is why "01 Same 1.mp3" comes before "01 Same.mp3" in every expected list.
  std::sort(files.begin(), files.end());
  return files;
}

// Every track gets the same artist and album, so every copy lands in Music\Artist\Album. The
// persistent id is 0x4400 plus the id: id 3 gives 0x4403, the value in the record key "pid
// 0000000000004403" used further down.
itdb::Track Song(std::uint32_t id, const std::u16string& title, const std::string& file) {
  itdb::Track track;
  track.id = id;
  track.persistent_id = 0x4400 + id;
  track.title = title;
  track.artist = u"Artist";
  track.album = u"Album";
  track.track_number = 1;
  std::u16string location = u":iPod_Control:Music:F00:";
  // The file name is widened one char at a time, which works only for ASCII names such as the ones
  // used here.
  location += std::u16string(file.begin(), file.end());
  track.location = location;
  return track;
}

class FolderExportTest : public ::testing::Test {
 protected:
  // Both trees are wiped so that no file, copy or record from an earlier run can change what the
  // tool decides. The appdata folder has to exist because the environment below points
  // LOCALAPPDATA at it.
  void SetUp() override {
    fs::remove_all(kDevice);
    fs::remove_all(kWork);
    fs::create_directories(kWork / L"appdata");
    // Two songs of one name (the second is numbered) and one of its own.
    itdb::Database database;
    database.id = 0x1234;
    // The first two tracks share a title and a track number, so their names collide and one of
    // them must be numbered. The third is its own song.
    database.tracks = {Song(1, u"Same", "AAAA.mp3"), Song(2, u"Same", "BBBB.mp3"),
                       Song(3, u"Other", "CCCC.mp3")};
    // Gives the third track number 2, which makes its name "02 Other"; the first two keep the
    // number 1 set by Song.
    database.tracks[2].track_number = 2;
    // Each file holds "bytes of" plus its own name, so a test can tell which iPod file a copy came
    // from.
    for (const char* name : {"AAAA.mp3", "BBBB.mp3", "CCCC.mp3"}) {
      Write(kDevice / L"iPod_Control\\Music\\F00" / name, std::string("bytes of ") + name);
    }
    Write(kDevice / L"iPod_Control\\iTunes\\iTunesDB", itdb::WriteDatabase(database));
    // Selects the folder target with the export root kRoot; every Export call in this fixture
    // passes this setting.
    setting_.target = libinsert::ExportTarget::kFolder;
    setting_.folder = kRoot.wstring();
  }
  void TearDown() override {
    fs::remove_all(kDevice);
    fs::remove_all(kWork);
  }

  // The device path is spelled out as a narrow string that matches kDevice; if kDevice changes,
  // this literal must change with it.
  int Export(const char* name) {
    return libinsert::ExportFile("Q:\\folder_test\\iPod_Control\\Music\\F00\\" + std::string(name),
                                 setting_);
  }
  void ExportAll() {
    for (const char* name : {"AAAA.mp3", "BBBB.mp3", "CCCC.mp3"}) {
      // An ASSERT inside a helper returns only from the helper, so the calling test goes on after
      // a failure. A rerun that copies nothing is still expected to report kToolExitAdded.
      ASSERT_EQ(Export(name), tunesafe::kToolExitAdded) << name;
    }
  }

  // The tool's store of this test, for every call of the test.
  const ScopedEnvironment environment_{{{L"LOCALAPPDATA", (kWork / L"appdata").wstring()}}};
  libinsert::ExportSetting setting_;
  // The folder where Song's artist and album place every copy.
  const fs::path album_ = kRoot / L"Music\\Artist\\Album";
};

TEST_F(FolderExportTest, CopiesEachTrackOnceUnderItsDatabaseName) {
  // Six exports of three tracks must still leave only three files.
  ExportAll();
  ExportAll();  // a rerun, and a later backup, copy nothing again
  EXPECT_EQ(FilesBelow(kRoot), (std::vector<std::wstring>{L"Music\\Artist\\Album\\01 Same 1.mp3",
                                                          L"Music\\Artist\\Album\\01 Same.mp3",
                                                          L"Music\\Artist\\Album\\02 Other.mp3"}));
  // The plain name goes to AAAA, the file exported first, and the numbered name to BBBB. The names
  // follow the order of the calls.
  EXPECT_EQ(ReadAll(album_ / L"01 Same.mp3"), "bytes of AAAA.mp3");
  EXPECT_EQ(ReadAll(album_ / L"01 Same 1.mp3"), "bytes of BBBB.mp3");
}

// What the user did to the export root between two backups, and what the next one leaves.
TEST_F(FolderExportTest, FollowsWhatTheUserDidToTheCopies) {
  struct Case {
    const char* what;
    // A plain function pointer only accepts lambdas without captures, which is why the changes
    // reach kRoot and kWork as globals.
    void (*change)(const fs::path& album);
    std::vector<std::wstring> after;
  };
  const Case cases[] = {
      {"deleted: copied again",
       [](const fs::path& album) { fs::remove(album / L"02 Other.mp3"); },
       {L"Music\\Artist\\Album\\01 Same 1.mp3", L"Music\\Artist\\Album\\01 Same.mp3",
        L"Music\\Artist\\Album\\02 Other.mp3"}},
      {"renamed: not doubled",
       [](const fs::path& album) { fs::rename(album / L"02 Other.mp3", album / L"mine.mp3"); },
       {L"Music\\Artist\\Album\\01 Same 1.mp3", L"Music\\Artist\\Album\\01 Same.mp3",
        L"Music\\Artist\\Album\\mine.mp3"}},
      {"moved to another folder: not doubled",
       [](const fs::path& album) {
         // The target folder has to exist before the rename; fs::rename does not create parent
         // folders.
         fs::create_directories(kRoot / L"Sorted");
         fs::rename(album / L"02 Other.mp3", kRoot / L"Sorted\\Other.mp3");
       },
       {L"Music\\Artist\\Album\\01 Same 1.mp3", L"Music\\Artist\\Album\\01 Same.mp3",
        L"Sorted\\Other.mp3"}},
      {"replaced by a file of the user's: kept, the track numbered",
       [](const fs::path& album) { Write(album / L"02 Other.mp3", "the user's own"); },
       {L"Music\\Artist\\Album\\01 Same 1.mp3", L"Music\\Artist\\Album\\01 Same.mp3",
        L"Music\\Artist\\Album\\02 Other 1.mp3", L"Music\\Artist\\Album\\02 Other.mp3"}},
      {"the record lost: the copies there are taken as they are",
       [](const fs::path&) { fs::remove_all(kWork / L"appdata"); },
       {L"Music\\Artist\\Album\\01 Same 1.mp3", L"Music\\Artist\\Album\\01 Same.mp3",
        L"Music\\Artist\\Album\\02 Other.mp3"}},
  };
  // Each case starts from an empty root and an empty record. The device set up once by SetUp is
  // left as it is, so the cases do not depend on each other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(kRoot);
    fs::remove_all(kWork / L"appdata");
    fs::create_directories(kWork / L"appdata");
    ExportAll();
    // The user's change falls between two full backups.
    c.change(album_);
    ExportAll();
    EXPECT_EQ(FilesBelow(kRoot), c.after);
    // rfind with position 0 is a starts-with test. Only the replacement case checks contents: the
    // user's file keeps its bytes, and the track's copy goes to the numbered name instead.
    if (std::string(c.what).rfind("replaced", 0) == 0) {
      EXPECT_EQ(ReadAll(album_ / L"02 Other.mp3"), "the user's own");
      EXPECT_EQ(ReadAll(album_ / L"02 Other 1.mp3"), "bytes of CCCC.mp3");
    }
  }
}

// A record damaged on disk is kept aside under another name and logged; the track is not
// copied twice (its copy, byte for byte the iPod's file, is taken back).
TEST_F(FolderExportTest, KeepsADamagedRecordAsideAndCopiesNothingTwice) {
  ExportAll();
  std::vector<fs::path> records;
  // Records are found as .json files anywhere under appdata, whatever folders the tool puts them
  // in.
  for (const auto& entry : fs::recursive_directory_iterator(kWork / L"appdata")) {
    if (entry.path().extension() == L".json") records.push_back(entry.path());
  }
  ASSERT_EQ(records.size(), 3u);
  // A truncated JSON text makes each record fail to parse while the file is still there.
  for (const fs::path& record : records) Write(record, "{\"tracks\": [tru");
  ExportAll();
  // Still three files: each track's existing copy is taken back instead of being copied under a
  // numbered name.
  EXPECT_EQ(FilesBelow(kRoot).size(), 3u);
  for (const fs::path& record : records) {
    // The damaged record is kept next to its old path with ".damaged" appended.
    EXPECT_TRUE(fs::exists(record.wstring() + L".damaged")) << record;
  }
  const std::string log = ReadAll(kWork / L"appdata\\Tunesafe\\libinsert.log");
  EXPECT_NE(log.find("damaged export record"), std::string::npos) << log;
}

// A tool ended mid-copy left its temporary file and a record that says "copying": the next try
// removes the partial file and copies the track whole.
TEST_F(FolderExportTest, CompletesACopyThatAnEndedToolLeft) {
  ExportAll();
  const fs::path copy = album_ / L"02 Other.mp3";
  // The finished copy is renamed to the temporary name and then overwritten with a shorter text.
  // This stands for a partial file that a tool left when it ended mid-copy.
  fs::rename(copy, copy.wstring() + L".tunesafe-part");
  Write(copy.wstring() + L".tunesafe-part", "bytes of CC");  // cut short
  // The track's record as the tool left it before the copy: "copying".
  int changed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kWork / L"appdata")) {
    if (entry.path().extension() != L".json") continue;
    libinsert::ExportRecord record;
    std::string error;
    // The record is read and written with the library's own parser and serializer, so the edit
    // keeps the record's format.
    ASSERT_TRUE(libinsert::ParseExportRecord(ReadAll(entry.path()), &record, &error)) << error;
    // Track 3 has the persistent id 0x4403 (see Song).
    if (libinsert::ExportedTrack* track = record.Find("pid 0000000000004403")) {
      track->copying = true;
      Write(entry.path(), libinsert::SerializeExportRecord(record));
      ++changed;
    }
  }
  // Exactly one record must hold the track, or the scenario was not set up as intended.
  ASSERT_EQ(changed, 1);
  // Only the interrupted track is exported again.
  ASSERT_EQ(Export("CCCC.mp3"), tunesafe::kToolExitAdded);
  EXPECT_EQ(ReadAll(copy), "bytes of CCCC.mp3");
  EXPECT_FALSE(fs::exists(copy.wstring() + L".tunesafe-part"));
}

// Two iPods exported into one root: a track synced to both (one persistent id, the same file)
// is copied and listed once; the library file lists every track of both, and a second
// playlists step with nothing new writes nothing.
TEST_F(FolderExportTest, ListsTwoIpodsInOneLibraryEachTrackOnce) {
  const fs::path second = L"Q:\\folder_test2";
  fs::remove_all(second);
  itdb::Database database;
  database.id = 0x5678;
  // Song(1, ...) gives the same persistent id (0x4401) and the same bytes as the first iPod's
  // first track, so this is the track synced to both iPods.
  database.tracks = {Song(1, u"Same", "AAAA.mp3"), Song(2, u"Fourth", "DDDD.mp3")};
  // The second track must not share the first iPod's 0x4402, so it gets an id of its own.
  database.tracks[1].persistent_id = 0x9999;
  database.tracks[1].track_number = 4;
  Write(second / L"iPod_Control\\Music\\F00\\AAAA.mp3", "bytes of AAAA.mp3");
  Write(second / L"iPod_Control\\Music\\F00\\DDDD.mp3", "bytes of DDDD.mp3");
  Write(second / L"iPod_Control\\iTunes\\iTunesDB", itdb::WriteDatabase(database));
  ExportAll();
  ASSERT_EQ(libinsert::ExportLibrary("Q:\\folder_test\\iPod_Control", setting_).exit_code,
            tunesafe::kToolExitAdded);
  // The shared AAAA track must not add a third "Same" file; only DDDD becomes new.
  for (const char* name : {"AAAA.mp3", "DDDD.mp3"}) {
    ASSERT_EQ(libinsert::ExportFile(
                  "Q:\\folder_test2\\iPod_Control\\Music\\F00\\" + std::string(name), setting_),
              tunesafe::kToolExitAdded);
  }
  const libinsert::LibraryExport second_step =
      libinsert::ExportLibrary("Q:\\folder_test2\\iPod_Control", setting_);
  ASSERT_EQ(second_step.exit_code, tunesafe::kToolExitAdded);
  // The only file this step writes is iTunes Library.xml; no copies are written by it.
  EXPECT_EQ(second_step.files_written, 1);  // the library file

  EXPECT_EQ(FilesBelow(kRoot),
            (std::vector<std::wstring>{
                L"Music\\Artist\\Album\\01 Same 1.mp3", L"Music\\Artist\\Album\\01 Same.mp3",
                L"Music\\Artist\\Album\\02 Other.mp3", L"Music\\Artist\\Album\\04 Fourth.mp3",
                L"iTunes Library.xml"}));
  const std::string xml = ReadAll(kRoot / L"iTunes Library.xml");
  size_t tracks = 0;
  // The number of "Track Type" keys stands for the number of tracks. Searching again from at + 1
  // moves past the match just found.
  for (size_t at = xml.find("<key>Track Type</key>"); at != std::string::npos;
       at = xml.find("<key>Track Type</key>", at + 1)) {
    ++tracks;
  }
  // Four tracks: the two Same tracks, Other and Fourth. The shared track is listed once.
  EXPECT_EQ(tracks, 4u) << xml;
  // The location is URL-encoded, so the space is written as %20.
  EXPECT_NE(xml.find("04%20Fourth.mp3"), std::string::npos);
  // Running the step again with nothing new writes nothing.
  EXPECT_EQ(libinsert::ExportLibrary("Q:\\folder_test2\\iPod_Control", setting_).files_written, 0);
  // TearDown removes only kDevice, so the second device is removed here.
  fs::remove_all(second);
}

// The library file after a later run: a track exported since the last playlists step is in it,
// and so are the plays a later backup brought (the step reads the record's files written
// since its last read, and the database as it is now).
TEST_F(FolderExportTest, TheLibraryFileFollowsLaterExportsAndPlays) {
  ASSERT_EQ(Export("AAAA.mp3"), tunesafe::kToolExitAdded);
  ASSERT_EQ(Export("BBBB.mp3"), tunesafe::kToolExitAdded);
  ASSERT_EQ(libinsert::ExportLibrary("Q:\\folder_test\\iPod_Control", setting_).exit_code,
            tunesafe::kToolExitAdded);
  // CCCC has not been exported yet, so the first library file does not list it.
  EXPECT_EQ(ReadAll(kRoot / L"iTunes Library.xml").find("02%20Other"), std::string::npos);

  // The database is rewritten with the same id and the same tracks. The only change is a play
  // count of 7 on the first track, as a later backup would bring it.
  itdb::Database database;
  database.id = 0x1234;
  database.tracks = {Song(1, u"Same", "AAAA.mp3"), Song(2, u"Same", "BBBB.mp3"),
                     Song(3, u"Other", "CCCC.mp3")};
  database.tracks[2].track_number = 2;
  database.tracks[0].play_count = 7;
  Write(kDevice / L"iPod_Control\\iTunes\\iTunesDB", itdb::WriteDatabase(database));
  // AAAA and BBBB are already copied, so only CCCC is copied this time.
  ExportAll();
  ASSERT_EQ(libinsert::ExportLibrary("Q:\\folder_test\\iPod_Control", setting_).exit_code,
            tunesafe::kToolExitAdded);
  const std::string xml = ReadAll(kRoot / L"iTunes Library.xml");
  EXPECT_NE(xml.find("02%20Other"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<key>Play Count</key><integer>7</integer>"), std::string::npos) << xml;
  size_t tracks = 0;
  for (size_t at = xml.find("<key>Track Type</key>"); at != std::string::npos;
       at = xml.find("<key>Track Type</key>", at + 1)) {
    ++tracks;
  }
  // Three tracks: adding CCCC does not list the first two a second time.
  EXPECT_EQ(tracks, 3u);
}

TEST(VerifiedCopyTest, NeverWritesOverAFileAndLeavesNoPartialFile) {
  const fs::path work = L"R:\\verified_copy_test";
  fs::remove_all(work);
  Write(work / L"source.bin", "source bytes");
  Write(work / L"taken.bin", "someone's file");
  // The third argument is the expected size: "source bytes" is 12 bytes. An existing target gives
  // kTargetTaken and its content stays untouched.
  EXPECT_EQ(libinsert::CopyVerified((work / L"source.bin").wstring(),
                                    (work / L"taken.bin").wstring(), 12),
            libinsert::WriteFailure::kTargetTaken);
  EXPECT_EQ(ReadAll(work / L"taken.bin"), "someone's file");
  // A size that is not the file's: the copy is not taken, and nothing of it stays.
  EXPECT_EQ(
      libinsert::CopyVerified((work / L"source.bin").wstring(), (work / L"new.bin").wstring(), 99),
      libinsert::WriteFailure::kSourceFailed);
  // Only the two starting files remain, so neither new.bin nor any temporary file was left by the
  // failed copy.
  EXPECT_EQ(FilesBelow(work), (std::vector<std::wstring>{L"source.bin", L"taken.bin"}));
  EXPECT_EQ(
      libinsert::CopyVerified((work / L"source.bin").wstring(), (work / L"new.bin").wstring(), 12),
      libinsert::WriteFailure::kNone);
  EXPECT_EQ(ReadAll(work / L"new.bin"), "source bytes");
  fs::remove_all(work);
}

TEST(ExportSettingTest, ReadsTheSettingFileAndNeverFailsOnIt) {
  // UTF-16LE text with a byte-order mark. Taking sizeof minus 1 drops the literal's final null but
  // keeps the nulls inside the text.
  static const char kUtf16[] =
      "\xFF\xFE[\0E\0x\0p\0o\0r\0t\0]\0\n\0T\0a\0r\0g\0e\0t\0=\0f\0o\0l\0d\0e\0r\0";
  struct Case {
    const char* what;
    std::string bytes;
    libinsert::ExportTarget target;
    std::wstring folder;
  };
  // The empty input and the junk input must both give kAuto and an empty folder, never an error.
  // Section and key names match whatever their case or blanks, and the quotes around a value are
  // removed.
  const Case cases[] = {
      {"none", "", libinsert::ExportTarget::kAuto, L""},
      {"folder chosen", "[Export]\r\nTarget=folder\r\nFolder=D:\\Music\r\n",
       libinsert::ExportTarget::kFolder, L"D:\\Music"},
      {"any case, blanks, quotes", "[ export ]\nTARGET = iTunes \n FOLDER = \"D:\\My Music\" \n",
       libinsert::ExportTarget::kITunes, L"D:\\My Music"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[Export]\nFolder=D:\\\xE9\x9F\xB3\xE6\xA5\xBD\n",
       libinsert::ExportTarget::kAuto, L"D:\\\u97f3\u697d"},
      {"the ANSI code page", "[Export]\nFolder=D:\\\x89\xb9\x8a\x79\n",
       libinsert::ExportTarget::kAuto, L"D:\\\u97f3\u697d"},
      {"UTF-16 with its mark", std::string(kUtf16, sizeof kUtf16 - 1),
       libinsert::ExportTarget::kFolder, L""},
      {"an unknown target", "[Export]\nTarget=cloud\n", libinsert::ExportTarget::kAuto, L""},
      {"another section", "[Other]\nTarget=folder\nFolder=X:\\\n", libinsert::ExportTarget::kAuto,
       L""},
      {"junk", std::string("\0\x01\x02=\xff[[]]\n=\n", 14), libinsert::ExportTarget::kAuto, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The raw bytes are decoded to text first, and only then parsed as the setting.
    const libinsert::ExportSetting setting =
        libinsert::ParseExportSetting(libinsert::DecodeSettingText(c.bytes));
    EXPECT_EQ(setting.target, c.target);
    EXPECT_EQ(setting.folder, c.folder);
  }
}

TEST(EmbeddedCoverTest, FindsAPictureOfTheFilesOwn) {
  const fs::path work = L"R:\\embedded_cover_test";
  fs::remove_all(work);
  // The header is "ID3", the version byte, two zero bytes (revision and flags), then the tag size
  // in four 7-bit bytes, highest first. A size of 200, for example, gives 0, 0, 1, 72.
  const auto id3 = [](int version, const std::string& frames) {
    const size_t size = frames.size();
    std::string header = std::string("ID3") + char(version) + std::string(2, '\0');
    for (int shift : {21, 14, 7, 0}) header += char((size >> shift) & 0x7F);
    return header + frames + "audio";
  };
  // A frame is its 4-character id, a 4-byte big-endian size of the body, two flag bytes, then the
  // body.
  const auto frame = [](const std::string& id, const std::string& body) {
    const size_t n = body.size();
    return id + char(n >> 24) + char((n >> 16) & 0xFF) + char((n >> 8) & 0xFF) + char(n & 0xFF) +
           std::string(2, '\0') + body;
  };
  // The atom size counts the 8-byte header too, so the body "img" gives a size of 11.
  const auto atom = [](const std::string& type, const std::string& body) {
    const size_t n = body.size() + 8;
    return std::string{char(n >> 24), char((n >> 16) & 0xFF), char((n >> 8) & 0xFF),
                       char(n & 0xFF)} +
           type + body;
  };
  struct Case {
    const char* what;
    std::string bytes;
    bool cover;
  };
  // "APIC" as text inside a title, and "covr" inside the mdat payload, must not count as a cover.
  // Only an APIC frame, or a covr atom nested in moov, udta and meta, counts.
  const Case cases[] = {
      {"ID3v2.3 with APIC", id3(3, frame("TIT2", "xx") + frame("APIC", "img")), true},
      {"ID3v2.3 without", id3(3, frame("TIT2", "APIC in a title")), false},
      {"no tag", "plain audio", false},
      {"MP4 with covr",
       atom("ftyp", "M4A ") + atom("moov", atom("udta", atom("meta", atom("covr", "img")))), true},
      {"MP4 without", atom("ftyp", "M4A ") + atom("moov", atom("trak", "")) + atom("mdat", "covr"),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case overwrites the same file.
    Write(work / L"file", c.bytes);
    EXPECT_EQ(libinsert::HasEmbeddedCover((work / L"file").wstring()), c.cover);
  }
  fs::remove_all(work);
}

}  // namespace
}  // namespace itunes_test
