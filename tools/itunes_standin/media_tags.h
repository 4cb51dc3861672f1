// What iTunes reads from a file it adds: an mp3's ID3v2 tag (versions 2.2, 2.3 and 2.4), or an
// MPEG-4 file's header and its iTunes metadata (.m4a, .m4v, .mp4...): the names, numbers,
// genre, year, composer, comment, grouping, compilation and sort names.
#pragma once

#include <string>

namespace itunes_standin {

struct MediaTags {
  std::wstring title;  // empty where the file lacks the field
  std::wstring artist;
  std::wstring album;
  std::wstring album_artist;
  std::wstring genre;
  std::wstring composer;
  std::wstring comment;  // ID3: the comment without a description (iTunes' own carry one)
  std::wstring grouping;
  std::wstring sort_title;
  std::wstring sort_artist;
  std::wstring sort_album;
  std::wstring sort_album_artist;
  std::wstring sort_composer;
  std::wstring sort_show;
  long track_number = 0;
  long track_count = 0;
  long disc_number = 0;
  long disc_count = 0;
  long year = 0;
  bool compilation = false;
  long duration_ms = 0;
  int pictures = 0;  // embedded artwork: ID3 APIC (PIC) frames, MP4 "covr" items
};

// `bytes`: the file's beginning, at least its whole tag. A damaged tag gives what could be read.
MediaTags ReadId3Tags(const std::string& bytes);
// `bytes`: the whole file, or its beginning up to the end of its "moov" box.
MediaTags ReadMp4Tags(const std::string& bytes);

// The tags of the file at `path` as its kind (by name) says; empty when it has none or cannot be
// read.
MediaTags ReadTagsOfFile(const std::wstring& path);

}  // namespace itunes_standin
