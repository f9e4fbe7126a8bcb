#include "ocr.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int Scale = 3;  // tesseract reads screen-sized letters badly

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
        const unsigned char luma = screen.At(area.x + xs / Scale, area.y + y / Scale);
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
