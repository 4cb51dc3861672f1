// Where an exported track lies below the export root: the layout iTunes gives its own media
// folder, built from what the iPod's database knows of the track. Portable: names only, no file
// access; the folder target decides which number a name that is taken gets.
//
//   Music\<Album Artist, else Artist>\<Album>\[<disc>-]<NN> <Title>.<ext>
//   Music\Compilations\<Album>\...          (a compilation)
//   Music\...                               (music videos beside the music)
//   Movies\<Title>.<ext>
//   TV Shows\<Show>\Season <n>\<NN> <Title>.<ext>   (no season folder when the season is 0)
//   Podcasts\<Album>\<Title>.<ext>          (the podcast's name is the album)
//   Audiobooks\<Artist>\<Title>.<ext>
//
// The disc prefix is written only when the album has more than one disc, the track number
// (two digits or more) only when it is not 0. An unknown artist is "Unknown Artist", an
// unknown album "Unknown Album", an unknown show "Unknown Show"; an unknown title falls back
// to the file's own base name on the iPod ("ABCD" of ABCD.mp3), else "Unknown".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "itdb/itunes_db.h"

namespace libinsert {

// How many characters (code points, not UTF-16 units) a folder or file name keeps: iTunes
// keeps about 40.
constexpr std::size_t kMaxComponentCharacters = 40;

// `text` as one folder or file name Windows takes: `\ / : * ? " < > |` and controls become
// `_`, a reserved device name (CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9, in any case, alone or before a dot) gets a `_` in front, and the
// name is cut to `max_characters` code points, never inside a surrogate pair. A lone surrogate
// (no character, and lost on the way through UTF-8) becomes `_` too. Trailing spaces are
// dropped and trailing dots become `_` ("R.E.M." → "R.E.M_"), as Windows would drop both.
// Empty (or nothing but dropped spaces) gives "_".
std::u16string SafeComponent(std::u16string_view text,
                             std::size_t max_characters = kMaxComponentCharacters);

// The path below the export root, `\` between the parts, of `track` with the file extension
// `extension` ("mp3", with or without its dot; empty: none). `base_name` is the iPod file's
// base name, the title's fallback.
std::u16string ExportPathOf(const itdb::Track& track, const std::u16string& extension,
                            const std::u16string& base_name = u"");

// `path` with " <n>" before its extension: "Music\A\B\01 T.mp3", 2 → "Music\A\B\01 T 2.mp3";
// a name without an extension gets it at its end. The number is not counted in the 40.
std::u16string NumberedPath(const std::u16string& path, int n);

}  // namespace libinsert
