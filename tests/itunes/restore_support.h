// Scenarios of libinsert.exe on a device with an iPod database: the device laid out by the
// database writer, the stand-in iTunes' library state read and written as its JSON file, and
// files with or without ID3 tags.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/itdb_make/itdb_writer.h"
#include "tools/itunes_standin/client/standin_registry.h"
#include "tools/itunes_standin/client/test_support.h"

namespace itunes_test {

using Json = nlohmann::json;
using NamedPlaylists = std::vector<std::pair<std::string, std::vector<std::string>>>;

// An mp3 body with an ID3v2 tag holding these texts (ISO-8859-1), or none when all are empty;
// `padding` makes files of different sizes.
std::string Mp3File(const std::string& title, const std::string& artist, const std::string& album,
                    size_t padding = 64);

// 2024-05-06 07:08:09 as the iPod's clock showed it.
itdb::MacTime MacTimeOf(int year, int month, int day, int hour, int minute, int second);

// A song on the device and in its database.
struct SongEntry {
  const char* file;  // below the root
  std::u16string title, artist, album;
  std::uint32_t track_number = 0;
  std::uint32_t length_ms = 0;
  std::uint64_t persistent_id = 0;
};

// The database's track of a file already on the device.
itdb::Track Song(std::uint32_t id, const SongEntry& song);

class RestoreTest : public ::testing::Test {
 protected:
  // The device folder (the root holds iPod_Control), the work folder with the stand-in's state,
  // log and library, and the tool's local application data.
  static constexpr char kDevice[] = "Q:\\restore_test";
  static constexpr char kWork[] = "R:\\restore_test";

  void SetUp() override;
  void TearDown() override;

  // Puts a file below the device's root ("iPod_Control\Music\F00\A.mp3").
  void AddDeviceFile(const std::string& below_root, const std::string& bytes);
  // Puts the files on the device (untagged unless given, each of its own size) and the database
  // listing them; the database as written.
  itdb::Database LayOut(const std::vector<SongEntry>& songs,
                        const std::vector<std::string>& contents = {},
                        const itdb::WriterOptions& options = {});
  size_t TrackCount() const { return State()["tracks"].size(); }
  // Writes the device's database (and Play Counts when given).
  void WriteDatabase(const itdb::Database& database, const itdb::WriterOptions& options = {},
                     const std::vector<itdb::PlayCount>& play_counts = {});

  // Runs libinsert.exe on the device file `below_root`, or with /playlists on the scan root.
  unsigned long ImportFile(const std::string& below_root, const std::wstring& copy = L"1");
  // Runs it on `below_root` and ends it from outside as soon as `end_it` holds; false when it
  // ended by itself first.
  bool ImportFileEndedWhen(const std::string& below_root, const std::function<bool()>& end_it);
  unsigned long RestorePlaylists();

  // The stand-in's library as saved in its state file; a test may write it before a run.
  Json State() const;
  void WriteState(const Json& state) const;
  // The library's tracks whose name is `name`.
  std::vector<Json> TracksNamed(const std::string& name) const;
  // The user playlists as (name, names of their tracks in order).
  NamedPlaylists UserPlaylists() const;

  // More environment for the tool's runs (the stand-in's and the tool's settings).
  void SetRunEnvironment(std::vector<std::pair<std::wstring, std::wstring>> more) {
    run_environment_ = std::move(more);
  }
  // The device's root, the tool's store (its local application data) and its log.
  static std::string DeviceRoot() { return kDevice; }
  static std::string StorePath(const std::string& rest) {
    return Path(kWork, "appdata\\Tunesafe\\" + rest);
  }

  // iTunes is not installed from now on.
  void UnregisterStandIn() { registration_.reset(); }

  static std::string Path(const char* base, const std::string& rest) {
    return std::string(base) + "\\" + rest;
  }

 private:
  ProcessResult Run(const std::string& arguments, const std::wstring& copy,
                    const std::function<bool()>& end_it);
  std::optional<StandInRegistration> registration_;
  std::vector<std::pair<std::wstring, std::wstring>> run_environment_;
};

}  // namespace itunes_test
