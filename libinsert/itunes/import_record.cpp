#include "libinsert/itunes/import_record.h"

#include "libinsert/wide_text.h"

namespace libinsert {
namespace {

// FNV-1a: spreads the keys over file names and shard folders.
std::uint64_t Fnv(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// An entry reads "<key>\n<iTunes persistent id, 16 hex digits>\n", then optionally
// "adding <size>\n", "pending <step> <step>...\n", "refused <step> <step>...\n" and, per iPod,
// "restored <iPod> <rating> <plays> <last played> <skips> <last skipped>\n" (an older tool's
// line lacks the iPod).
std::string EntryText(const std::string& key, const ImportEntry& entry) {
  std::string text = key + "\n" + Hex16(entry.itunes_id) + "\n";
  if (entry.adding_size) text += "adding " + std::to_string(*entry.adding_size) + "\n";
  if (!entry.pending.empty()) {
    text += "pending";
    for (const std::string& step : entry.pending) text += " " + step;
    text += "\n";
  }
  if (!entry.refused.empty()) {
    text += "refused";
    for (const std::string& step : entry.refused) text += " " + step;
    text += "\n";
  }
  for (const auto& [ipod, r] : entry.restored) {
    text += "restored " + (ipod.empty() ? std::string() : ipod + " ") + std::to_string(r.rating) +
            " " + std::to_string(r.plays) + " " + std::to_string(r.last_played) + " " +
            std::to_string(r.skips) + " " + std::to_string(r.last_skipped) + "\n";
  }
  return text;
}

std::optional<std::uint64_t> ParseHex16(const std::string& text) {
  if (text.size() != 16) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return value;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start != text.size()) lines.clear();  // a last line without its end: cut short
  return lines;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::optional<ImportEntry> ParseEntry(const std::string& key, const std::string& text) {
  const std::vector<std::string> lines = Lines(text);
  if (lines.size() < 2 || lines[0] != key) return std::nullopt;
  const std::optional<std::uint64_t> id = ParseHex16(lines[1]);
  if (!id) return std::nullopt;
  ImportEntry entry;
  entry.itunes_id = *id;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::vector<std::string> words = Words(lines[i]);
    if (words.size() == 2 && words[0] == "adding" &&
        words[1].find_first_not_of("0123456789") == std::string::npos && words[1].size() <= 19) {
      entry.adding_size = std::stoull(words[1]);
    } else if (!words.empty() && words[0] == "pending") {
      entry.pending.assign(words.begin() + 1, words.end());
    } else if (!words.empty() && words[0] == "refused") {
      entry.refused.assign(words.begin() + 1, words.end());
    } else if ((words.size() == 6 || words.size() == 7) && words[0] == "restored") {
      const size_t first = words.size() - 5;
      const std::string ipod = words.size() == 7 ? words[1] : std::string();
      std::uint32_t values[5];
      for (size_t v = 0; v < 5; ++v) {
        const std::string& word = words[v + first];
        if (word.empty() || word.size() > 10 ||
            word.find_first_not_of("0123456789") != std::string::npos ||
            std::stoull(word) > 0xFFFFFFFFull) {
          return std::nullopt;
        }
        values[v] = static_cast<std::uint32_t>(std::stoull(word));
      }
      entry.restored[ipod] = RestoredHistory{values[0], values[1], values[2], values[3], values[4]};
    } else {
      return std::nullopt;
    }
  }
  return entry;
}

// The name of an entry in the store: "<folder>\<first two hex digits>\<16 hex digits>".
std::wstring Sharded(const wchar_t* folder, const std::string& hash) {
  // 256 shard folders keep each folder small: looking up a missing name in a folder of tens of
  // thousands of entries is slow where names are matched without case by a scan.
  return std::wstring(folder) + L"\\" + std::wstring(hash.begin(), hash.begin() + 2) + L"\\" +
         std::wstring(hash.begin(), hash.end());
}

}  // namespace

RestoredHistory HistoryOf(const itdb::Track& track) {
  return RestoredHistory{track.rating, track.play_count, track.last_played, track.skip_count,
                         track.last_skipped};
}

ImportRecord::ImportRecord(LocalStore store) : store_(std::move(store)) {}

std::wstring ImportRecord::EntryName(const std::string& key) const {
  return Sharded(L"imported", Hex16(Fnv(key)));
}

std::wstring ImportRecord::ClaimName(std::uint64_t itunes_id) const {
  return Sharded(L"claimed", Hex16(itunes_id));
}

std::string IpodOfDatabase(std::uint64_t database_id) { return Hex16(database_id); }

std::optional<ImportEntry> ImportRecord::FindOne(const std::string& key) const {
  const std::wstring name = EntryName(key);
  const std::optional<std::string> text = store_.Read(name);
  if (!text) return std::nullopt;
  std::optional<ImportEntry> entry = ParseEntry(key, *text);
  // Another key's entry of the same hash is left alone; this key's, damaged, is kept aside.
  if (!entry && text->compare(0, key.size() + 1, key + "\n") == 0) {
    store_.KeepAside(name, L"a damaged import record entry");
  }
  return entry;
}

std::optional<ImportEntry> ImportRecord::Find(const RecordKeys& keys) const {
  std::optional<ImportEntry> first;
  for (const std::string& key : keys) {
    std::optional<ImportEntry> entry = FindOne(key);
    held_[key] = entry ? std::optional<std::uint64_t>(entry->itunes_id) : std::nullopt;
    if (entry && !first) first = std::move(entry);
  }
  return first;
}

bool ImportRecord::Store(const RecordKeys& keys, const ImportEntry& entry) const {
  if (keys.empty()) return false;
  // The claim first: an entry is never there without the claim that keeps its track from
  // being taken for another iPod track.
  if (entry.itunes_id != 0) {
    const auto written = claims_written_.find(entry.itunes_id);
    if (written == claims_written_.end() || written->second != keys.front()) {
      if (!store_.Write(ClaimName(entry.itunes_id), keys.front() + "\n")) return false;
      claims_written_[entry.itunes_id] = keys.front();
    }
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    if (i > 0) {
      // Another key is written once it names the track, and again only when that changes.
      const auto held = held_.find(key);
      if (entry.itunes_id == 0 ||
          (held != held_.end() && held->second == std::optional<std::uint64_t>(entry.itunes_id))) {
        continue;
      }
    }
    if (!store_.Write(EntryName(key), EntryText(key, entry))) return false;
    held_[key] = entry.itunes_id;
  }
  return true;
}

bool ImportRecord::Remove(const RecordKeys& keys) const {
  bool removed = true;
  for (const std::string& key : keys) {
    removed = store_.Remove(EntryName(key)) && removed;
    held_[key] = std::nullopt;
  }
  return removed;
}

bool ImportRecord::ClaimedByOther(std::uint64_t itunes_id, const RecordKeys& keys) const {
  const std::optional<std::string> owner = store_.Read(ClaimName(itunes_id));
  if (!owner) return false;
  for (const std::string& key : keys) {
    if (*owner == key + "\n") return false;
  }
  return true;
}

}  // namespace libinsert
