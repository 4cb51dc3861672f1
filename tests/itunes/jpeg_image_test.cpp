// The cover as a JPEG made by Windows' encoder: read back by Windows' decoder, it has the
// picture's sides and, within what JPEG loses, its colours.
#include "libinsert/jpeg_image.h"

#include <gtest/gtest.h>
// clang-format off: wincodec.h needs the types of windows.h
#include <objbase.h>
#include <wincodec.h>
#include <windows.h>
// clang-format on

#include <cstdlib>
#include <vector>

#include "platform/win32/com_owners.h"

namespace itunes_test {
namespace {

using tunesafe::ComPtr;

// A width and height of zero with no pixels means the decode failed.
struct Decoded {
  UINT width = 0, height = 0;
  std::vector<BYTE> bgr;
};

// The JPEG read back, as blue, green, red.
Decoded Decode(const std::string& jpeg) {
  // Each step of the WIC chain is tried in turn, and the first failure returns an empty Decoded.
  // The test's size checks then fail instead of the test reading pixels that are not there. COM
  // must already be initialised on the thread (see the apartment in the test).
  Decoded decoded;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(factory.Put()))) ||
      FAILED(factory.Get()->CreateStream(stream.Put())) ||
      FAILED(stream.Get()->InitializeFromMemory(
          reinterpret_cast<BYTE*>(const_cast<char*>(jpeg.data())),
          static_cast<DWORD>(jpeg.size()))) ||
      FAILED(factory.Get()->CreateDecoderFromStream(
          stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Put())) ||
      FAILED(decoder.Get()->GetFrame(0, frame.Put())) ||
      FAILED(factory.Get()->CreateFormatConverter(converter.Put())) ||
      FAILED(converter.Get()->Initialize(frame.Get(), GUID_WICPixelFormat24bppBGR,
                                         WICBitmapDitherTypeNone, nullptr, 0,
                                         WICBitmapPaletteTypeCustom)) ||
      FAILED(converter.Get()->GetSize(&decoded.width, &decoded.height))) {
    return {};
  }
  decoded.bgr.resize(static_cast<size_t>(decoded.width) * decoded.height * 3);
  // A null rectangle copies the whole image. The stride is width * 3, so the rows follow each
  // other with no padding.
  if (FAILED(converter.Get()->CopyPixels(
          nullptr, decoded.width * 3, static_cast<UINT>(decoded.bgr.size()), decoded.bgr.data()))) {
    return {};
  }
  return decoded;
}

TEST(JpegImageTest, AWindowsDecoderReadsBackTheSidesAndColours) {
  // The apartment stays open for the whole test, so the CoCreateInstance call in Decode can
  // succeed.
  const tunesafe::ComApartment apartment(COINIT_APARTMENTTHREADED);
  // Left half red, right half blue, a green band across the bottom quarter.
  itdb::Picture picture;
  picture.width = 64;
  picture.height = 48;
  for (std::uint32_t y = 0; y < picture.height; ++y) {
    for (std::uint32_t x = 0; x < picture.width; ++x) {
      // Row 36 starts the bottom quarter of 48 rows (48 * 3 / 4), and column 32 is the middle of
      // 64.
      const bool green = y >= 36, left = x < 32;
      // The pixels are appended row by row as red, green, blue, which is the order EncodeJpeg is
      // given.
      picture.rgb.insert(picture.rgb.end(),
                         {static_cast<std::uint8_t>(!green && left ? 230 : 10),
                          static_cast<std::uint8_t>(green ? 220 : 20),
                          static_cast<std::uint8_t>(!green && !left ? 210 : 30)});
    }
  }

  const std::string jpeg = libinsert::EncodeJpeg(picture);

  ASSERT_GT(jpeg.size(), 4u);
  // FF D8 is the JPEG start-of-image marker.
  EXPECT_EQ(jpeg.substr(0, 2), std::string("\xFF\xD8", 2));
  const Decoded decoded = Decode(jpeg);
  ASSERT_EQ(decoded.width, 64u);
  ASSERT_EQ(decoded.height, 48u);
  struct Probe {
    UINT x, y;
    int red, green, blue;
  };
  // The probes sit inside each area, away from the edges between areas, where JPEG blurs colours:
  // the red half, the blue half, and two points in the green band.
  for (const Probe& p : {Probe{8, 8, 230, 20, 30}, Probe{56, 8, 10, 20, 210},
                         Probe{8, 44, 10, 220, 30}, Probe{56, 44, 10, 220, 30}}) {
    // The pixel index is (y * width + x) * 3. For (56, 8) that is (8 * 64 + 56) * 3 = 1704.
    const BYTE* pixel = &decoded.bgr[(static_cast<size_t>(p.y) * decoded.width + p.x) * 3];
    // The buffer is in BGR order, so byte 2 is red and byte 0 is blue. Each channel may be off by
    // up to 23.
    EXPECT_LT(std::abs(pixel[2] - p.red), 24) << p.x << "," << p.y;
    EXPECT_LT(std::abs(pixel[1] - p.green), 24) << p.x << "," << p.y;
    EXPECT_LT(std::abs(pixel[0] - p.blue), 24) << p.x << "," << p.y;
  }
}

TEST(JpegImageTest, APictureWithoutItsPixelsMakesNoFile) {
  itdb::Picture empty;
  EXPECT_TRUE(libinsert::EncodeJpeg(empty).empty());
  itdb::Picture short_of_pixels;
  short_of_pixels.width = 4;
  short_of_pixels.height = 4;
  // 47 bytes, one short of the 4 * 4 * 3 = 48 the sides need, so no file is made.
  short_of_pixels.rgb.assign(4 * 4 * 3 - 1, 0);
  EXPECT_TRUE(libinsert::EncodeJpeg(short_of_pixels).empty());
}

}  // namespace
}  // namespace itunes_test
