/*
 * Builds the path an exported track gets from its database record, with names Windows accepts.
 * SafeComponent cleans one name: it replaces forbidden units and lone surrogates, cuts and mends
 * the end with CutAndMendEnd, then escapes a device name. ExportPathOf picks folders by media kind
 * and passes each tag-derived part through SafeComponent. NumberedPath numbers a path whose name
 * is taken.
 */
#include "libinsert/folder/media_layout.h"

#include <algorithm>
#include <array>

#include "libinsert/folder/ascii_case.h"

namespace libinsert {
namespace {

constexpr char16_t kReplacement = u'_';

// Controls below 0x20 and the nine characters a Windows file name may not contain.
bool Forbidden(char16_t c) {
  return c < 0x20 || c == u'\\' || c == u'/' || c == u':' || c == u'*' || c == u'?' || c == u'"' ||
         c == u'<' || c == u'>' || c == u'|';
}

bool HighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool LowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// Windows' device names, which no file or folder may take, with or without an extension.
bool ReservedDeviceName(std::u16string_view name) {
  // Only what precedes the first dot counts, with trailing spaces dropped: "CON .mp3" and
  // "nul.txt" are both reserved.
  std::u16string_view base = name.substr(0, name.find(u'.'));
  while (!base.empty() && base.back() == u' ') base.remove_suffix(1);
  static constexpr std::array<std::u16string_view, 6> kNames = {u"CON", u"PRN",    u"AUX",
                                                                u"NUL", u"CONIN$", u"CONOUT$"};
  for (std::u16string_view reserved : kNames) {
    if (SameIgnoringAsciiCase(base, reserved)) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9, the superscript digits ¹ ² ³ too.
  if (base.size() != 4) return false;
  const std::u16string_view prefix = base.substr(0, 3);
  if (!SameIgnoringAsciiCase(prefix, u"COM") && !SameIgnoringAsciiCase(prefix, u"LPT"))
    return false;
  // A prefix plus one digit 1 to 9 or a superscript one to three; "COM0" and "COM10" are not
  // reserved.
  const char16_t digit = base[3];
  return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
         digit == u'\u00B3';
}

// The first `max_characters` code points of `text`; a pair of surrogates is one.
std::u16string_view CutToCharacters(std::u16string_view text, std::size_t max_characters) {
  // A lone surrogate counts as one character, so a valid pair is never split: "a", a pair, "b"
  // with 2 keeps three units.
  std::size_t at = 0;
  for (std::size_t count = 0; at < text.size() && count < max_characters; ++count) {
    const bool pair = HighSurrogate(text[at]) && at + 1 < text.size() && LowSurrogate(text[at + 1]);
    at += pair ? 2 : 1;
  }
  return text.substr(0, at);
}

std::u16string TwoDigits(std::uint32_t n) {
  std::u16string digits;
  do {
    // Digits go in front one at a time; 7 is then padded to "07", while 123 stays "123".
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
    n /= 10;
  } while (n != 0);
  if (digits.size() < 2) digits.insert(digits.begin(), u'0');
  return digits;
}

std::u16string Number(std::uint32_t n) {
  std::u16string digits = TwoDigits(n);
  // Removes the padding TwoDigits added: 7 gives "7", 0 gives "0", 12 stays "12".
  if (digits.size() == 2 && digits[0] == u'0') digits.erase(0, 1);
  return digits;
}

// Returns a reference to one of its arguments, so the chosen one must outlive the result's use.
const std::u16string& FirstKnown(const std::u16string& a, const std::u16string& b,
                                 const std::u16string& fallback) {
  if (!a.empty()) return a;
  if (!b.empty()) return b;
  return fallback;
}

// "[<disc>-]<NN> " before the title, or nothing when the track number is 0.
std::u16string NumberPrefix(std::uint32_t disc_number, std::uint32_t disc_count,
                            std::uint32_t track_number) {
  if (track_number == 0) return {};
  std::u16string prefix;
  // The disc appears only on albums of more than one disc: disc 2 of 3, track 5 gives "2-05 ";
  // disc 1 of 1 gives "05 ".
  if (disc_count > 1 && disc_number > 0) prefix = Number(disc_number) + u"-";
  return prefix + TwoDigits(track_number) + u" ";
}

// `name` cut to `max_characters`, then its end mended as Windows needs it: trailing spaces
// (which Windows drops) go, trailing dots (which it drops too) become `_`; nothing left is `_`.
void CutAndMendEnd(std::u16string* name, std::size_t max_characters) {
  // Cut first so the mended end is the one that remains; spaces go before dots are replaced, so
  // "A. " becomes "A_".
  name->resize(CutToCharacters(*name, max_characters).size());
  while (!name->empty() && name->back() == u' ') name->pop_back();
  for (std::size_t i = name->size(); i > 0 && (*name)[i - 1] == u'.'; --i) {
    (*name)[i - 1] = kReplacement;
  }
  if (name->empty()) name->push_back(kReplacement);
}

}  // namespace

std::u16string SafeComponent(std::u16string_view text, std::size_t max_characters) {
  std::u16string name(text);
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A valid pair is skipped whole; a surrogate without its partner falls through to the
    // replacement below.
    if (HighSurrogate(name[i]) && i + 1 < name.size() && LowSurrogate(name[i + 1])) {
      ++i;  // a character beyond the BMP stays
    } else if (Forbidden(name[i]) || HighSurrogate(name[i]) || LowSurrogate(name[i])) {
      name[i] = kReplacement;
    }
  }
  CutAndMendEnd(&name, max_characters);
  // Checked on the name as cut: a cut can leave a device name ("CON" and spaces, then more).
  if (ReservedDeviceName(name)) {
    // The leading `_` makes the base differ from every reserved name; the second cut trims the end
    // again if the insertion went past `max_characters`.
    name.insert(name.begin(), kReplacement);
    CutAndMendEnd(&name, max_characters);
  }
  return name;
}

std::u16string ExportPathOf(const itdb::Track& track, const std::u16string& extension,
                            const std::u16string& base_name) {
  static const std::u16string kUnknownArtist = u"Unknown Artist";
  static const std::u16string kUnknownAlbum = u"Unknown Album";
  static const std::u16string kUnknownShow = u"Unknown Show";
  static const std::u16string kUnknownTitle = u"Unknown";
  static const std::u16string kNone;

  const std::u16string& title = FirstKnown(track.title, base_name, kUnknownTitle);
  std::u16string folder;
  std::u16string name;
  switch (itdb::KindOfMedia(track.media_type)) {
    case itdb::MediaKind::kMovie:
      folder = u"Movies";
      name = SafeComponent(title);
      break;
    case itdb::MediaKind::kTvShow: {
      folder = u"TV Shows\\" + SafeComponent(FirstKnown(track.show, track.album, kUnknownShow));
      if (track.season > 0) folder += u"\\Season " + Number(track.season);
      // An episode number of 0 falls back to the track number; the prefix never carries a disc, so
      // episode 5 gives "05 T".
      const std::uint32_t episode = track.episode != 0 ? track.episode : track.track_number;
      name = SafeComponent(NumberPrefix(0, 0, episode) + title);
      break;
    }
    case itdb::MediaKind::kPodcast:
    case itdb::MediaKind::kVideoPodcast:
      // A podcast's folder is named by its album alone; `kNone` leaves no second choice before
      // "Unknown Album".
      folder = u"Podcasts\\" + SafeComponent(FirstKnown(track.album, kNone, kUnknownAlbum));
      name = SafeComponent(title);
      break;
    case itdb::MediaKind::kAudiobook:
      folder = u"Audiobooks\\" +
               SafeComponent(FirstKnown(track.artist, track.album_artist, kUnknownArtist));
      name = SafeComponent(NumberPrefix(track.disc_number, track.disc_count, track.track_number) +
                           title);
      break;
    case itdb::MediaKind::kAudio:
    case itdb::MediaKind::kMusicVideo: {
      const std::u16string artist =
          track.compilation
              ? std::u16string(u"Compilations")
              : SafeComponent(FirstKnown(track.album_artist, track.artist, kUnknownArtist));
      folder = u"Music\\" + artist + u"\\" +
               SafeComponent(FirstKnown(track.album, kNone, kUnknownAlbum));
      name = SafeComponent(NumberPrefix(track.disc_number, track.disc_count, track.track_number) +
                           title);
      break;
    }
  }
  std::u16string_view ext = extension;
  // A leading dot is dropped so "mp3" and ".mp3" give the same name; an empty extension adds no
  // dot.
  if (!ext.empty() && ext.front() == u'.') ext.remove_prefix(1);
  // Album artist "A", album "B", one disc, track 1 titled "T" and "mp3" give "Music\A\B\01 T.mp3".
  std::u16string path = folder + u"\\" + name;
  if (!ext.empty()) path += u"." + SafeComponent(ext);
  return path;
}

std::u16string NumberedPath(const std::u16string& path, int n) {
  const std::size_t name_start = path.find_last_of(u'\\') + 1;  // npos + 1 is 0
  std::size_t dot = path.find_last_of(u'.');
  // Only a dot inside the last part marks an extension: "Music\A.B\T" with 3 gives "Music\A.B\T
  // 3".
  if (dot == std::u16string::npos || dot < name_start) dot = path.size();
  std::u16string number;
  for (unsigned value = static_cast<unsigned>(std::max(n, 0));;) {
    number.insert(number.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
    if (value == 0) break;
  }
  return path.substr(0, dot) + u" " + number + path.substr(dot);
}

}  // namespace libinsert
