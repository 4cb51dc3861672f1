/*
 * Keeps the folder target's export records as small files in the tool's store, below "export\<hash
 * of the folded export root>": for each iPod a folder named by the hash of its key, holding one
 * record file per track below tracks\<two-character shard>\, a playlists.json and a snapshot.json,
 * beside a paths folder holding one claim per copy's relative path. FindTrack and StoreTrack read
 * and write one track's file; ClaimPath and ReleasePath keep two tracks from holding one path;
 * AllRecords rebuilds every iPod's whole record from its playlists file and its track files,
 * reading through the snapshot only the files written since. A damaged record file is moved aside
 * as ".damaged", logged, and read as missing.
 */
#include "libinsert/folder/export_store.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

#include "libinsert/file_access.h"
#include "libinsert/wide_text.h"
#include "platform/win32/handle.h"

namespace libinsert {
namespace {

// The same FNV-1a as the export record's, over raw bytes, so a given name hashes to the same file
// name on every run.
std::uint64_t Fnv(const void* data, size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (size_t i = 0; i < size; ++i) {
    hash ^= static_cast<const unsigned char*>(data)[i];
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::wstring HashName(std::uint64_t hash) { return WideFromUtf8(Hex16(hash)); }

// Letters folded as Windows folds names (the whole of Unicode, not ASCII alone).
std::u16string FoldedName(const std::u16string& text) {
  // On Windows wchar_t is 16-bit, so the copy is unit for unit; CharUpperBuffW upper-cases in
  // place, so "d:\music" and "D:\MUSIC" fold alike.
  std::wstring wide(text.begin(), text.end());
  if (!wide.empty()) {
    CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  }
  return std::u16string(wide.begin(), wide.end());
}

struct FileEntry {
  std::wstring name;
  std::uint64_t write_time = 0;  // FILETIME ticks
};

// The files (not folders) in `folder`, with their last write times as the listing gives them.
std::vector<FileEntry> FilesIn(const std::wstring& folder) {
  std::vector<FileEntry> files;
  WIN32_FIND_DATAW found;
  // The handle closes the search when it goes out of scope; a folder that cannot be listed gives
  // an empty list.
  const tunesafe::UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!find) return files;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      // The two 32-bit halves of the FILETIME joined into one comparable count: high shifted left
      // 32, OR low.
      files.push_back(
          {found.cFileName, static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32 |
                                found.ftLastWriteTime.dwLowDateTime});
    }
  } while (FindNextFileW(find.Get(), &found));
  return files;
}

// The snapshot of an iPod's track files: "<newest write time> <file count>\n", then the record
// of every track they held.
struct Snapshot {
  std::uint64_t newest = 0;
  std::size_t files = 0;
  ExportRecord record;
};

// A snapshot whose header or record does not parse is nullopt and is simply not used; unlike a
// record file it is not moved aside.
std::optional<Snapshot> ParseSnapshot(const std::string& bytes) {
  const size_t end = bytes.find('\n');
  if (end == std::string::npos) return std::nullopt;
  Snapshot snapshot;
  unsigned long long newest = 0;
  unsigned long long files = 0;
  if (std::sscanf(bytes.substr(0, end).c_str(), "%llu %llu", &newest, &files) != 2) {
    return std::nullopt;
  }
  std::string error;
  if (!ParseExportRecord(std::string_view(bytes).substr(end + 1), &snapshot.record, &error)) {
    return std::nullopt;
  }
  snapshot.newest = newest;
  snapshot.files = files;
  return snapshot;
}

std::vector<std::wstring> FoldersIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const tunesafe::UniqueFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!find) return names;
  do {
    const std::wstring name = found.cFileName;
    // Skips the "." and ".." entries the listing returns.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L"..") {
      names.push_back(name);
    }
  } while (FindNextFileW(find.Get(), &found));
  return names;
}

// A case-sensitive suffix test.
bool EndsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

ExportStore::ExportStore(const LocalStore& store, const std::wstring& export_root) : store_(store) {
  std::u16string root(export_root.begin(), export_root.end());
  root = FoldedName(root);
  // The root is folded before hashing, so the same root written with other letter cases shares one
  // set of records.
  folder_ = L"export\\" + HashName(Fnv(root.data(), root.size() * sizeof(char16_t)));
}

std::wstring ExportStore::IpodFolder(const std::string& ipod_key) const {
  return folder_ + L"\\" + HashName(Fnv(ipod_key.data(), ipod_key.size()));
}

