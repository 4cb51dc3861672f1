/*
 * Builds the byte images the iPod reads: the music database, the Play Counts file, the iTunesStats
 * file and the On-The-Go playlist files, plus the UTF-8 and UTF-16 conversions the text needs.
 * WriteDatabase turns each track into an "mhit" record with one "mhod" child per non-empty string,
 * and gathers them into an "mhlt" list inside a type-1 "mhsd" section. Playlists ("mhyp" records
 * holding "mhip" entries) are then added as optional type-3 and type-2 sections, all under one
 * "mhbd" header. Every field is placed by byte offset through the Chunk and Block setters, so the
 * record lengths in WriterOptions must leave room for the offsets used.
 */
#include "tools/itdb_make/itdb_writer.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "itdb/text_decode.h"
#include "tools/itdb_make/chunk_builder.h"

namespace itdb {
namespace {

// A string record's own header is 0x18 bytes; its text starts at byte 40, so a 16-byte string
// sub-header sits between them.
constexpr std::uint32_t kStringHeader = 0x18;
constexpr std::uint32_t kStringText = 40;

std::string StringRecord(std::uint32_t type, const std::u16string& text, bool utf8) {
  std::string bytes;
  if (utf8) {
    bytes = EncodeUtf8(text);  // U+DC80 to U+DCFF alone: the bytes 0x80 to 0xFF as they are
  } else {
    // UTF-16 is stored little-endian, low byte first: U+00E9 becomes E9 00.
    for (char16_t c : text) {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
  }
  Chunk record("mhod", kStringHeader);
  record.Set32(12, type);
  Block string_header(kStringText - kStringHeader);
  // 2 marks UTF-8 and 1 marks UTF-16.
  string_header.Set32(0, utf8 ? 2 : 1);  // the encoding
  // This is the byte count, not the character count: "ab" in UTF-16 gives 4.
  string_header.Set32(4, static_cast<std::uint32_t>(bytes.size()));
  string_header.Set32(8, 1);
  record.Append(string_header.bytes() + bytes);
  return record.Finish();
}

// A record of a type that holds no string (smart rules, a playlist entry's position).
std::string OtherRecord(std::uint32_t type, std::uint32_t body) {
  Chunk record("mhod", kStringHeader);
  record.Set32(12, type);
  record.Append(std::string(body, '\0'));
  return record.Finish();
}

// Copies the float's IEEE bit pattern unchanged, so 44100.0f is stored as its raw bits rather than
// as the integer 44100.
std::uint32_t SingleBits(float value) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::string TrackRecord(const Track& t, const WriterOptions& options) {
  Chunk record("mhit", options.track_record_length);
  record.Set32(16, t.id);
  record.Set32(20, 1);  // visible
  record.Set32(24, t.file_type);
  record.Set8(30, t.compilation ? 1 : 0);
  record.Set8(31, static_cast<std::uint8_t>(t.rating));
  record.Set32(32, t.date_modified);
  record.Set32(36, t.size);
  record.Set32(40, t.length_ms);
  record.Set32(44, t.track_number);
  record.Set32(48, t.track_count);
  record.Set32(52, t.year);
  record.Set32(56, t.bit_rate);
  // A rate above 65535 would lose its high bits in the shift, so it is written as 0; 44100 gives
  // 0xAC440000.
  record.Set32(60, t.sample_rate <= 0xFFFF ? t.sample_rate << 16 : 0);  // Hz times 0x10000
  // A negative volume is stored in two's complement: -255 becomes 0xFFFFFF01.
  record.Set32(64, static_cast<std::uint32_t>(t.volume));
  record.Set32(68, t.start_ms);
  record.Set32(72, t.stop_ms);
  record.Set32(80, t.play_count);
  record.Set32(84, t.play_count);  // its second copy
  record.Set32(88, t.last_played);
  record.Set32(92, t.disc_number);
  record.Set32(96, t.disc_count);
  record.Set32(104, t.date_added);
  record.Set32(108, t.bookmark_ms);
  record.Set64(112, t.persistent_id);
  record.Set8(120, t.unchecked ? 1 : 0);
  record.Set16(122, static_cast<std::uint16_t>(t.bpm));
  record.Set32(136, SingleBits(static_cast<float>(t.sample_rate)));
  record.Set32(156, t.skip_count);
  record.Set32(160, t.last_skipped);
  // 1 when a cover is named and 2 when none is.
  record.Set8(164, t.artwork_id != 0 ? 1 : 2);  // has artwork
  record.Set8(165, t.skip_when_shuffling ? 1 : 0);
  record.Set8(166, t.remember_position ? 1 : 0);
  record.Set64(168, t.persistent_id);
  record.Set32(208, t.media_type);
  record.Set32(212, t.season);
  record.Set32(216, t.episode);
  record.Set32(352, t.artwork_id);
  // In the order iTunes writes them.
  const std::pair<std::uint32_t, const std::u16string*> strings[] = {
      {1, &t.title},          {4, &t.artist},      {3, &t.album},
      {22, &t.album_artist},  {5, &t.genre},       {6, &t.kind},
      {12, &t.composer},      {8, &t.comment},     {13, &t.grouping},
      {19, &t.show},          {20, &t.episode_id}, {27, &t.sort_title},
      {23, &t.sort_artist},   {28, &t.sort_album}, {29, &t.sort_album_artist},
      {30, &t.sort_composer}, {31, &t.sort_show},  {2, &t.location}};
  // Only non-empty strings get a record, so the count at offset 12 is known only after the loop
  // and is set afterwards.
  std::uint32_t count = 0;
  for (const auto& [type, text] : strings) {
    if (text->empty()) continue;
    record.Append(StringRecord(type, *text, options.utf8));
    ++count;
  }
  record.Set32(12, count);
  return record.Finish();
}

std::string PlaylistRecord(const Playlist& p, const WriterOptions& options) {
  Chunk record("mhyp", options.playlist_header_length);
  std::uint32_t strings = 0;
  // The name record is always written, even when the name is empty, unlike the tracks' strings.
  record.Append(StringRecord(1, p.name, options.utf8));
  ++strings;
  if (p.smart) {
    // A smart playlist gets two zero-filled records, of types 50 and 51, with 0x48- and 0x4C-byte
    // bodies. They count toward the strings total.
    record.Append(OtherRecord(50, 0x48));
    record.Append(OtherRecord(51, 0x4C));
    strings += 2;
  }
  for (std::uint32_t id : p.track_ids) {
    // Each track id gets its own "mhip" entry. The 1 at offset 12 matches the single type-100
    // child it carries.
    Chunk entry("mhip", 0x4C);
    entry.Set32(12, 1);
    entry.Set32(24, id);
    entry.Append(OtherRecord(100, 0x14));
    record.Append(entry.Finish());
  }
  record.Set32(12, strings);
  record.Set32(16, static_cast<std::uint32_t>(p.track_ids.size()));
  record.Set8(20, p.master ? 1 : 0);
  record.Set16(42, p.podcast ? 1 : 0);
  // Set64 at 28 covers bytes 28 to 35, so the persistent id is written only when the header is at
  // least 36 bytes long.
  if (options.playlist_header_length >= 36) record.Set64(28, p.persistent_id);
  return record.Finish();
}

std::string Section(std::uint32_t type, const char* list_tag, const std::string& items,
                    std::uint32_t count) {
  // The list header is 0x5C bytes and is told how many items it holds. The section wrapping it is
  // 0x60 bytes and carries the section type at offset 12.
  Chunk list(list_tag, 0x5C);
  list.Append(items);
  Chunk section("mhsd", 0x60);
  section.Set32(12, type);
  section.Append(list.FinishList(count));
  return section.Finish();
}

std::string PlaylistSection(std::uint32_t type, const std::vector<Playlist>& playlists,
                            const WriterOptions& options) {
  std::string items;
  for (const Playlist& p : playlists) items += PlaylistRecord(p, options);
  return Section(type, "mhlp", items, static_cast<std::uint32_t>(playlists.size()));
}

}  // namespace

std::string WriteDatabase(const Database& database, const WriterOptions& options) {
  std::string tracks;
  for (const Track& t : database.tracks) tracks += TrackRecord(t, options);
  std::string body = Section(1, "mhlt", tracks, static_cast<std::uint32_t>(database.tracks.size()));
  std::uint32_t sections = 1;
  // The type-3 section is written before the type-2 one. It uses options.grouped_playlists when
  // that list is non-empty, and the database's own playlists otherwise.
  if (options.grouped_list) {
    const auto& grouped =
        options.grouped_playlists.empty() ? database.playlists : options.grouped_playlists;
    body += PlaylistSection(3, grouped, options);
    ++sections;
  }
  if (options.plain_list) {
    body += PlaylistSection(2, database.playlists, options);
    ++sections;
  }

  Chunk header("mhbd", options.database_header_length);
  header.Set32(12, 1);
  header.Set32(16, options.version);
  header.Set32(20, sections);
  // A zero id is replaced by the fixed default id.
  header.Set64(24, database.id != 0 ? database.id : 0x5BD430D12DE34C96ull);  // its own id
  // The two bytes 'j' and 'a', in that order.
  header.Set16(0x46, 'j' | ('a' << 8));                                      // its language
  if (!options.compressed) {
    header.Append(body);
    return header.Finish();
  }
  // Marks the header as followed by a zlib stream.
  header.Set8(0xA8, 1);
  // compressBound gives zlib's worst-case size; the buffer is cut to the real size once compress2
  // reports it.
  uLongf packed_size = compressBound(static_cast<uLong>(body.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                reinterpret_cast<const Bytef*>(body.data()), static_cast<uLong>(body.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib could not compress the database");
  }
  packed.resize(packed_size);
  std::string whole = header.Finish();
  // The header states the length of the database as it inflates.
  const std::uint32_t total = static_cast<std::uint32_t>(whole.size() + body.size());
  // Writes bytes 8 to 11 little-endian, over what Finish wrote there. For example, a 244-byte
  // header and a 10000-byte body give 10244.
  for (int i = 0; i < 4; ++i) whole[8 + i] = static_cast<char>(total >> (8 * i));
  // The header itself stays uncompressed; only the body is packed.
  return whole + packed;
}

std::string WritePlayCounts(const std::vector<PlayCount>& entries, std::uint32_t entry_length) {
  Chunk header("mhdp", 0x60);
  header.Set32(8, entry_length);
  // The entry length goes at offset 8. Whatever FinishList put at bytes 12 to 15 is then
  // overwritten with the entry count.
  std::string out = header.FinishList(entry_length);
  Block count(4);
  count.Set32(0, static_cast<std::uint32_t>(entries.size()));
  out.replace(12, 4, count.bytes());
  for (const PlayCount& e : entries) {
    Block entry(entry_length);
    // Bytes 16 to 19 of each entry are left zero.
    entry.Set32(0, e.plays);
    entry.Set32(4, e.last_played);
    entry.Set32(8, e.bookmark_ms);
    entry.Set32(12, e.rating);
    entry.Set32(20, e.skips);
    entry.Set32(24, e.last_skipped);
    out += entry.bytes();
  }
  return out;
}

std::string WriteShuffleStats(const std::vector<ShuffleStat>& entries, StatsLayout layout,
                              std::uint32_t entry_length) {
  // Layout 2 uses a 6-byte header and 3-byte fields; the later layout uses an 8-byte header and
  // 4-byte fields. A zero entry length picks 18 or 32 to match.
  const bool second = layout == StatsLayout::kSecondGeneration;
  if (entry_length == 0) entry_length = second ? 18 : 32;
  Block header(second ? 6 : 8);
  if (second) {
    header.Set16(0, static_cast<std::uint16_t>(entries.size()));
    // The count's third byte: 70000 entries give 70 11 01.
    header.Set8(2, static_cast<std::uint8_t>(entries.size() >> 16));
  } else {
    header.Set32(0, static_cast<std::uint32_t>(entries.size()));
  }
  std::string out = header.bytes();
  for (const ShuffleStat& e : entries) {
    Block entry(entry_length);
    if (second) {
      // Writes three bytes little-endian; a value above 0xFFFFFF loses its top byte.
      auto set24 = [&entry](std::size_t at, std::uint32_t v) {
        entry.Set16(at, static_cast<std::uint16_t>(v));
        entry.Set8(at + 2, static_cast<std::uint8_t>(v >> 16));
      };
      // Each entry begins with its own length.
      set24(0, entry_length);
      set24(3, e.bookmark_ms);
      set24(12, e.plays);
      set24(15, e.skips);
    } else {
      entry.Set32(0, entry_length);
      entry.Set32(4, e.bookmark_ms);
      entry.Set32(8, e.plays);
      entry.Set32(12, e.last_played);
      entry.Set32(16, e.skips);
      entry.Set32(20, e.last_skipped);
    }
    out += entry.bytes();
  }
  return out;
}

std::string WriteOnTheGoPlaylist(const std::vector<std::uint32_t>& positions) {
  // The 0x14-byte "mhpo" header gets 4 at offset 8 as the entry size and the position count at
  // offset 12. One 4-byte track position follows for each entry.
  Chunk header("mhpo", 0x14);
  header.Set32(8, 4);
  std::string out = header.FinishList(4);
  Block count(4);
  count.Set32(0, static_cast<std::uint32_t>(positions.size()));
  out.replace(12, 4, count.bytes());
  for (std::uint32_t position : positions) {
    Block entry(4);
    entry.Set32(0, position);
    out += entry.bytes();
  }
  return out;
}

std::string OnTheGoFileName(std::size_t index) {
  // Index 0 gives "OTGPlaylistInfo" and index 2 gives "OTGPlaylistInfo_2".
  return index == 0 ? "OTGPlaylistInfo" : "OTGPlaylistInfo_" + std::to_string(index);
}

std::u16string Utf16FromUtf8(const std::string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes follows from the lead byte: below 0x80 none, up to 0xDF
    // one, up to 0xEF two, otherwise three.
    const std::size_t more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // This rejects lone continuation bytes and the leads 0xC0 and 0xC1, leads above 0xF4, and
    // sequences cut short by the end of the text. Since i is below size, the subtraction cannot
    // wrap.
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || more > text.size() - i - 1) {
      throw std::invalid_argument("the text is not UTF-8");
    }
    // Keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three continuation
    // bytes. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    std::uint32_t c = more == 0 ? lead : lead & (0x3F >> more);
    for (std::size_t k = 1; k <= more; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) throw std::invalid_argument("the text is not UTF-8");
      c = (c << 6) | (next & 0x3F);
    }
    i += more + 1;
    // A code point above U+FFFF becomes a surrogate pair. U+1F600 leaves 0xF600, giving D83D
    // followed by DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string Utf8FromUtf16(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    // A pair is joined only when a high surrogate is directly followed by a low one; a lone
    // surrogate is encoded as a three-byte sequence of its own value.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    // One to four bytes, by range: below 0x80, 0x800, 0x10000, and above.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace itdb
