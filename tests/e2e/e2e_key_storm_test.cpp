// Keys pressed fast, in storms (e2e_key_storms.h), through the X server as a
// keyboard sends them, each storm judged on the screen: the picture moves
// or stands as the count of Spaces asks, where the keys sent it, and a digit
// key after it lands on its frame. In an MP4 copy, whose jumps land at once,
// and in an MPEG-TS one, whose every jump runs up out of sight.
#include "e2e_containers.h"
#include "e2e_key_storms.h"
#include "e2e_support.h"

namespace {

using namespace e2e;

class KeyStormEndToEnd : public EndToEnd {
 protected:
  void Storms(const char* copy, std::initializer_list<unsigned> seeds, int count) {
    Launch({TestMedia(copy)});
    const Window form = WaitForMainWindow();
    ASSERT_NE(form, 0u) << program_->Log();
    const std::optional<Rect> shown = PanelOnceThePictureComes(form, 320);
    ASSERT_TRUE(shown) << "no picture in a 320x240 panel\n" << program_->Log();
    const Rect video = *shown;
    x_->Focus(form);
    const StormScreen screen{
        [&](const std::string& key) { x_->PressKeysym(key.c_str()); },
        [&] { return ReadTimecode(x_->Grab(), video); },
        [&](std::chrono::milliseconds timeout) { return Held(video, timeout); },
    };
    bool moving = true;  // as the program starts
    for (unsigned seed : seeds) {
      for (const std::string& fault : PlayStorms(seed, count, screen, moving)) ADD_FAILURE() << copy << ", " << fault;
    }
  }
};

TEST_F(KeyStormEndToEnd, StormsInAnMp4CopyEndAsTheKeysAsked) { Storms("programme.mp4", {1, 2}, 8); }

TEST_F(KeyStormEndToEnd, StormsInAnMpegTsCopyEndAsTheKeysAsked) { Storms("programme.ts", {3}, 6); }

}  // namespace
