/*
 * EncodeJpeg reorders the picture's RGB bytes into BGR, enters a COM apartment, and creates a WIC
 * factory and a JPEG encoder writing into a stream on memory. It then encodes one frame at quality
 * 0.9 in 24bpp BGR and commits the frame, then the encoder. StreamBytes reads the encoded file
 * back from the stream. Any step that fails gives an empty string.
 */
#include "libinsert/jpeg_image.h"

// clang-format off: wincodec.h needs the types of windows.h
#include <objbase.h>
#include <wincodec.h>
#include <windows.h>
// clang-format on

#include <vector>

#include "platform/win32/com_owners.h"

namespace libinsert {
namespace {

using tunesafe::ComPtr;

// WIC's ImageQuality option runs from 0.0 to 1.0.
constexpr float kQuality = 0.9f;

// The whole of a stream on memory.
std::string StreamBytes(IStream* stream) {
  STATSTG stat = {};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return {};
  std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
  LARGE_INTEGER start = {};
  ULONG read = 0;
  // The stream's position is wherever the encoder left it, so it is moved to the start before
  // reading; a short read also gives an empty result.
  if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
      FAILED(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) ||
      read != bytes.size()) {
    return {};
  }
  return bytes;
}

// The frame's quality, as a property bag option of the encoder.
void SetQuality(IPropertyBag2* options) {
  PROPBAG2 option = {};
  option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R4;
  value.fltVal = kQuality;
  // Its result is ignored.
  options->Write(1, &option, &value);  // an encoder without the option keeps its own
}

}  // namespace

std::string EncodeJpeg(const itdb::Picture& picture) {
  // The product is taken in size_t. For example, 640 by 480 gives 307200 pixels, which need 921600
  // RGB bytes; extra bytes are ignored.
  const size_t pixels = static_cast<size_t>(picture.width) * picture.height;
  if (pixels == 0 || picture.rgb.size() < pixels * 3) return {};
  // WIC's JPEG encoder takes blue, green, red.
  const UINT stride = picture.width * 3;
  std::vector<BYTE> bgr(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) {
    // The pixel (10, 20, 30) in RGB becomes (30, 20, 10).
    bgr[3 * i] = picture.rgb[3 * i + 2];
    bgr[3 * i + 1] = picture.rgb[3 * i + 1];
    bgr[3 * i + 2] = picture.rgb[3 * i];
  }
  // Declared first, so every COM pointer below is released before the apartment ends.
  const tunesafe::ComApartment apartment(COINIT_APARTMENTTHREADED);
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IStream> output;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  // With no memory given, the stream allocates its own and frees it when released.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(factory.Put()))) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, output.Put())) ||
      FAILED(factory.Get()->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, encoder.Put())) ||
      FAILED(encoder.Get()->Initialize(output.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder.Get()->CreateNewFrame(frame.Put(), options.Put()))) {
    return {};
  }
  if (options) SetQuality(options.Get());
  // SetPixelFormat may replace the format with one the encoder prefers; any other format is
  // refused, because bgr is laid out for 24bpp BGR.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(frame.Get()->Initialize(options.Get())) ||
      FAILED(frame.Get()->SetSize(picture.width, picture.height)) ||
      FAILED(frame.Get()->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR ||
      FAILED(frame.Get()->WritePixels(picture.height, stride, static_cast<UINT>(bgr.size()),
                                      bgr.data())) ||
      FAILED(frame.Get()->Commit()) || FAILED(encoder.Get()->Commit())) {
    return {};
  }
  return StreamBytes(output.Get());
}

}  // namespace libinsert
