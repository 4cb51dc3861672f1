/*
 * Supplies the drawing and input helpers the widget tests share. Capture copies a window's client
 * area into a Picture, and FirstDifference compares two pictures pixel by pixel, returning an
 * empty string when they match, so a test paints what it expects into a second Picture and checks
 * for "". PumpMessages and PumpUntil drain the thread's queue, and SendPointer synthesizes real
 * pointer input.
 */
#include "tests/widgets/test_support.h"

#include <chrono>
#include <fstream>
#include <vector>

namespace tunesafe::widgets::testing {

bool Picture::SaveBmp(const std::string& path) const {
  // Rows are padded to a multiple of 4 bytes: a width of 401 gives 1203 bytes, rounded to 1204.
  const int row_bytes = (width_ * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width_;
  info.biHeight = height_;  // bottom-up rows
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = static_cast<DWORD>(row_bytes * height_);
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  std::vector<char> pixels(info.biSizeImage, 0);
  for (int y = 0; y < height_; ++y) {
    // Picture row y goes to file row height - 1 - y; each pixel is stored blue, green, red, and
    // padding stays zero from the vector's initialisation.
    char* row = pixels.data() + (height_ - 1 - y) * row_bytes;
    for (int x = 0; x < width_; ++x) {
      const Colour c = At(x, y);
      row[x * 3] = static_cast<char>(BlueOf(c));
      row[x * 3 + 1] = static_cast<char>(GreenOf(c));
      row[x * 3 + 2] = static_cast<char>(RedOf(c));
    }
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  return static_cast<bool>(out);
}

std::string FirstDifference(const Picture& actual, const Picture& expected) {
  if (actual.width() != expected.width() || actual.height() != expected.height()) {
    return "sizes differ";
  }
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      if (actual.At(x, y) != expected.At(x, y)) {
        return "at (" + std::to_string(x) + "," + std::to_string(y) +
               "): " + ColourText(actual.At(x, y)) + " instead of " + ColourText(expected.At(x, y));
      }
    }
  }
  return "";
}

std::unique_ptr<Picture> Capture(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  auto picture = std::make_unique<Picture>(client.right, client.bottom, kClBlack);
  WindowDc source(window);
  BitBlt(picture->dc(), 0, 0, client.right, client.bottom, source.Get(), 0, 0, SRCCOPY);
  return picture;
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// done is tested before any wait, so an already true condition returns at once; otherwise each
// round waits up to 20 ms for input, then pumps, and gives up with false after 5 seconds.
bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    PumpMessages();
  }
  return true;
}

void SendPointer(POINT screen, bool click) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT inputs[3] = {};
  for (INPUT& input : inputs) input.type = INPUT_MOUSE;
  // Absolute coordinates run from 0 to 65535 across the screen; adding half the width rounds to
  // nearest, so x 960 on a 1920-wide screen gives 32768.
  inputs[0].mi.dx = (screen.x * 65536 + width / 2) / width;
  inputs[0].mi.dy = (screen.y * 65536 + height / 2) / height;
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(click ? 3 : 1, inputs, sizeof(INPUT));
}

}  // namespace tunesafe::widgets::testing
