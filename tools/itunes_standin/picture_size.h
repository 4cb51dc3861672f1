// What AddArtworkFromFile reads of a picture file: its format and size. A JPEG (the size of its
// frame, SOFn), a PNG (its IHDR chunk) or a BMP (a BITMAPFILEHEADER and a BITMAPINFOHEADER, 24
// or 32 bits a pixel).
#pragma once

#include <string>

namespace itunes_standin {

struct Picture {
  std::string format;  // "jpeg", "png" or "bmp"
  long width = 0;
  long height = 0;
};

// From the file's first bytes (a JPEG's frame header may follow long metadata: up to 64 KB);
// false for anything else or a damaged header.
bool PictureOf(const std::string& head, Picture* picture);

// False when the file cannot be read or is no such picture.
bool ReadPicture(const std::wstring& path, Picture* picture);

}  // namespace itunes_standin
