/*
 * Captures a window by copying its rectangle from the screen into a memory bitmap, then reads that
 * bitmap back as 24-bit rows and writes them after the BMP file and info headers. The scoped
 * owners from window_handles free the screen DC, memory DC and bitmap when the function leaves,
 * and the inner scope deselects the bitmap before GetDIBits reads it.
 */
#include "standins/outlook/host/screenshot.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "standins/outlook/host/window_handles.h"

namespace mirelo::outlook_host {

void SaveScreenshot(HWND window, const std::filesystem::path& file) {
  RECT frame{};
  if (!GetWindowRect(window, &frame)) throw std::runtime_error("the window is gone");
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // A zero or inverted rectangle would give an empty or negative-sized bitmap, so it is refused
  // before any GDI object is made.
  if (width <= 0 || height <= 0) throw std::runtime_error("the window has no size");
  // From the screen, not the window's own DC: under X the frame and the child
  // controls are only drawn there.
  const WindowDc screen(nullptr);
  const UniqueMemoryDc memory(CreateCompatibleDC(screen.Get()));
  const UniqueGdiObject bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
  if (!memory || !bitmap) throw std::runtime_error("no bitmap for the screenshot");
  {
    const Selected selected(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), frame.left, frame.top, SRCCOPY);
  }
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // bottom-up, as BMP files keep their rows
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, rounded up to 16.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(height));
  // The header is passed as a BITMAPINFO; at 24 bits with BI_RGB there is no color table, so the
  // header alone is enough.
  if (!GetDIBits(memory.Get(), static_cast<HBITMAP>(bitmap.Get()), 0, static_cast<UINT>(height),
                 pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS)) {
    throw std::runtime_error("the screenshot's pixels cannot be read");
  }
  BITMAPFILEHEADER fileHeader{};
  fileHeader.bfType = 0x4D42;  // "BM"
  fileHeader.bfOffBits = sizeof fileHeader + sizeof header;
  // The file size is both headers plus every padded row.
  fileHeader.bfSize = static_cast<DWORD>(fileHeader.bfOffBits + pixels.size());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fileHeader), sizeof fileHeader);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(pixels.data()),
            static_cast<std::streamsize>(pixels.size()));
  // One check after all three writes is enough, because a failed write leaves the stream failed.
  if (!out) throw std::runtime_error("the screenshot cannot be written to " + file.string());
}

}  // namespace mirelo::outlook_host
