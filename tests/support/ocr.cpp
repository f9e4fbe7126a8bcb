#include "ocr.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int Scale = 3;  // tesseract reads screen-sized letters badly

// Where a pixel of the scaled image lies on the screen, pixel centres aligned.
double Source(int origin, int scaled) {
  const double offset = (scaled + 0.5) / Scale - 0.5;
  return origin + (offset < 0 ? 0 : offset);
}

// The luma at a point between pixels, interpolated from the four around it:
// letters scaled up smoothly read far better than blocky ones.
unsigned char Between(const X11Session::Screen& screen, double x, double y) {
  const Rect& a = screen.area;
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = x0 + 1 < a.x + a.width ? x0 + 1 : x0, y1 = y0 + 1 < a.y + a.height ? y0 + 1 : y0;
  const double fx = x - x0, fy = y - y0;
  const double top = screen.At(x0, y0) * (1 - fx) + screen.At(x1, y0) * fx;
  const double bottom = screen.At(x0, y1) * (1 - fx) + screen.At(x1, y1) * fx;
  return static_cast<unsigned char>(top * (1 - fy) + bottom * fy + 0.5);
}

}  // namespace

std::string ReadScreenText(X11Session& x, const Rect& area, bool lightOnDark) {
  const X11Session::Screen screen = x.Grab(area);
  if (screen.luma.empty()) return "";
  const std::string image = "/tmp/tessovar-ocr-" + std::to_string(getpid()) + ".pgm";
  {
    std::ofstream out(image, std::ios::binary);
    out << "P5\n" << area.width * Scale << " " << area.height * Scale << "\n255\n";
    for (int y = 0; y < area.height * Scale; ++y) {
      for (int xs = 0; xs < area.width * Scale; ++xs) {
        const unsigned char luma = Between(screen, Source(area.x, xs), Source(area.y, y));
        out.put(static_cast<char>(lightOnDark ? 255 - luma : luma));
      }
    }
  }
  std::string text;
  if (std::FILE* ocr = popen(("tesseract " + image + " stdout --psm 6 2>/dev/null").c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, ocr)) text += buffer;
    pclose(ocr);
  }
  unlink(image.c_str());
  return text;
}
