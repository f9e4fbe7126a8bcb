// The screen-saver inhibitor against a stand-in org.freedesktop.ScreenSaver
// on a private session bus, answering late or never: what was wanted
// decides, whatever the order of the answers.
#include "screen_saver_inhibitor.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <regex>

#include "session_bus.h"
#include "x11_session.h"
#include "xvfb.h"

using namespace std::chrono_literals;

namespace {

class InhibitorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new Xvfb;  // the X part runs too, on a server of its own
    bus_ = new SessionBus;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_->Address().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "screen_saver_inhibitor_test";
    static char* argv[] = {name, nullptr};
    application_ = new QGuiApplication(argc, argv);
  }

  static void TearDownTestSuite() {
    delete application_;
    delete bus_;
    delete server_;
  }

  void Serve(const std::vector<std::string>& mode) {
    saver_ = std::make_unique<Program>(mode, std::vector<std::string>{}, SCREEN_SAVER_STANDIN);
    ASSERT_TRUE(WaitFor([&] { return saver_->Log().find("ready") != std::string::npos; }, 5s));
  }
  // Runs the event loop until the stand-in has written pattern count times.
  bool Seen(const std::string& pattern, int count, std::chrono::milliseconds timeout = 3s) {
    return WaitFor(
        [&] {
          QCoreApplication::processEvents();
          const std::string log = saver_->Log();
          const std::regex re(pattern);
          return std::distance(std::sregex_iterator(log.begin(), log.end(), re), std::sregex_iterator()) ==
                 count;
        },
        timeout, 10ms);
  }
  void Spin(std::chrono::milliseconds time) {
    WaitFor([] { QCoreApplication::processEvents(); return false; }, time, 10ms);
  }

  static inline Xvfb* server_ = nullptr;
  static inline SessionBus* bus_ = nullptr;
  static inline QGuiApplication* application_ = nullptr;
  std::unique_ptr<Program> saver_;
};

TEST_F(InhibitorTest, ACookieThatComesAfterTheReleaseIsGivenBackAtOnce) {
  Serve({"--answer-after-ms", "500"});
  ScreenSaverInhibitor inhibitor;
  inhibitor.Follow(true);
  inhibitor.Follow(false);  // paused before the answer came
  ASSERT_TRUE(Seen("Inhibit /org/freedesktop/ScreenSaver Tessovar", 1));
  EXPECT_TRUE(Seen("UnInhibit /org/freedesktop/ScreenSaver 1", 1)) << saver_->Log();
}

TEST_F(InhibitorTest, NoSecondRequestWhileOneIsUnanswered) {
  Serve({"--answer-after-ms", "500"});
  ScreenSaverInhibitor inhibitor;
  inhibitor.Follow(true);
  inhibitor.Follow(false);
  inhibitor.Follow(true);  // going on again before the answer: the answer covers it
  Spin(1000ms);
  EXPECT_TRUE(Seen("(^|\n)Inhibit ", 1)) << saver_->Log();
  EXPECT_TRUE(Seen("UnInhibit", 0)) << "held, so kept:\n" << saver_->Log();
  inhibitor.Follow(false);
  EXPECT_TRUE(Seen("UnInhibit /org/freedesktop/ScreenSaver 1", 1)) << saver_->Log();
}

TEST_F(InhibitorTest, AServiceThatNeverAnswersCostsNothingButItsCall) {
  Serve({"--never-answer"});
  const auto started = std::chrono::steady_clock::now();
  {
    ScreenSaverInhibitor inhibitor;
    inhibitor.Follow(true);
    inhibitor.Follow(false);
    inhibitor.Follow(true);
    ASSERT_TRUE(Seen("(^|\n)Inhibit ", 1)) << saver_->Log();
  }  // gone with its request still unanswered
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms) << "waited for the service";
  Spin(2500ms);  // past the request's timeout: nothing is left to answer
  EXPECT_TRUE(Seen("(^|\n)Inhibit ", 1));
}

}  // namespace