std::wstring ExportStore::TrackName(const std::string& ipod_key, const std::string& key) const {
  const std::wstring hash = HashName(Fnv(key.data(), key.size()));
  // Sharded by the first two characters of the hash name, so no one folder holds every track of a
  // large iPod.
  return IpodFolder(ipod_key) + L"\\tracks\\" + hash.substr(0, 2) + L"\\" + hash + L".json";
}

std::wstring ExportStore::PathName(const std::u16string& relative_path) const {
  // Folded as Windows folds names, so "Music\A.mp3" and "music\a.mp3", which are one file on disk,
  // have one claim.
  const std::u16string folded = FoldedName(relative_path);
  const std::wstring hash = HashName(Fnv(folded.data(), folded.size() * sizeof(char16_t)));
  return folder_ + L"\\paths\\" + hash.substr(0, 2) + L"\\" + hash;
}

// A missing file gives nullopt; a damaged one is moved aside (replacing an earlier ".damaged"
// file), logged, and also gives nullopt, so the caller begins anew.
std::optional<ExportRecord> ExportStore::ReadRecord(const std::wstring& name) const {
  const std::optional<std::string> bytes = store_.Read(name);
  if (!bytes) return std::nullopt;
  ExportRecord record;
  std::string error;
  if (ParseExportRecord(*bytes, &record, &error)) return record;
  const std::wstring path = store_.PathOf(name);
  const std::wstring aside = path + L".damaged";
  MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING);
  store_.Log(path + L": damaged export record kept aside as " + aside + L" (" +
             WideFromUtf8(error) + L")");
  return std::nullopt;
}

std::optional<ExportedTrack> ExportStore::FindTrack(const std::string& ipod_key,
                                                    const std::string& key) const {
  const std::optional<ExportRecord> record = ReadRecord(TrackName(ipod_key, key));
  if (!record) return std::nullopt;
  // Find checks the key, so a file holding another key whose hash gives the same name reads as no
  // track.
  const ExportedTrack* track = record->Find(key);
  if (!track) return std::nullopt;
  return *track;
}

// Replaces the track's file with a one-track record carrying only the iPod key; name and playlists
// are left empty.
bool ExportStore::StoreTrack(const std::string& ipod_key, const ExportedTrack& track) const {
  ExportRecord record;
  record.ipod_key = ipod_key;
  record.tracks.push_back(track);
  return store_.Write(TrackName(ipod_key, track.key), SerializeExportRecord(record));
}

// The key holding the path, or "" when there is no claim or its first line is empty; with no
// newline the whole text is the key.
std::string ExportStore::PathHolder(const std::u16string& relative_path) const {
  const std::optional<std::string> bytes = store_.Read(PathName(relative_path));
  if (!bytes) return {};
  // "<key>\n<the name as it was taken>"
  const size_t end = bytes->find('\n');
  return bytes->substr(0, end);
}

// True when `key` already holds the path or takes it now; false when another key holds it or the
// claim cannot be written.
bool ExportStore::ClaimPath(const std::u16string& relative_path, const std::string& key) const {
  const std::string holder = PathHolder(relative_path);
  if (!holder.empty()) return holder == key;
  return TakeFreePath(relative_path, key);
}

bool ExportStore::TakeFreePath(const std::u16string& relative_path, const std::string& key) const {
  // A name no track holds has no file: it is made new, whole in one write (a claim is far
  // smaller than a disk's block). A claim cut short reads as "" and is taken again.
  const std::wstring path = store_.PathOf(PathName(relative_path));
  const std::string text =
      key + "\n" + Utf8(std::wstring(relative_path.begin(), relative_path.end()));
  // The first open fails when the shard folder does not exist yet; the folders are then made and
  // the open tried once more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // CREATE_ALWAYS replaces an empty or cut-short claim; sharing 0 keeps others out during the
    // write.
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsValid()) {
      DWORD written = 0;
      // True only when every byte of the claim was written.
      return WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written,
                       nullptr) &&
             written == text.size();
    }
    if (attempt == 0 && !MakeFolders(path.substr(0, path.find_last_of(L'\\')))) return false;
  }
  return false;
}

void ExportStore::ReleasePath(const std::u16string& relative_path, const std::string& key) const {
  // Only the holder removes a claim, so one track can never free a path another holds.
  if (PathHolder(relative_path) == key) store_.Remove(PathName(relative_path));
}

