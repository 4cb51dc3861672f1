/*
 * Reads an iTunesDB, or the compressed iTunesCDB, into a Database. ReadDatabase checks the "mhbd"
 * header and decides whether the body is a zlib stream. If it is, it inflates the body onto a copy
 * of the header; otherwise it reads the bytes in place. A Walker then goes through the "mhsd"
 * sections: the track list gives Track values with their strings, and the playlist sections give
 * Playlist values. Finish keeps the plain playlists when a type 2 section was met, else the
 * grouped ones. Every chunk is opened through ChunkWalker::Open, whose damaged flag turns a
 * complete read into a partial one.
 */
#include "itdb/itunes_db.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "itdb/byte_reader.h"
#include "itdb/chunk_walker.h"
#include "itdb/database_layout.h"
#include "itdb/inflate.h"
#include "itdb/location_fold.h"
#include "itdb/text_decode.h"
#include "itdb/track_values.h"

namespace itdb {
namespace {

// The sample rate in Hz: the single-precision copy where it holds a rate (it also holds those
// above 65535 Hz, which the fixed-point field cannot), else the whole part of the fixed-point
// field (Hz times 0x10000).
std::uint32_t SampleRate(std::uint32_t fixed, std::uint32_t single_bits) {
  float single = 0;
  static_assert(sizeof single == sizeof single_bits);
  std::memcpy(&single, &single_bits, sizeof single);
  // A zero or NaN bit pattern fails both comparisons, so records without a usable single-precision
  // copy fall back to the fixed-point field.
  if (single >= 1.0f && single <= 10000000.0f) {
    // Rounds to the nearest Hz: 44099.6 gives 44100.
    return static_cast<std::uint32_t>(single + 0.5f);
  }
  // For example, 44100 Hz stored as 0xAC440000 shifts down to 0xAC44, which is 44100.
  return fixed >> 16;
}

// The walk over one database: every read goes through the bounds it was given, and any
// length that points outside ends the walk there with `damaged` set.
class Walker : public ChunkWalker {
 public:
  // `in_file`: the bytes are the file's own (not inflated), so a track can name where its
  // record lies in the file.
  Walker(const std::uint8_t* data, Database* database, bool in_file)
      : ChunkWalker(data), database_(database), in_file_(in_file) {}

  // Sections lie back to back up to `end`. Any extra sections beyond `declared` are still read;
  // fewer than declared marks the walk damaged.
  void ReadSections(std::size_t pos, std::size_t end, std::uint32_t declared) {
    std::uint32_t count = 0;
    while (pos < end) {
      Chunk section;
      // Open has already marked the walk damaged; the sections read so far are kept.
      if (!Open(pos, end, "mhsd", mhsd::kMinHeader, Kind::kSection, &section)) return;
      const std::size_t body = pos + section.header_length;
      // A kSection length is clamped to `end`, so `pos` never passes `end` and the loop ends.
      const std::size_t section_end = pos + section.length;
      switch (Get32(section.p, mhsd::kType)) {
        case mhsd::kTracks:
          ReadTracks(body, section_end);
          break;
        case mhsd::kPlaylists:
          // This is set before reading, so even an empty or unreadable type 2 section makes Finish
          // choose `plain_`.
          has_plain_ = true;
          ReadPlaylists(body, section_end, &plain_);
          break;
        case mhsd::kGroupedPlaylists:
          ReadPlaylists(body, section_end, &grouped_);
          break;
        default:
          break;  // albums, artists and others this reader has no use for
      }
      pos = section_end;
      ++count;
    }
    if (count < declared) MarkDamaged();
  }

  // Moves out of a member, so it should be called once, after ReadSections.
  void Finish() { database_->playlists = std::move(has_plain_ ? plain_ : grouped_); }

 private:
  // The "mhlt" list is only its header long and states its count at +8; its "mhit" records follow
  // it one after another. Reserve caps the reservation at the room divided by 12 bytes, and the
  // first record that fails to open ends the list with the earlier tracks kept.
  void ReadTracks(std::size_t pos, std::size_t end) {
    Chunk list;
    if (!Open(pos, end, "mhlt", chunk::kHead, Kind::kList, &list)) return;
    const std::uint32_t count = Get32(list.p, chunk::kLengthOrCount);
    pos += list.header_length;
    Reserve(&database_->tracks, count, end - pos, chunk::kHead);
    for (std::uint32_t i = 0; i < count; ++i) {
      Chunk record;
      if (!Open(pos, end, "mhit", chunk::kHead, Kind::kRecord, &record)) return;
      database_->tracks.push_back(ReadTrack(record, pos));
      // Positions count from the start of `data_`, which is the file itself only when `in_file_`
      // is set.
      if (in_file_) {
        database_->tracks.back().record_offset = pos;
        database_->tracks.back().record_length = static_cast<std::uint32_t>(record.length);
      }
      // A record's length includes its string children, so the next "mhit" starts right after
      // them.
      pos += record.length;
    }
  }

