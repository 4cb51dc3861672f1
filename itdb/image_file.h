// A decoded cover as the bytes of an image file that iTunes takes (AddArtworkFromFile).
#pragma once

#include <string>

#include "itdb/artwork_db.h"

namespace itdb {

// A 24-bit Windows bitmap: BITMAPFILEHEADER, BITMAPINFOHEADER, then the rows bottom to top in
// blue, green, red order, each padded to a multiple of 4 bytes. Empty when `picture` has no
// pixels, is larger than kMaxPictureSide a side, or holds fewer bytes than its sides say.
std::string EncodeBmp(const Picture& picture);

}  // namespace itdb
