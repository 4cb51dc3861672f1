#include "libinsert/folder/folder_library.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <ctime>
#include <map>
#include <optional>
#include <unordered_map>

#include "core/core_texts.h"
#include "core/tool_exit_codes.h"
#include "itdb/track_values.h"
#include "libinsert/device_database.h"
#include "libinsert/device_path.h"
#include "libinsert/file_access.h"
#include "libinsert/folder/export_store.h"
#include "libinsert/folder/folder_export.h"
#include "libinsert/folder/folder_files.h"
#include "libinsert/folder/library_xml.h"
#include "libinsert/folder/m3u8_playlist.h"
#include "libinsert/ipod_playlists.h"
#include "libinsert/local_store.h"
#include "libinsert/record_key.h"
#include "libinsert/wide_text.h"
#include "platform/win32/wide_text.h"

namespace libinsert {
namespace {

using namespace tunesafe;

constexpr wchar_t kLibraryFile[] = L"iTunes Library.xml";
// The version the library file names: the iTunes whose file format it follows. Importers read
// the file by its keys; some check that the version is one of iTunes' own.
constexpr char kApplicationVersion[] = "12.13.9.1";

std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

// Seconds since 1601 in FILETIME ticks, and back.
constexpr std::int64_t kUnixEpochTicks = 116444736000000000LL;

// The iPod's wall-clock time (seconds since 1904, the local time it showed) in Unix seconds
// UTC, by the machine's time zone at that date.
std::int64_t UtcOfIpodTime(itdb::MacTime time) {
  const std::int64_t local_unix =
      static_cast<std::int64_t>(time) - static_cast<std::int64_t>(itdb::kUnixEpoch);
  const std::int64_t ticks = local_unix * 10000000LL + kUnixEpochTicks;
  FILETIME local_file;
  local_file.dwLowDateTime = static_cast<DWORD>(ticks);
  local_file.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  SYSTEMTIME local;
  SYSTEMTIME utc;
  FILETIME utc_file;
  if (!FileTimeToSystemTime(&local_file, &local) ||
      !TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) ||
      !SystemTimeToFileTime(&utc, &utc_file)) {
    return local_unix;
  }
  const std::int64_t utc_ticks = static_cast<std::int64_t>(
      static_cast<std::uint64_t>(utc_file.dwHighDateTime) << 32 | utc_file.dwLowDateTime);
  return (utc_ticks - kUnixEpochTicks) / 10000000LL;
}

// A stable id of the export root's library: from its folded path.
std::uint64_t LibraryIdOf(const std::wstring& root) {
  std::wstring folded = root;
  CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const wchar_t c : folded) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// The iPod's key as the per-file step gives it (folder_export.cpp): its database's id.
std::string IpodKeyOfDatabase(const itdb::Database& database) {
  return database.id != 0 ? IpodKeyOf(database.id) : "device";
}

// The library file without its first "Date" line (when the file was written): two files that
// are the same apart from it hold the same library.
std::string WithoutDate(const std::string& xml) {
  const size_t at = xml.find("\t<key>Date</key>");
  if (at == std::string::npos) return xml;
  const size_t end = xml.find('\n', at);
  return xml.substr(0, at) + (end == std::string::npos ? "" : xml.substr(end + 1));
}

class LibraryWriter {
 public:
  LibraryWriter(const std::wstring& root, const ExportStore& records)
      : root_(root), records_(records), all_(records.AllRecords()) {}

  // The iPod's values of now into each track it exported (the record read once, a track's file
  // written only when its values changed), and its playlists.
  bool Update(const itdb::Database& database) {
    const std::string ipod = IpodKeyOfDatabase(database);
    ExportRecord* found = nullptr;
    for (ExportRecord& one : all_) {
      if (one.ipod_key == ipod) found = &one;
    }
    if (!found) {
      all_.emplace_back();
      found = &all_.back();
      found->ipod_key = ipod;
    }
    ExportRecord& record = *found;
    record.ipod_name = U16(IdentityOf(database).name);
    std::unordered_map<std::string, ExportedTrack*> by_key;
    for (ExportedTrack& track : record.tracks) by_key.emplace(track.key, &track);
    for (const itdb::Track& track : database.tracks) {
      const auto entry = by_key.find(KeyOfIpodTrack(track));
      if (entry == by_key.end()) continue;
      ExportedTrack& exported = *entry->second;
      ExportRecord before;
      before.tracks.push_back(exported);
      exported.values = track;
      ExportRecord after;
      after.tracks.push_back(exported);
      if (SerializeExportRecord(before) != SerializeExportRecord(after) &&
          !records_.StoreTrack(ipod, exported)) {
        return false;
      }
    }
    record.playlists.clear();
    for (const IpodPlaylist& playlist : PlaylistsToRestore(database)) {
      ExportedPlaylist exported;
      exported.name = U16(playlist.name.empty() ? kUntitledPlaylist : playlist.name);
      exported.persistent_id = playlist.persistent_id;
      for (const itdb::Track* track : playlist.entries) {
        exported.track_keys.push_back(KeyOfIpodTrack(*track));
      }
      record.playlists.push_back(std::move(exported));
    }
    return records_.StorePlaylists(record);
  }

