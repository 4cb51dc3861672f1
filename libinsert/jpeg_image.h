// A decoded picture as the bytes of a JPEG file, made by Windows' own encoder (the Windows
// Imaging Component), the image format every iTunes takes through AddArtworkFromFile.
#pragma once

#include <string>

#include "itdb/artwork_db.h"

namespace libinsert {

// Empty when `picture` holds fewer bytes than its sides say, or Windows has no JPEG encoder.
// Needs COM on the calling thread, or enters it for the call.
std::string EncodeJpeg(const itdb::Picture& picture);

}  // namespace libinsert
