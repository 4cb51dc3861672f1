// The tool imports only into an iTunes that gives persistent ids: 7.7 and later. An older one
// gets nothing: neither a file nor a playlist, and the tool says why by its exit code.
#include "libinsert/itunes/itunes_version.h"

#include <gtest/gtest.h>

#include "core/tool_exit_codes.h"
#include "tests/itunes/restore_support.h"

namespace itunes_test {
namespace {

TEST(ITunesVersionTest, PersistentIdsFromSevenPointSevenOn) {
  struct Case {
    const wchar_t* version;
    bool gives;
  };
  const Case cases[] = {
      {L"12.9.5.5", true},  {L"7.7", true},    {L"7.7.1.2", true},  {L"7.10.0.1", true},
      {L"10", true},        {L"8.0", true},    {L"7.6.2.9", false}, {L"7", false},
      {L"6.0.5.20", false}, {L"4.9", false},   {L"", false},        {L"iTunes", false},
      {L"7.x", false},      {L"v12.1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(libinsert::GivesPersistentIds(c.version), c.gives) << c.version;
  }
}

class ITunesVersionRunTest : public RestoreTest {};

TEST_F(ITunesVersionRunTest, AnITunesOlderThanSevenPointSevenGetsNothing) {
  const char kFile[] = "iPod_Control\\Music\\F00\\OLD1.mp3";
  itdb::Database database = LayOut({{kFile, u"Old", u"", u"", 0, 0, 0x71}});
  database.playlists = {itdb::Playlist{u"iPod", true, false, false, {1}},
                        itdb::Playlist{u"Mine", false, false, false, {1}}};
  WriteDatabase(database);
  SetRunEnvironment({{L"ITUNES_STANDIN_VERSION", L"7.6.2.9"}});

  EXPECT_EQ(ImportFile(kFile), tunesafe::kToolExitITunesTooOld);
  EXPECT_EQ(RestorePlaylists(), tunesafe::kToolExitITunesTooOld);
  EXPECT_EQ(TrackCount(), 0u);
  EXPECT_TRUE(State()["playlists"].empty());

  SetRunEnvironment({{L"ITUNES_STANDIN_VERSION", L"7.7.0.43"}});
  EXPECT_EQ(ImportFile(kFile), tunesafe::kToolExitAdded);
  EXPECT_EQ(TrackCount(), 1u);
}

}  // namespace
}  // namespace itunes_test
