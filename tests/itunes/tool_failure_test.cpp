// libinsert.exe reports every outcome as itself: a hostile cover costs neither time nor memory
// and is left out with a line in the log, and the tool's own failure (here an allocation that
// fails, as on a machine out of memory) ends it with kToolExitToolFailed, never with the C
// runtime's 3 that once read as "iTunes could not be reached". A cover goes over as a JPEG, and
// none is left in the temporary folder, even by a tool ended in the middle of handing it over.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/tool_exit_codes.h"
#include "platform/win32/handle.h"
#include "tests/itunes/restore_support.h"
#include "tools/itdb_make/artwork_writer.h"

namespace itunes_test {
namespace {

using tunesafe::kToolExitAdded;
using tunesafe::kToolExitToolFailed;

const char kFileA[] = "iPod_Control\\Music\\F00\\AAAA.mp3";

class ToolFailureTest : public RestoreTest {
 protected:
  // One song whose cover is the device's 320x320 picture; `stated_size` replaces the size the
  // ArtworkDB gives the picture (0: the true one).
  void LayOutWithCover(std::uint32_t stated_size) {
    const std::string bytes = Mp3File("", "", "", 64);
    AddDeviceFile(kFileA, bytes);
    itdb::Database database;
    itdb::Track song = Song(1, {kFileA, u"Covered", u"Band", u"Album", 1, 0, 0xC0C0});
    song.size = static_cast<std::uint32_t>(bytes.size());
    song.artwork_id = 100;
    database.tracks = {song};
    WriteDatabase(database);

    itdb::ArtworkEntry cover;
    cover.id = 100;
    cover.song_id = 0xC0C0;
    cover.picture = itdb::SolidPicture(320, 320, 0xF8, 0, 0);
    cover.formats = {{1060, 320, 320, 0, 0}};
    std::string artwork_db;
    std::map<std::string, std::string> ithmb;
    itdb::WriteArtwork({cover}, &artwork_db, &ithmb);
    if (stated_size != 0) {
      const size_t name = artwork_db.find("mhni");
      ASSERT_NE(name, std::string::npos);
      for (int i = 0; i < 4; ++i)
        artwork_db[name + 24 + i] = static_cast<char>(stated_size >> (8 * i));
    }
    ASSERT_LT(artwork_db.size(), 2048u);  // a small file, as the one that cost 4 GB did
    AddDeviceFile("iPod_Control\\Artwork\\ArtworkDB", artwork_db);
    for (const auto& [file, bytes] : ithmb) AddDeviceFile("iPod_Control\\Artwork\\" + file, bytes);
  }

  // The covers in the tools' temporary folder (%TEMP%\\Tunesafe), as the tools of this prefix
  // see it.
  static std::vector<std::wstring> TemporaryCovers() {
    wchar_t base[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    std::vector<std::wstring> covers;
    WIN32_FIND_DATAW found;
    const tunesafe::UniqueFindHandle search(
        FindFirstFileW((std::wstring(base, length) + L"Tunesafe\\cover-*").c_str(), &found));
    if (!search.IsValid()) return covers;
    do {
      covers.emplace_back(found.cFileName);
    } while (FindNextFileW(search.Get(), &found));
    return covers;
  }

  Json OnlyTrack() const {
    const Json state = State();
    EXPECT_EQ(state["tracks"].size(), 1u) << state.dump(1);
    return state["tracks"].at(0);
  }
};

// The ArtworkDB states a picture of 4 GB in an ithmb file of 200 KB: the tool checks the place
// and size against the file before it allocates anything, imports the file without the cover
// and logs it. An allocation the size of the stated picture would fail here, as it did on a
// user's machine (the limit stands in for the memory that machine lacked).
TEST_F(ToolFailureTest, AHostileCoverIsLeftOutAndLogged) {
  SetRunEnvironment({{L"LIBINSERT_LARGEST_ALLOCATION", L"67108864"}});
  LayOutWithCover(0xFFFFFFF0u);

  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  const Json track = OnlyTrack();
  EXPECT_EQ(track["artist"], "Band");
  EXPECT_TRUE(!track.contains("artwork") || track["artwork"].empty()) << track.dump();
  const std::string log = ReadFileBytes(WideFromUtf8(StorePath("libinsert.log")));
  EXPECT_NE(log.find("F1060_1.ithmb: the cover at 0, 4294967280 bytes of 320x320"),
            std::string::npos)
      << log;
}

// An allocation that fails inside the tool's conversation with iTunes (here decoding the cover,
// on the thread that talks to iTunes) ends the tool as its own failure. The file's track is
// recorded before its steps: the next hand-over completes it, adding nothing twice.
TEST_F(ToolFailureTest, AnAllocationFailureEndsTheToolAsItsOwnFailure) {
  LayOutWithCover(0);
  SetRunEnvironment({{L"LIBINSERT_LARGEST_ALLOCATION", L"250000"}});
  EXPECT_EQ(ImportFile(kFileA), kToolExitToolFailed);

  SetRunEnvironment({});
  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  const Json track = OnlyTrack();
  EXPECT_EQ(track["artwork"], Json::parse(R"([{"width":320,"height":320,"format":"jpeg"}])"))
      << track.dump();
}

// A cover goes over as a JPEG made by Windows' encoder, written to the temporary folder for
// AddArtworkFromFile and removed. A tool ended from outside while iTunes is stuck in
// AddArtworkFromFile with the file open leaves it behind; the next tool removes it once iTunes
// has let go, and completes the track.
TEST_F(ToolFailureTest, ACoverGoesOverAsAJpegAndNoneOutlivesAToolEndedMidCover) {
  LayOutWithCover(0);
  EXPECT_EQ(TemporaryCovers(), std::vector<std::wstring>());
  SetRunEnvironment({{L"ITUNES_STANDIN_FAIL", L"hangartwork"}});
  const std::wstring standin_log = WideFromUtf8(Path(kWork, "standin.log"));

  ASSERT_TRUE(ImportFileEndedWhen(kFileA, [&] {
    const std::vector<std::string> log = ReadLines(standin_log);
    return std::find(log.begin(), log.end(), "hang\tAddArtworkFromFile") != log.end();
  }));
  const std::vector<std::wstring> left = TemporaryCovers();
  ASSERT_EQ(left.size(), 1u);  // iTunes still holds it
  EXPECT_EQ(left[0].substr(left[0].size() - 4), L".jpg");

  // iTunes is gone (each run ends the server before it) and the next tool starts.
  SetRunEnvironment({});
  EXPECT_EQ(ImportFile(kFileA), kToolExitAdded);
  EXPECT_EQ(TemporaryCovers(), std::vector<std::wstring>());
  EXPECT_EQ(OnlyTrack()["artwork"], Json::parse(R"([{"width":320,"height":320,"format":"jpeg"}])"));
}

}  // namespace
}  // namespace itunes_test
