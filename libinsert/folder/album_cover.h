// Folder.jpg in an exported album's folder: the cover players show for files without one of
// their own, made from the iPod's cover (ArtworkDB) when the file has no embedded picture.
#pragma once

#include <string>

#include "itdb/itunes_db.h"
#include "libinsert/local_store.h"

namespace libinsert {

// True when the media file carries a picture of its own: an ID3v2 picture frame (APIC, or PIC
// of version 2.2) in an mp3's tag, or an MP4 "covr" item below its moov atom. Only the tag's or
// the moov's bytes are read.
bool HasEmbeddedCover(const std::wstring& path);

// Writes `album_folder`\Folder.jpg from the iPod's cover of `track` when the album has none yet
// and the file `media_path` has no picture of its own. Never over a file that is there; a cover
// that cannot be made or written is logged and left out (the file is exported all the same).
void WriteAlbumCover(const std::wstring& device_root, const itdb::Track& track,
                     const std::wstring& media_path, const std::wstring& album_folder,
                     const LocalStore& store);

}  // namespace libinsert
