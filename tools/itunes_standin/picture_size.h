// The width and height of a picture file, as AddArtworkFromFile needs them: a BMP (a
// BITMAPFILEHEADER and a BITMAPINFOHEADER, 24 or 32 bits a pixel) or a PNG (its IHDR chunk).
#pragma once

#include <string>

namespace itunes_standin {

// From the file's first bytes; false for anything else or a damaged header.
bool PictureSize(const std::string& head, long* width, long* height);

// False when the file cannot be read or is no such picture.
bool ReadPictureSize(const std::wstring& path, long* width, long* height);

}  // namespace itunes_standin