  // Every fixed field goes through `get`, so a shorter header gives 0 for the fields it lacks.
  // Then the "mhod" children between the header and the record's end are read.
  Track ReadTrack(const Chunk& record, std::size_t pos) {
    const std::uint8_t* p = record.p;
    const std::size_t n = record.header_length;
    // The field's value, or 0 where the header ends before it.
    auto get = [p, n](Field field) -> std::uint64_t { return field.In(n) ? Get(p, field) : 0; };
    auto get32 = [&get](Field field) { return static_cast<std::uint32_t>(get(field)); };
    Track track;
    track.id = get32(mhit::kId);
    track.persistent_id = get(mhit::kPersistentId);
    track.compilation = get(mhit::kCompilation) != 0;
    track.rating = std::min(get32(mhit::kRating), kMaxRating);
    track.size = get32(mhit::kSize);
    track.length_ms = get32(mhit::kLengthMs);
    track.track_number = get32(mhit::kTrackNumber);
    track.track_count = get32(mhit::kTrackCount);
    track.year = get32(mhit::kYear);
    // The field is read unsigned and cast to signed, so 0xFFFFFF01 becomes -255; the value is then
    // clamped to plus or minus kMaxVolume.
    track.volume =
        std::clamp(static_cast<std::int32_t>(get32(mhit::kVolume)), -kMaxVolume, kMaxVolume);
    track.start_ms = get32(mhit::kStartMs);
    track.stop_ms = get32(mhit::kStopMs);
    track.play_count = get32(mhit::kPlayCount);
    track.last_played = TimeOrNever(get32(mhit::kLastPlayed));
    track.disc_number = get32(mhit::kDiscNumber);
    track.disc_count = get32(mhit::kDiscCount);
    track.bookmark_ms = get32(mhit::kBookmarkMs);
    track.bpm = get32(mhit::kBpm);
    track.skip_count = get32(mhit::kSkipCount);
    track.last_skipped = TimeOrNever(get32(mhit::kLastSkipped));
    track.skip_when_shuffling = get(mhit::kSkipWhenShuffling) != 0;
    track.remember_position = get(mhit::kRememberPosition) != 0;
    track.media_type = get32(mhit::kMediaType);
    track.season = get32(mhit::kSeason);
    track.episode = get32(mhit::kEpisode);
    track.artwork_id = get32(mhit::kArtworkId);
    track.date_added = TimeOrNever(get32(mhit::kDateAdded));
    track.date_modified = TimeOrNever(get32(mhit::kDateModified));
    track.bit_rate = get32(mhit::kBitRate);
    track.sample_rate = SampleRate(get32(mhit::kSampleRate), get32(mhit::kSampleRateFloat));
    track.unchecked = get(mhit::kUnchecked) != 0;
    track.file_type = get32(mhit::kFileType);
    // The synced copies keep the database's own values after Merge in the device history adds the
    // iPod's plays, skips and rating to the live fields.
    track.synced_rating = track.rating;
    track.synced_play_count = track.play_count;
    track.synced_last_played = track.last_played;
    track.synced_skip_count = track.skip_count;
    track.synced_last_skipped = track.last_skipped;
    const std::size_t end = pos + record.length;
    // A string that fails to open ends the walk; the track keeps the strings read before it. A
    // string record must fit whole inside its track record.
    for (std::size_t at = pos + n; at < end;) {
      Chunk string;
      if (!Open(at, end, "mhod", mhod::kMinHeader, Kind::kRecord, &string)) return track;
      // Types the track does not keep are stepped over by their length.
      if (std::u16string* field = TrackString(&track, Get32(string.p, mhod::kType))) {
        ReadString(string, field);
      }
      at += string.length;
    }
    return track;
  }

