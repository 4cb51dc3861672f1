// Playlists and the library source, as iTunes hands them out:
//   library playlist: Name, Kind (1), SpecialKind (0), Tracks, AddFile(path), Search(text, field)
//   user playlist: Name, Kind (2), SpecialKind (0), Tracks, AddTrack(track), Delete()
//   special playlist (ミュージック 6, ムービー 7, テレビ番組 8, Podcast 3, オーディオブック 9):
//   Kind 2, SpecialKind as listed, Tracks; AddTrack and Delete fail with 0xA0040203 library source:
//   Name, Kind (1), Playlists: Count, Item(i), ItemByName(name); item 1 is the library playlist,
//   then the special playlists, then the user playlists in the library's order
#pragma once

#include <memory>
#include <string>

#include "tools/itunes_standin/dispatch_object.h"
#include "tools/itunes_standin/library.h"

namespace itunes_standin {

DispatchObject* NewLibraryPlaylist(std::shared_ptr<Library> library);
DispatchObject* NewUserPlaylist(std::shared_ptr<Library> library, std::string persistent_id);
DispatchObject* NewLibrarySource(std::shared_ptr<Library> library);

}  // namespace itunes_standin
