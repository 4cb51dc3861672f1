#include "core/media_scanner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ansi_text.h"
#include "core/folder_walk.h"

namespace tunesafe {

namespace {

struct Pattern {
  const char* extension;
  CounterKind kind;
};

// The music patterns, then the movie patterns: the order of the rows in the table.
constexpr std::array<Pattern, 12> kPatterns = {{
    {"mp3", CounterKind::kMusic},
    {"m4a", CounterKind::kMusic},
    {"aac", CounterKind::kMusic},
    {"wav", CounterKind::kMusic},
    {"aif", CounterKind::kMusic},
    {"aiff", CounterKind::kMusic},
    {"m4p", CounterKind::kMusic},
    {"m4b", CounterKind::kMusic},
    {"m4v", CounterKind::kMovie},
    {"mp4", CounterKind::kMovie},
    {"mpg", CounterKind::kMovie},
    {"mov", CounterKind::kMovie},
}};

struct ScanScope {
  bool music = false;
  bool movies = false;

  bool Includes(CounterKind kind) const { return kind == CounterKind::kMusic ? music : movies; }
};

ScanScope ReadScope(const MainFields& fields) {
  ScanScope scope;
  scope.music =
      fields.ScopeChecked(Scope::kMusicAndMovies) || fields.ScopeChecked(Scope::kMusicOnly);
  scope.movies =
      fields.ScopeChecked(Scope::kMusicAndMovies) || fields.ScopeChecked(Scope::kMoviesOnly);
  return scope;
}

// The platform's wildcard match of "*.<extension>": the long name or, where the volume keeps
// one, the 8.3 alias (so "*.aif" also finds x.aiff through its alias X~1.AIF).
bool Matches(const DirEntry& entry, const char* extension) {
  return HasExtension(entry.long_name, extension) ||
         (!entry.short_name.empty() && HasExtension(entry.short_name, extension));
}

// The index of the first pattern in scope that the entry matches; kPatterns.size() for none.
std::size_t FirstPattern(const DirEntry& entry, const ScanScope& scope) {
  std::size_t p = 0;
  while (p < kPatterns.size() &&
         !(scope.Includes(kPatterns[p].kind) && Matches(entry, kPatterns[p].extension))) {
    ++p;
  }
  return p;
}

// "._x.mp3" is the Mac resource-fork companion of x.mp3, not music.
bool IsResourceFork(const DirEntry& entry) { return entry.long_name.compare(0, 2, "._") == 0; }

// What one walk finds: the folders it listed, the media files in scope by pattern, and how many
// folders and media files no name opens. The progress counters step as the files are found.
class FoundMedia {
 public:
  FoundMedia(const ScanScope& scope, ProgressSink& progress) : scope_(scope), progress_(progress) {}

  // The walk's folder list, which Visit's `folder` indexes.
  std::vector<std::string>& Folders() { return folders_; }
  // Folders and media files skipped because no name opens them.
  std::int64_t Unnamed() const { return unnamed_; }

  // One entry of the walk.
  void Visit(std::size_t folder, const DirEntry& entry) {
    if (entry.is_folder) {
      if (IsUnnamed(entry) && !entry.is_reparse_point) ++unnamed_;
      return;
    }
    if (IsResourceFork(entry)) return;
    const std::size_t p = FirstPattern(entry, scope_);
    if (p == kPatterns.size()) return;
    if (IsUnnamed(entry)) {
      ++unnamed_;
      return;
    }
    // The first matching pattern takes the file, so it is listed once.
    buckets_[p].push_back({folder, ReachableName(entry)});
    progress_.StepCounter(kPatterns[p].kind, 1);
    if (++found_ % 10 == 0) progress_.RefreshCounters();
  }

  // The rows: the files of each pattern in turn, each pattern's in walk order.
  void AppendTo(MediaTable& table) const {
    for (std::size_t p = 0; p < buckets_.size(); ++p) {
      const char* kind = kPatterns[p].kind == CounterKind::kMusic ? kKindMusic : kKindMovie;
      for (const FoundFile& file : buckets_[p])
        table.AppendFile(folders_[file.folder] + file.name, kind);
    }
  }

 private:
  // One file found by the walk: the index of its folder in the walk's folder list, and the
  // name under which it is listed.
  struct FoundFile {
    std::size_t folder;
    std::string name;
  };

  // The files found, one bucket per pattern, each in walk order.
  using Buckets = std::array<std::vector<FoundFile>, kPatterns.size()>;

  const ScanScope scope_;
  ProgressSink& progress_;
  std::vector<std::string> folders_;
  Buckets buckets_;
  std::int64_t unnamed_ = 0;
  std::int32_t found_ = 0;
};

}  // namespace

MediaScanner::MediaScanner(DeviceLocator& locator, MediaTable& table, DirectoryLister& lister,
                           ProgressSink& progress, MainFields& fields, Alerts& alerts,
                           const CodePage& code_page)
    : locator_(locator),
      table_(table),
      lister_(lister),
      progress_(progress),
      fields_(fields),
      alerts_(alerts),
      code_page_(code_page) {}

void MediaScanner::ScanMedia() {
  if (!locator_.LocateDevice()) return;
  const ScanScope scope = ReadScope(fields_);
  BeginScan();
  FoundMedia found(scope, progress_);
  try {
    if (scope.music || scope.movies) {
      WalkFolders(
          lister_, code_page_, fields_.ScanRoot(), found.Folders(),
          [&found](std::size_t folder, const DirEntry& entry) { found.Visit(folder, entry); });
    }
  } catch (...) {
    // The rows found so far are kept and the error goes on to the exception display, but
    // the progress window must not stay up, whatever happens while the rows are kept.
    struct CloseProgress {
      ProgressSink& progress;
      ~CloseProgress() { progress.Close(); }
    } close_progress{progress_};
    found.AppendTo(table_);
    throw;
  }
  found.AppendTo(table_);
  EndScan(found.Unnamed());
}

void MediaScanner::BeginScan() {
  progress_.SetStatus(kScanningStatus);
  progress_.ResetCounter(CounterKind::kMusic);
  progress_.SetCounterColour(CounterKind::kMusic, kClRed);
  progress_.ResetCounter(CounterKind::kMovie);
  progress_.SetCounterColour(CounterKind::kMovie, kClRed);
  progress_.Show();
  progress_.Refresh();
  table_.ClearTable();
}

void MediaScanner::EndScan(std::int64_t unnamed) {
  table_.SealTable();
  fields_.SetCountText(std::to_string(table_.RowCount()) + kFilesUnit);
  progress_.Close();
  fields_.SetStartButton(kClWhite, true);
  if (unnamed > 0) {
    alerts_.Beep();
    alerts_.Message(kUnnamedBefore + std::to_string(unnamed) + kUnnamedAfter);
  }
}

}  // namespace tunesafe