  // Where a track keeps the string of a record type; nullptr for types it does not keep.
  static std::u16string* TrackString(Track* t, std::uint32_t type) {
    switch (static_cast<RecordType>(type)) {
      case RecordType::kTitle:
        return &t->title;
      case RecordType::kLocation:
        return &t->location;
      case RecordType::kAlbum:
        return &t->album;
      case RecordType::kArtist:
        return &t->artist;
      case RecordType::kGenre:
        return &t->genre;
      case RecordType::kComment:
        return &t->comment;
      // The string of type 6 goes to `kind`; the numeric `file_type` comes from the header
      // instead.
      case RecordType::kFileType:
        return &t->kind;
      case RecordType::kComposer:
        return &t->composer;
      case RecordType::kGrouping:
        return &t->grouping;
      case RecordType::kShow:
        return &t->show;
      case RecordType::kEpisodeId:
        return &t->episode_id;
      case RecordType::kAlbumArtist:
        return &t->album_artist;
      case RecordType::kSortArtist:
        return &t->sort_artist;
      case RecordType::kSortTitle:
        return &t->sort_title;
      case RecordType::kSortAlbum:
        return &t->sort_album;
      case RecordType::kSortAlbumArtist:
        return &t->sort_album_artist;
      case RecordType::kSortComposer:
        return &t->sort_composer;
      case RecordType::kSortShow:
        return &t->sort_show;
      default:
        return nullptr;
    }
  }

  // The text starts at byte 40 and must fit inside the record: a 60-byte record allows at most 20
  // bytes of text. On failure `text` is left unchanged and the walk is marked damaged.
  void ReadString(const Chunk& string, std::u16string* text) {
    if (string.length < mhod::kText) return MarkDamaged();
    const std::uint8_t* p = string.p;
    const std::size_t length = Get32(p, mhod::kTextLength);
    if (length > string.length - mhod::kText) return MarkDamaged();
    const std::uint8_t* bytes = p + mhod::kText;
    *text = Get32(p, mhod::kEncoding) == mhod::kUtf8 ? DecodeUtf8(bytes, length)
                                                     : DecodeUtf16Le(bytes, length);
  }

  // Works the same way as ReadTracks, with "mhlp" and "mhyp" in place of "mhlt" and "mhit".
  void ReadPlaylists(std::size_t pos, std::size_t end, std::vector<Playlist>* playlists) {
    Chunk list;
    if (!Open(pos, end, "mhlp", chunk::kHead, Kind::kList, &list)) return;
    const std::uint32_t count = Get32(list.p, chunk::kLengthOrCount);
    pos += list.header_length;
    Reserve(playlists, count, end - pos, chunk::kHead);
    for (std::uint32_t i = 0; i < count; ++i) {
      Chunk record;
      if (!Open(pos, end, "mhyp", chunk::kHead, Kind::kRecord, &record)) return;
      playlists->push_back(ReadPlaylist(record, pos));
      pos += record.length;
    }
  }

  // Header fields are read only when the header holds them. Entries ("mhip") and strings ("mhod")
  // may come in any order after the header. A title string names the playlist, and a type 50 or 51
  // record makes it smart.
  Playlist ReadPlaylist(const Chunk& record, std::size_t pos) {
    const std::uint8_t* p = record.p;
    const std::size_t n = record.header_length;
    Playlist playlist;
    if (mhyp::kHidden.In(n)) playlist.master = Get(p, mhyp::kHidden) != 0;
    if (mhyp::kPodcast.In(n)) playlist.podcast = Get(p, mhyp::kPodcast) != 0;
    if (mhyp::kPersistentId.In(n)) playlist.persistent_id = Get(p, mhyp::kPersistentId);
    if (mhyp::kEntryCount.In(n)) {
      Reserve(&playlist.track_ids, Get32(p, mhyp::kEntryCount), record.length - n, chunk::kHead);
    }
    const std::size_t end = pos + record.length;
    for (std::size_t at = pos + record.header_length; at < end;) {
      Chunk child;
      // Four bytes are checked before the tag is compared. Anything that is not "mhip" is tried as
      // "mhod", and Open refuses it if it is neither.
      if (end - at >= 4 && HasTag(data_ + at, "mhip")) {
        // `break`, not `return`: the playlist is kept with the entries read so far.
        if (!Open(at, end, "mhip", chunk::kHead, Kind::kRecord, &child)) break;
        // An entry whose header is too short to hold the track id is stepped over.
        if (mhip::kTrackId.In(child.header_length)) {
          playlist.track_ids.push_back(Get32(child.p, mhip::kTrackId));
        }
      } else {
        if (!Open(at, end, "mhod", mhod::kMinHeader, Kind::kRecord, &child)) break;
        const auto type = static_cast<RecordType>(Get32(child.p, mhod::kType));
        if (type == RecordType::kTitle) ReadString(child, &playlist.name);
        if (type == RecordType::kSmartPlaylistData || type == RecordType::kSmartPlaylistRules) {
          playlist.smart = true;
        }
      }
      at += child.length;
    }
    return playlist;
  }

