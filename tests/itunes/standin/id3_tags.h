// The title, artist and album of an mp3's ID3v2 tag (versions 2.2, 2.3 and 2.4), as iTunes takes
// them when it adds the file.
#pragma once

#include <string>

namespace itunes_standin {

struct Id3Tags {
  std::wstring title;  // empty where the tag lacks the frame or there is no tag
  std::wstring artist;
  std::wstring album;
};

// `bytes`: the file's beginning, at least its whole tag.
Id3Tags ReadId3Tags(const std::string& bytes);

// The tag of the file at `path`; empty when it has none or cannot be read.
Id3Tags ReadId3TagsOfFile(const std::wstring& path);

}  // namespace itunes_standin
