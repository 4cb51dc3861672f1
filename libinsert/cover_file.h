// The iPod's cover of a track as an image file that iTunes' AddArtworkFromFile takes.
#pragma once

#include <optional>
#include <string>

#include "itdb/artwork_db.h"
#include "itdb/itunes_db.h"
#include "libinsert/local_store.h"

namespace libinsert {

// The largest picture the device at `root` ("E:") keeps of the track's cover
// (iPod_Control\Artwork\ArtworkDB and its F*_N.ithmb files), decoded; nothing when the track has
// none or the files are missing or damaged. The picture's place and size are checked against its
// sides and the ithmb file's length before anything is allocated, and only its rows are read: a
// hostile ArtworkDB costs neither time nor memory. A damaged cover is left out with a line in the
// store's log (when `log` is given).
std::optional<itdb::Picture> CoverPictureOf(const std::wstring& root, const itdb::Track& track,
                                            const LocalStore* log = nullptr);

// That picture as a JPEG file's bytes, as iTunes takes it (AddArtworkFromFile); empty when there
// is none (or Windows has no JPEG encoder, which is logged).
std::string CoverJpegOf(const std::wstring& root, const itdb::Track& track,
                        const LocalStore* log = nullptr);

// That picture as a 24-bit bitmap's bytes; empty when there is none.
std::string CoverOf(const std::wstring& root, const itdb::Track& track,
                    const LocalStore* log = nullptr);

// A cover of the tool's own in %TEMP%\Tunesafe, holding `bytes`, removed when this goes. Its name
// carries the process's id; the process removes what it still has at its end, even a cover of a
// thread it gave up on (RemoveOwnCovers), and each tool removes what ended tools left
// (RemoveLeftCovers).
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

// Removes the covers this process still has, and makes no more: at the tool's end, when a
// thread given up on may still hold one.
void RemoveOwnCovers();

// Removes the covers of tools that no longer run (ended from outside, or mid-write): at the
// tool's start.
void RemoveLeftCovers();

}  // namespace libinsert
