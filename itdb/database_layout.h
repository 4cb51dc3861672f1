// Where the iPod keeps each value the reader takes from its files: the string record types and
// the offsets of the fields, named once. A field is read only when the header or entry that
// holds it is long enough for all its bytes (older versions wrote shorter ones).
#pragma once

#include <cstddef>
#include <cstdint>

#include "itdb/byte_reader.h"

namespace itdb {

// The type of a "mhod" record (at +12 of it). Types below 50 are a track's strings.
enum class RecordType : std::uint32_t {
  kTitle = 1,
  kLocation = 2,
  kAlbum = 3,
  kArtist = 4,
  kGenre = 5,
  kFileType = 6,  // the kind iTunes gave the file: "MPEG audio file"
  kEqualizer = 7,
  kComment = 8,
  kCategory = 9,
  kComposer = 12,
  kGrouping = 13,
  kDescription = 14,
  kPodcastEnclosureUrl = 15,
  kPodcastRssUrl = 16,
  kChapters = 17,
  kSubtitle = 18,
  kShow = 19,
  kEpisodeId = 20,
  kNetwork = 21,
  kAlbumArtist = 22,
  kSortArtist = 23,
  kKeywords = 24,
  kShowLocale = 25,
  kSortTitle = 27,
  kSortAlbum = 28,
  kSortAlbumArtist = 29,
  kSortComposer = 30,
  kSortShow = 31,
  kSmartPlaylistData = 50,
  kSmartPlaylistRules = 51,
  kPlaylistColumns = 100,
};

// A field: its offset in its header or entry, and its width in bytes.
struct Field {
  std::size_t offset;
  std::size_t width;
  // Whether a header or entry `length` bytes long holds all of it.
  constexpr bool In(std::size_t length) const { return length >= offset + width; }
};

// The field of the header or entry at `base` (the caller has checked it is there).
inline std::uint64_t Get(const std::uint8_t* base, Field field) {
  const std::uint8_t* p = base + field.offset;
  switch (field.width) {
    case 1:
      return U8(p);
    case 2:
      return U16(p);
    case 3:
      return U24(p);
    case 4:
      return U32(p);
    default:
      return U64(p);
  }
}
inline std::uint32_t Get32(const std::uint8_t* base, Field field) {
  return static_cast<std::uint32_t>(Get(base, field));
}

// Every chunk: its tag, its header length, its total length (or, for lists, its count).
namespace chunk {
constexpr std::size_t kHead = 12;
constexpr Field kHeaderLength{4, 4};
constexpr Field kLengthOrCount{8, 4};
}  // namespace chunk

// The database header "mhbd".
namespace mhbd {
constexpr Field kTotalLength{8, 4};
constexpr Field kSectionCount{20, 4};
constexpr Field kId{24, 8};
constexpr Field kCompressed{0xA8, 1};  // 1 in iTunesCDB: a zlib stream follows the header
constexpr std::size_t kMinHeader = 24;
}  // namespace mhbd

// A section "mhsd".
namespace mhsd {
constexpr Field kType{12, 4};  // 1 tracks, 2 playlists, 3 playlists with podcasts grouped
constexpr std::size_t kMinHeader = 16;
constexpr std::uint32_t kTracks = 1;
constexpr std::uint32_t kPlaylists = 2;
constexpr std::uint32_t kGroupedPlaylists = 3;
}  // namespace mhsd

// A track "mhit".
namespace mhit {
constexpr Field kId{16, 4};
constexpr Field kFileType{24, 4};  // "MP3 " as 0x4D503320; 0 on the oldest iPods
constexpr Field kCompilation{30, 1};
constexpr Field kRating{31, 1};
constexpr Field kDateModified{32, 4};
constexpr Field kSize{36, 4};
constexpr Field kLengthMs{40, 4};
constexpr Field kTrackNumber{44, 4};
constexpr Field kTrackCount{48, 4};
constexpr Field kYear{52, 4};
constexpr Field kBitRate{56, 4};     // kbit/s
constexpr Field kSampleRate{60, 4};  // Hz times 0x10000
constexpr Field kVolume{64, 4};  // signed, -255 to 255
constexpr Field kStartMs{68, 4};
constexpr Field kStopMs{72, 4};
constexpr Field kPlayCount{80, 4};
constexpr Field kLastPlayed{88, 4};
constexpr Field kDiscNumber{92, 4};
constexpr Field kDiscCount{96, 4};
constexpr Field kDateAdded{104, 4};
constexpr Field kBookmarkMs{108, 4};
constexpr Field kPersistentId{112, 8};
constexpr Field kUnchecked{120, 1};  // 0: checked in iTunes, 1: not
constexpr Field kBpm{122, 2};
constexpr Field kSampleRateFloat{136, 4};  // Hz as an IEEE single: rates above 65535 Hz too
constexpr Field kSkipCount{156, 4};
constexpr Field kLastSkipped{160, 4};
constexpr Field kSkipWhenShuffling{165, 1};
constexpr Field kRememberPosition{166, 1};
constexpr Field kMediaType{208, 4};
constexpr Field kSeason{212, 4};
constexpr Field kEpisode{216, 4};
constexpr Field kArtworkId{352, 4};  // the ArtworkDB "mhii" id
}  // namespace mhit

// A string record "mhod": its own header, then for string types a string header and the text.
namespace mhod {
constexpr Field kType{12, 4};
constexpr Field kEncoding{24, 4};  // 2: UTF-8; anything else (0, 1): UTF-16LE
constexpr Field kTextLength{28, 4};
constexpr std::size_t kMinHeader = 24;
constexpr std::size_t kText = 40;
constexpr std::uint32_t kUtf8 = 2;
}  // namespace mhod

// A playlist "mhyp" and its entries "mhip".
namespace mhyp {
constexpr Field kEntryCount{16, 4};
constexpr Field kHidden{20, 1};  // set on the master playlist
constexpr Field kPersistentId{28, 8};
constexpr Field kPodcast{42, 2};
}  // namespace mhyp
namespace mhip {
constexpr Field kTrackId{24, 4};
}  // namespace mhip

// "Play Counts": header "mhdp", then one entry per track in the database's order.
namespace mhdp {
constexpr Field kEntryLength{8, 4};
constexpr Field kEntryCount{12, 4};
constexpr std::size_t kMinHeader = 16;
// In each entry.
constexpr Field kPlays{0, 4};
constexpr Field kLastPlayed{4, 4};
constexpr Field kBookmarkMs{8, 4};
constexpr Field kRating{12, 4};
constexpr Field kSkips{20, 4};
constexpr Field kLastSkipped{24, 4};
}  // namespace mhdp

// "iTunesStats" of the 2nd generation iPod shuffle: 3-byte fields.
namespace stats24 {
constexpr Field kEntryCount{0, 3};
constexpr std::size_t kFirstEntry = 6;
// In each entry, which starts with its own length.
constexpr Field kEntryLength{0, 3};
constexpr Field kBookmarkMs{3, 3};
constexpr Field kPlays{12, 3};
constexpr Field kSkips{15, 3};
constexpr std::size_t kMinEntry = 18;
}  // namespace stats24

// "iTunesStats" of the later iPod shuffles: 4-byte fields.
namespace stats32 {
constexpr Field kEntryCount{0, 4};
constexpr std::size_t kFirstEntry = 8;
constexpr Field kEntryLength{0, 4};
constexpr Field kBookmarkMs{4, 4};
constexpr Field kPlays{8, 4};
constexpr Field kLastPlayed{12, 4};
constexpr Field kSkips{16, 4};
constexpr Field kLastSkipped{20, 4};
constexpr std::size_t kMinEntry = 32;
}  // namespace stats32

// An On-The-Go playlist file "OTGPlaylistInfo…": header "mhpo", then one entry per track.
namespace mhpo {
constexpr Field kEntryLength{8, 4};
constexpr Field kEntryCount{12, 4};
constexpr std::size_t kMinHeader = 16;
constexpr Field kPosition{0, 4};  // in each entry: the track's place in the database, from 0
}  // namespace mhpo

}  // namespace itdb