  // The library file and the playlists from every iPod's record of this root.
  int Write(int* files_written) {
    const std::vector<ExportRecord>& all = all_;
    const LibraryXml library =
        BuildLibraryXml(all, U16(root_), LibraryIdOf(root_), kApplicationVersion);
    const std::string xml = WriteLibraryXml(library, UtcOfIpodTime, std::time(nullptr));
    const std::wstring library_path = root_ + L"\\" + kLibraryFile;
    // A library that did not change keeps its file, and the date it was written.
    const std::optional<std::string> present = ReadWholeFile(Extended(library_path));
    if (!present || WithoutDate(*present) != WithoutDate(xml)) {
      if (const int code = Replace(library_path, xml, files_written)) return code;
    }
    const std::vector<PlaylistFile> playlists = BuildPlaylistFiles(all);
    if (!playlists.empty()) {
      const std::wstring folder = root_ + L"\\Playlists";
      if (const WriteFailure made = MakeFolderPath(folder); made != WriteFailure::kNone) {
        return ReportExportFailure(records_.Store(), root_, ExitCodeOf(made));
      }
    }
    for (const PlaylistFile& playlist : playlists) {
      const std::wstring path =
          root_ + L"\\" +
          std::wstring(playlist.relative_path.begin(), playlist.relative_path.end());
      if (const int code = Replace(path, playlist.bytes, files_written)) return code;
    }
    return kToolExitAdded;
  }

 private:
  int Replace(const std::wstring& path, const std::string& bytes, int* files_written) {
    bool written = false;
    const WriteFailure failure = ReplaceWhole(path, bytes, &written);
    if (failure != WriteFailure::kNone) {
      return ReportExportFailure(records_.Store(), root_, ExitCodeOf(failure));
    }
    if (written) ++*files_written;
    return kToolExitAdded;
  }

  const std::wstring& root_;
  const ExportStore& records_;
  std::vector<ExportRecord> all_;  // every iPod exported into the root
};

}  // namespace

LibraryExport ExportLibrary(const std::string& scan_root, const ExportSetting& setting) {
  LibraryExport result;
  const std::optional<DevicePath> device = SplitDevicePath(WideFromAnsi(scan_root));
  result.exit_code = kToolExitNoSuchFile;
  if (!device) return result;
  const DWORD attributes = GetFileAttributesW((device->root + L"\\iPod_Control").c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return result;
  }
  const LocalStore store = LocalStore::OfUser();
  result.exit_code = kToolExitRecordNotWritten;
  if (!store.Usable()) return result;
  result.exit_code = kToolExitAdded;
  result.root = ExportRootOf(setting);
  if (result.root.empty()) {
    result.exit_code = ReportExportFailure(store, L"Music", kToolExitExportNotWritable);
    return result;
  }
  if (const WriteFailure made = MakeFolderPath(result.root); made != WriteFailure::kNone) {
    result.exit_code = ReportExportFailure(store, result.root, ExitCodeOf(made));
    return result;
  }
  const ExportStore records(store, result.root);
  LibraryWriter writer(result.root, records);
  itdb::Database database;
  // A device without a database adds no history and no playlist; the library file still lists
  // what was exported.
  if (ReadDeviceDatabase(device->root, store, &database) && !writer.Update(database)) {
    result.exit_code = kToolExitRecordNotWritten;
    return result;
  }
  result.exit_code = writer.Write(&result.files_written);
  return result;
}

void TellWhereTheLibraryWent(const std::wstring& root) {
  const std::wstring text = tunesafe::WideFrom(932, kMessageExportedBefore) + L"\n\n" + root +
                            L"\n\n" + tunesafe::WideFrom(932, kMessageExportedAfter) + L"\n\n" +
                            tunesafe::WideFrom(932, kMessageExportedQuestion);
  const std::wstring title = tunesafe::WideFrom(932, kApplicationTitle);
  // Tunesafe.exe starts the tool hidden: the box is its own top-level window, brought to the
  // front, so that it shows all the same.
  const int answer = MessageBoxW(nullptr, text.c_str(), title.c_str(),
                                 MB_YESNO | MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST);
  if (answer == IDYES) {
    ShellExecuteW(nullptr, L"explore", root.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
}

}  // namespace libinsert
