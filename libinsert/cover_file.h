// The iPod's cover of a track as an image file that iTunes' AddArtworkFromFile takes.
#pragma once

#include <string>

#include "itdb/itunes_db.h"
#include "libinsert/local_store.h"

namespace libinsert {

// The largest picture the device at `root` ("E:") keeps of the track's cover
// (iPod_Control\Artwork\ArtworkDB and its F*_N.ithmb files), as a 24-bit bitmap's bytes; empty
// when the track has none or the files are missing or damaged. The picture's place and size are
// checked against its sides and the ithmb file's length before anything is allocated, and only
// its rows are read: a hostile ArtworkDB costs neither time nor memory. A damaged cover is left
// out with a line in the store's log (when `log` is given).
std::string CoverOf(const std::wstring& root, const itdb::Track& track,
                    const LocalStore* log = nullptr);

// A file of the tool's own in %TEMP%\Tunesafe, holding `bytes`, removed when this goes.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& bytes, const wchar_t* extension);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Empty when the file could not be written.
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};

}  // namespace libinsert