  Database* database_;
  bool in_file_;
  bool has_plain_ = false;
  std::vector<Playlist> plain_;
  std::vector<Playlist> grouped_;
};

}  // namespace

ReadResult ReadDatabase(const std::uint8_t* data, std::size_t size, Database* database) {
  *database = Database{};
  if (data == nullptr || size < mhbd::kMinHeader || !HasTag(data, "mhbd")) {
    return ReadResult::kUnusable;
  }
  const std::size_t header_length = Get32(data, chunk::kHeaderLength);
  if (header_length < mhbd::kMinHeader || header_length > size) return ReadResult::kUnusable;
  const std::uint32_t sections = Get32(data, mhbd::kSectionCount);
  // kMinHeader is 24, so a header of exactly 24 bytes does not hold the 8-byte id at +24.
  const std::uint64_t id = mhbd::kId.In(header_length) ? Get(data, mhbd::kId) : 0;
  const std::size_t total = Get32(data, mhbd::kTotalLength);
  const std::uint8_t* body = data + header_length;
  const std::size_t body_size = size - header_length;

  // The body is treated as compressed only if it looks like zlib, and only when the header flags
  // it or the body does not start with "mhsd". A flagged body that is not zlib is read as plain.
  const bool flagged = mhbd::kCompressed.In(header_length) && Get(data, mhbd::kCompressed) == 1;
  const bool compressed =
      (flagged || !(body_size >= 4 && HasTag(body, "mhsd"))) && LooksLikeZlib(body, body_size);
  if (compressed) {
    // Starting with a copy of the header keeps section offsets the same in both forms: the first
    // section begins at `header_length`.
    std::vector<std::uint8_t> whole(data, data + header_length);
    const bool inflated =
        InflateZlib(body, body_size, kMaxInflatedDatabase, &whole) == InflateResult::kComplete;
    Walker walker(whole.data(), database, false);
    // The stated total length is not consulted here. Whatever was inflated is walked, even when
    // inflation stopped at a fault or at the bound.
    walker.ReadSections(header_length, whole.size(), sections);
    walker.Finish();
    database->id = id;
    // A failed inflation is unusable only when it yielded no track; with tracks it is partial.
    if (!inflated && database->tracks.empty()) return ReadResult::kUnusable;
    return inflated && !walker.damaged() ? ReadResult::kComplete : ReadResult::kPartial;
  }

  Walker walker(data, database, true);
  // A total outside header_length to size marks the walk damaged, and the whole buffer is walked
  // instead. A valid total below `size` leaves the bytes past it unread.
  if (total < header_length || total > size) walker.MarkDamaged();
  const std::size_t end = (total >= header_length && total <= size) ? total : size;
  walker.ReadSections(header_length, end, sections);
  walker.Finish();
  database->id = id;
  return walker.damaged() ? ReadResult::kPartial : ReadResult::kComplete;
}

// The bits are tested in order and the first match wins: 0x06 gives a video podcast, 0x02 alone
// gives a movie, and 0 gives audio.
MediaKind KindOfMedia(std::uint32_t media_type) {
  if (media_type & 0x40) return MediaKind::kTvShow;
  if (media_type & 0x20) return MediaKind::kMusicVideo;
  if (media_type & 0x04) return media_type & 0x02 ? MediaKind::kVideoPodcast : MediaKind::kPodcast;
  if (media_type & 0x08) return MediaKind::kAudiobook;
  if (media_type & 0x02) return MediaKind::kMovie;
  return MediaKind::kAudio;
}

double OleDateFromMacTime(MacTime time) {
  // 1904-01-01 is day 1462 of the automation DATE; both count local wall-clock time.
  constexpr double kMacEpochInOleDays = 1462.0;
  // 0 stands for no time and stays 0. Otherwise, for example, 86400 seconds gives day 1463.0.
  if (time == 0) return 0.0;
  return kMacEpochInOleDays + static_cast<double>(time) / 86400.0;
}

// Each string is compared from the index LocationStart gives for it. The remaining lengths must be
// equal, and then every character must match after FoldLocationChar.
bool LocationMatches(const std::u16string& location, const std::u16string& path_below_root) {
  std::size_t i = LocationStart(location);
  std::size_t j = LocationStart(path_below_root);
  if (location.size() - i != path_below_root.size() - j) return false;
  for (; i < location.size(); ++i, ++j) {
    if (FoldLocationChar(location[i]) != FoldLocationChar(path_below_root[j])) return false;
  }
  return true;
}

}  // namespace itdb
