#include "libinsert/folder/folder_export.h"

#include <windows.h>

#include <ctime>
#include <optional>

#include "core/tool_exit_codes.h"
#include "itdb/database_layout.h"
#include "libinsert/described_file.h"
#include "libinsert/device_path.h"
#include "libinsert/file_access.h"
#include "libinsert/folder/album_cover.h"
#include "libinsert/folder/export_store.h"
#include "libinsert/folder/folder_files.h"
#include "libinsert/folder/media_layout.h"
#include "libinsert/local_store.h"
#include "libinsert/wide_text.h"
#include "platform/win32/handle.h"

namespace libinsert {
namespace {

using namespace tunesafe;

std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

std::wstring ExtensionOf(const std::wstring& name) {
  const size_t dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? std::wstring() : name.substr(dot + 1);
}

// The iPod's key in the export record: its database's 64-bit id, read from the database's
// header (plain in iTunesCDB too) without reading the rest.
std::string IpodKeyOfDevice(const DescribedFile& file) {
  if (!file.device) return "none";
  const std::wstring folder = file.device->root + L"\\iPod_Control\\iTunes\\";
  for (const wchar_t* name : {L"iTunesCDB", L"iTunesDB"}) {
    const FileHandle database(CreateFileW((folder + name).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!database.IsValid()) continue;
    std::uint8_t header[64] = {};
    DWORD read = 0;
    if (!ReadFile(database.Get(), header, sizeof header, &read, nullptr) || read < 32 ||
        std::string(reinterpret_cast<const char*>(header), 4) != "mhbd") {
      break;
    }
    const std::uint64_t id = itdb::Get(header, itdb::mhbd::kId);
    if (id != 0) return IpodKeyOf(id);
    break;
  }
  return "device";
}

bool SameBytes(const std::wstring& a, const std::wstring& b) {
  const FileHandle first(CreateFileW(Extended(a).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  const FileHandle second(CreateFileW(Extended(b).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!first.IsValid() || !second.IsValid()) return false;
  std::string one(1 << 16, '\0');
  std::string two(1 << 16, '\0');
  for (;;) {
    DWORD read_one = 0;
    DWORD read_two = 0;
    if (!ReadFile(first.Get(), one.data(), static_cast<DWORD>(one.size()), &read_one, nullptr) ||
        !ReadFile(second.Get(), two.data(), static_cast<DWORD>(two.size()), &read_two, nullptr) ||
        read_one != read_two) {
      return false;
    }
    if (read_one == 0) return true;
    if (one.compare(0, read_one, two, 0, read_two) != 0) return false;
  }
}

std::optional<unsigned long long> SizeOf(const std::wstring& path) {
  const std::optional<FileStamp> stamp = StampOf(Extended(path));
  if (!stamp) return std::nullopt;
  return stamp->size;
}

std::int64_t NowUtc() { return static_cast<std::int64_t>(std::time(nullptr)); }

class Exporter {
 public:
  Exporter(const DescribedFile& file, const std::wstring& root, const ExportStore& records)
      : file_(file), root_(root), records_(records), ipod_(IpodKeyOfDevice(file)) {}

  int Run() {
    if (std::optional<ExportedTrack> entry = records_.FindTrack(ipod_, file_.key())) {
      return Again(std::move(*entry));
    }
    ExportedTrack track;
    track.key = file_.key();
    track.size = file_.size;
    track.exported_utc = NowUtc();
    track.values = Values();
    return CopyNew(std::move(track));
  }

 private:
  std::wstring Full(const std::u16string& relative) const {
    return root_ + L"\\" + std::wstring(relative.begin(), relative.end());
  }

  // What the record keeps of the track: the database's values, history applied; for a file
  // the database does not list, its own name (as iTunes names a file without tags).
  itdb::Track Values() const {
    if (file_.ipod) return *file_.ipod;
    itdb::Track track;
    track.size = static_cast<std::uint32_t>(file_.size);
    track.title = U16(file_.base_name);
    return track;
  }

  // The message names the export root, the folder the user knows, whichever folder in it
  // refused.
  int Fail(WriteFailure failure) const {
    return ReportExportFailure(records_.Store(), root_, ExitCodeOf(failure));
  }

  // A track exported before: its copy is where the record says, or was moved, or is gone.
  int Again(ExportedTrack entry) {
    const std::wstring copy = Full(entry.relative_path);
    if (entry.copying) {
      // The tool ended during the copy: what it left under the temporary name goes; a copy
      // whose rename went through before the record was told is this track's.
      DeleteFileW(Extended(PartialNameOf(copy)).c_str());
      const std::optional<unsigned long long> size = SizeOf(copy);
      if (size && *size == file_.size && SameBytes(copy, file_.path)) {
        return Keep(std::move(entry));  // stored: the record said "copying"
      }
      return CopyTo(std::move(entry));
    }
    const std::optional<unsigned long long> size = SizeOf(copy);
    if (size && *size == entry.size) return Keep(std::move(entry));
    if (const std::optional<std::u16string> moved = FindMoved(entry)) {
      records_.ReleasePath(entry.relative_path, entry.key);
      entry.relative_path = *moved;
      records_.ClaimPath(entry.relative_path, entry.key);
      return Keep(std::move(entry));
    }
    // Deleted: copied again, to its own name while that is free.
    return CopyTo(std::move(entry));
  }

  // The copy stays; the record takes the database's values of now (a later backup's plays).
  int Keep(ExportedTrack entry) const {
    const itdb::Track values = Values();
    ExportRecord before;
    before.tracks.push_back(entry);
    entry.values = values;
    ExportRecord after;
    after.tracks.push_back(entry);
    // A record that said "copying" is stored in any case.
    if (!entry.copying && SerializeExportRecord(before) == SerializeExportRecord(after)) {
      return kToolExitAdded;
    }
    entry.copying = false;
    return records_.StoreTrack(ipod_, entry) ? kToolExitAdded : kToolExitRecordNotWritten;
  }

  // The copy of `entry` moved or renamed within the root: a file of its size, outside the
  // playlists, of the iPod file's bytes, whose name no other track holds.
  std::optional<std::u16string> FindMoved(const ExportedTrack& entry) const {
    std::optional<std::u16string> found;
    Walk(L"", entry, &found);
    return found;
  }

  void Walk(const std::wstring& below, const ExportedTrack& entry,
            std::optional<std::u16string>* found) const {
    WIN32_FIND_DATAW data;
    const std::wstring folder = below.empty() ? root_ : root_ + L"\\" + below;
    const tunesafe::UniqueFindHandle find(
        FindFirstFileW((Extended(folder) + L"\\*").c_str(), &data));
    if (!find) return;
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring relative = below.empty() ? name : below + L"\\" + name;
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
            !(below.empty() && FoldAscii(name) == L"playlists")) {
          Walk(relative, entry, found);
        }
        continue;
      }
      const unsigned long long size =
          (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      if (size != entry.size) continue;
      const std::string holder = records_.PathHolder(U16(relative));
      if (!holder.empty() && holder != entry.key) continue;
      if (SameBytes(root_ + L"\\" + relative, file_.path)) *found = U16(relative);
    } while (!*found && FindNextFileW(find.Get(), &data));
  }

  int CopyNew(ExportedTrack track) {
    track.relative_path =
        ExportPathOf(track.values, U16(ExtensionOf(file_.name)), U16(file_.base_name));
    return CopyTo(std::move(track));
  }

  // Copies the file to the track's name, or the first numbered one that is free: a name no
  // other track holds and no file has (a file of the iPod file's bytes there is taken as the
  // copy).
  int CopyTo(ExportedTrack track) {
    const std::u16string wanted = track.relative_path;
    for (int n = 0;; ++n) {
      const std::u16string candidate = n == 0 ? wanted : NumberedPath(wanted, n);
      const std::string holder = records_.PathHolder(candidate);
      if (!holder.empty() && holder != track.key) continue;
      const std::wstring target = Full(candidate);
      const std::wstring folder = target.substr(0, target.find_last_of(L'\\'));
      if (const WriteFailure made = MakeFolderPath(folder); made != WriteFailure::kNone) {
        return Fail(made);
      }
      const std::optional<unsigned long long> present = SizeOf(target);
      if (present) {
        if (*present != file_.size || !SameBytes(target, file_.path)) continue;
        // The same bytes already there: this track's copy, recorded anew.
        if (!records_.ClaimPath(candidate, track.key)) continue;
        track.relative_path = candidate;
        track.copying = false;
        if (!records_.StoreTrack(ipod_, track)) return kToolExitRecordNotWritten;
        return Covered(track);
      }
      if (holder.empty() && !records_.TakeFreePath(candidate, track.key)) {
        return kToolExitRecordNotWritten;
      }
      if (candidate != track.relative_path) records_.ReleasePath(track.relative_path, track.key);
      track.relative_path = candidate;
      track.size = file_.size;
      // Said first, so that a tool ended mid-copy leaves a record that the next try reads.
      track.copying = true;
      if (!records_.StoreTrack(ipod_, track)) return kToolExitRecordNotWritten;
      const WriteFailure copied = CopyVerified(file_.extended_path, target, file_.size);
      if (copied == WriteFailure::kTargetTaken) continue;  // a file came meanwhile
      if (copied != WriteFailure::kNone) {
        if (copied == WriteFailure::kSourceFailed) return kToolExitImportFailed;
        return Fail(copied);
      }
      track.copying = false;
      if (!records_.StoreTrack(ipod_, track)) return kToolExitRecordNotWritten;
      return Covered(track);
    }
  }

  // The album's Folder.jpg from the iPod's cover, for a file without a cover of its own.
  int Covered(const ExportedTrack& track) const {
    if (file_.ipod && file_.device) {
      const std::wstring copy = Full(track.relative_path);
      WriteAlbumCover(file_.device->root, *file_.ipod, file_.extended_path,
                      copy.substr(0, copy.find_last_of(L'\\')), records_.Store());
    }
    return kToolExitAdded;
  }

  const DescribedFile& file_;
  const std::wstring& root_;
  const ExportStore& records_;
  const std::string ipod_;
};

}  // namespace

int ReportExportFailure(const LocalStore& store, const std::wstring& folder, int exit_code) {
  if (exit_code == kToolExitExportNotWritable || exit_code == kToolExitExportDiskFull ||
      exit_code == kToolExitExportNameRefused) {
    store.Write(WideFromUtf8(kExportFailureFile), Utf8(folder) + "\r\n");
    store.Log(L"folder export: cannot write " + folder + L" (exit " + std::to_wstring(exit_code) +
              L")");
  }
  return exit_code;
}

int ExportFile(const std::string& path, const ExportSetting& setting) {
  std::optional<FileInHand> in_hand = FileInHandOf(path);
  if (!in_hand) return kToolExitNoSuchFile;
  // Without its record the tool cannot tell a file it exported from a new one.
  const LocalStore store = LocalStore::OfUser();
  if (!store.Usable()) return kToolExitRecordNotWritten;
  // The root is made with the track's own folder.
  const std::wstring root = ExportRootOf(setting);
  if (root.empty()) return ReportExportFailure(store, L"Music", kToolExitExportNotWritable);
  const DescribedFile file = Describe(std::move(*in_hand), store);
  const ExportStore records(store, root);
  return Exporter(file, root, records).Run();
}

}  // namespace libinsert