std::vector<ExportRecord> ExportStore::AllRecords() const {
  std::vector<ExportRecord> records;
  const std::wstring root = store_.PathOf(folder_);
  // Each folder but "paths" is one iPod's; its key comes from playlists.json, else from the
  // snapshot or the first track file read.
  for (const std::wstring& ipod : FoldersIn(root)) {
    if (ipod == L"paths") continue;
    ExportRecord merged;
    const std::wstring ipod_folder = folder_ + L"\\" + ipod;
    if (std::optional<ExportRecord> playlists = ReadRecord(ipod_folder + L"\\playlists.json")) {
      merged.ipod_key = playlists->ipod_key;
      merged.ipod_name = playlists->ipod_name;
      merged.playlists = std::move(playlists->playlists);
    }
    ReadTracks(ipod_folder, &merged);
    // An iPod with neither tracks nor playlists left is not returned.
    if (!merged.tracks.empty() || !merged.playlists.empty()) records.push_back(std::move(merged));
  }
  return records;
}

// The track files are the record; the snapshot beside them holds what they held when it was
// made, so that a root of 40,000 tracks is not 40,000 files opened at every playlists step: only
// the files written since (a later write time than the snapshot's newest) are read. A snapshot
// whose count of older files is not the listing's (a file written with a clock set back, or
// kept aside) is not used.
void ExportStore::ReadTracks(const std::wstring& ipod_folder, ExportRecord* merged) const {
  const std::wstring tracks = ipod_folder + L"\\tracks";
  const std::wstring snapshot_name = ipod_folder + L"\\snapshot.json";
  std::vector<std::pair<std::wstring, FileEntry>> files;
  for (const std::wstring& shard : FoldersIn(store_.PathOf(tracks))) {
    for (FileEntry& file : FilesIn(store_.PathOf(tracks + L"\\" + shard))) {
      if (EndsWith(file.name, L".json")) files.emplace_back(shard, std::move(file));
    }
  }
  std::optional<Snapshot> snapshot;
  if (const std::optional<std::string> bytes = store_.Read(snapshot_name)) {
    snapshot = ParseSnapshot(*bytes);
  }
  if (snapshot) {
    // Counts the files no newer than the snapshot: if it recorded 120 and the listing now has 121
    // such files, the snapshot is dropped and every file is read.
    const auto older = std::count_if(files.begin(), files.end(), [&](const auto& file) {
      return file.second.write_time <= snapshot->newest;
    });
    if (static_cast<std::size_t>(older) != snapshot->files) snapshot.reset();
  }
  Snapshot next;
  if (snapshot) {
    if (merged->ipod_key.empty()) merged->ipod_key = snapshot->record.ipod_key;
    // The snapshot's tracks are the start; files read below are laid over them.
    next.record.tracks = std::move(snapshot->record.tracks);
  }
  std::unordered_map<std::string, size_t> by_key;
  for (size_t i = 0; i < next.record.tracks.size(); ++i) by_key[next.record.tracks[i].key] = i;
  size_t read = 0;
  for (const auto& [shard, file] : files) {
    // The newest time is taken over every file, read or not, so the next snapshot covers them all.
    next.newest = std::max(next.newest, file.write_time);
    if (snapshot && file.write_time <= snapshot->newest) continue;
    std::optional<ExportRecord> one = ReadRecord(tracks + L"\\" + shard + L"\\" + file.name);
    ++read;
    if (!one) continue;
    if (merged->ipod_key.empty()) merged->ipod_key = one->ipod_key;
    for (ExportedTrack& track : one->tracks) {
      // A track file read now replaces the snapshot's entry of the same key, or is added at the
      // end.
      const auto [at, added] = by_key.emplace(track.key, next.record.tracks.size());
      if (added) {
        next.record.tracks.push_back(std::move(track));
      } else {
        next.record.tracks[at->second] = std::move(track);
      }
    }
  }
  // Every track file is counted, for the next run's check against its listing.
  next.files = files.size();
  next.record.ipod_key = merged->ipod_key;
  // The snapshot is rewritten only when some file was read, so a step with nothing new writes
  // nothing.
  if (read > 0) {
    // A snapshot that cannot be written only makes the next step slower.
    store_.Write(snapshot_name, std::to_string(next.newest) + " " + std::to_string(next.files) +
                                    "\n" + SerializeExportRecord(next.record));
  }
  merged->tracks = std::move(next.record.tracks);
}

// Writes only the iPod's key, name and playlists; its tracks live in their own files.
bool ExportStore::StorePlaylists(const ExportRecord& record) const {
  ExportRecord playlists;
  playlists.ipod_key = record.ipod_key;
  playlists.ipod_name = record.ipod_name;
  playlists.playlists = record.playlists;
  return store_.Write(IpodFolder(record.ipod_key) + L"\\playlists.json",
                      SerializeExportRecord(playlists));
}

}  // namespace libinsert
