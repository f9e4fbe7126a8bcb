/*
 * Runs start-up against a fake libVLC and a recording shell, and checks the calls, the shell
 * events and the Playback state that result. A test scripts the fakes, starts through StartWith or
 * RunStartup and compares; ReleasePlayer then frees what the start left behind. The fakes and
 * Playback are shared state, so a test that starts more than once calls FreshState::SetUp before
 * each further start and scripts the fakes after that call. The plain tests check message text,
 * panel placement, display width and offset parsing by value.
 */
#include "copy_container.h"
#include "startup.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

#include "display_size.h"
#include "teardown.h"
#include "teardown_bound.h"
#include "test_support.h"
#include "ts_head.h"

// Lets a test make the track-id allocation fail, as a machine out of memory would.
static bool failArrayAllocation = false;
// Replaces the non-throwing array form for the whole test program, so new (std::nothrow) T[n] in
// the code under test comes through here. Being noexcept, it has to turn bad_alloc into a null
// pointer; an exception that got out would end the program.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (failArrayAllocation) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace {

using Names = std::vector<std::string>;

const std::string Video = "/videos/programme.mp4";

// The panel is bound through the call the system's libVLC takes.
#ifdef _WIN32
const std::string BindingCall = "set_hwnd";
#else
const std::string BindingCall = "set_xwindow";
#endif

class StartupTest : public FreshState {
 protected:
  void SetUp() override {
    FreshState::SetUp();
    // The OutOfMemory case leaves the flag set, which would make later tests fail to allocate.
    // Loops that call FreshState::SetUp directly skip this reset, so their cases must leave the
    // flag alone.
    failArrayAllocation = false;
  }
  void StartWith(std::vector<std::string> args) {
    recshell::setup.args = std::move(args);
    recshell::setup.files.insert(Video);
    RunStartup();
  }
  std::string OpenedPath() {
    auto opened = fakevlc::CallsNamed("media_new_path");
    return opened.empty() ? "" : opened.front().text;
  }
  // The calls made, with the measuring wait's polling left out: what comes
  // between the paused start and the final size reading.
  static Names WithoutWait(Names names) {
    const auto paused = std::find(names.begin(), names.end(), "set_pause");
    const auto lastSize = std::find(names.rbegin(), names.rend(), "video_get_size");
    // base() of a reverse iterator points one past its element, so lastSize.base() - 1 is the last
    // video_get_size itself. What lies strictly between it and the first set_pause is erased:
    // set_pause, video_get_size, get_length, video_get_size becomes set_pause, video_get_size. If
    // a start fails before these calls, the names come back whole.
    if (paused != names.end() && lastSize != names.rend() && paused < lastSize.base() - 1) {
      names.erase(paused + 1, lastSize.base() - 1);
    }
    return names;
  }
  bool DialogShown() {
    for (const auto& e : recshell::events)
      if (e == "dialog") return true;
    return false;
  }
};

TEST_F(StartupTest, SuccessMakesTheCallsInOrderAndStartsPlaying) {
  StartWith({Video});
  // The window is bound before the first play, as libVLC would otherwise open one of its own.
  // media_release comes twice: for the media the player was made from, and for the reference that
  // player_get_media returns.
  EXPECT_EQ(WithoutWait(fakevlc::CallNames()),
            (Names{"new", "media_new_path", "player_new_from_media", "media_release", BindingCall,
                   "set_key_input", "play", "set_pause", "video_get_size", "player_get_media",
                   "media_tracks_get", "media_tracks_release", "media_release", "get_length",
                   "audio_get_track_count", "set_time", "play"}));
  EXPECT_EQ(fakevlc::calls[0].arg, 1);  // the quiet option: libVLC's log stays in
  EXPECT_EQ(fakevlc::CallsNamed(BindingCall)[0].arg, static_cast<int64_t>(recshell::setup.viewWindow));
  EXPECT_EQ(fakevlc::CallsNamed("set_key_input")[0].arg, 0);
  EXPECT_EQ(fakevlc::CallsNamed("set_pause")[0].arg, 1);
  EXPECT_EQ(fakevlc::CallsNamed("set_time")[0].arg, 0);
  EXPECT_EQ(recshell::events, (Names{"sleep 10", "bounds"})) << "known at once: one poll";
  EXPECT_EQ(Playback.Playing, 1);
  EXPECT_EQ(Playback.VideoLength, 4356000);
  EXPECT_EQ(Playback.ErrorCode, 0);
  EXPECT_EQ(fakevlc::LiveObjects(), 2);  // instance and player, until the form goes
  ReleasePlayer();
  EXPECT_EQ(fakevlc::LiveObjects(), 0);
}

// An MPEG-PS copy plays through libVLC's avformat demuxer; others as libVLC chooses.
TEST_F(StartupTest, AProgramStreamCopyIsOpenedWithTheAvformatDemuxer) {
  if (!DemuxOption(ContainerKind::ProgramStream)) GTEST_SKIP() << "this system's libVLC keeps its own PS demuxer";
  recshell::setup.fileStart = std::string("\0\0\1\xba", 4) + std::string(60, '\0');
  StartWith({Video});
  const auto options = fakevlc::CallsNamed("media_add_option");
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(options[0].text, ":demux=avformat");
  const Names names = fakevlc::CallNames();
  // Index 2 is right after new and media_new_path. The option belongs to the media, so it has to
  // be there before a player is made from it.
  EXPECT_EQ(std::find(names.begin(), names.end(), "media_add_option") - names.begin(), 2) << "before the player";

  ReleasePlayer();
  FreshState::SetUp();
  recshell::setup.fileStart = "RIFF\0\0\0\0AVI LIST";
  StartWith({Video});
  EXPECT_TRUE(fakevlc::CallsNamed("media_add_option").empty());
  ReleasePlayer();
}

TEST_F(StartupTest, CommandLineChoosesPathAndOffset) {
  const std::string other = "/videos/other.mkv";
  const std::string dir = "/videos";
  const std::string fits(199, 'a');
  // Built by appending: GCC 12 at -O2 and up reports a false -Wrestrict on
  // "literal" + std::string(...) (its bug 105651).
  const std::string tooLong = std::string("12").append(198, 'b');
  // Arguments are taken in order, each as a path or as an offset, and the last of each kind wins:
  // "7", "9" gives 9, and a second file replaces the first. A path that is accepted leaves the
  // offset alone, so "-2500" before Video still counts.
  struct Case {
    std::vector<std::string> args;
    std::string path;  // empty: the dialog opens
    int32_t offset;
  } cases[] = {
      {{Video}, Video, 0},
      {{Video, "-2500"}, Video, -2500},
      {{"-2500", Video}, Video, -2500},
      {{Video, other}, other, 0},
      {{"7", "9"}, "", 9},
      {{"12abc"}, "", 12},
      {{"abc"}, "", 0},
      {{"12", "abc", Video}, Video, 0},  // a later non-number resets the offset
      {{"  +42x"}, "", 42},
      {{dir}, "", 0},               // a directory is an offset, and reads as 0
      {{fits}, fits, 0},            // 199 bytes fit
      {{tooLong}, "", 12},          // 200 bytes do not: parsed as an offset
      {{Video, tooLong}, Video, 12},
  };
  for (const Case& c : cases) {
    FreshState::SetUp();
    // tooLong is listed as an existing file, so only its length can keep it from being opened.
    // StartWith adds Video to this set.
    recshell::setup.files = {other, fits, tooLong};
    StartWith(c.args);
    const std::string context = ::testing::PrintToString(c.args);
    EXPECT_EQ(OpenedPath(), c.path) << context;
    EXPECT_EQ(DialogShown(), c.path.empty()) << context;
    EXPECT_EQ(Playback.StartOffset, c.offset) << context;
    ReleasePlayer();
  }
}

TEST_F(StartupTest, DialogPathIsTakenWholeOrNotAtAll) {
  struct Case {
    size_t length;
    bool opened;
  } cases[] = {{199, true}, {200, false}, {5000, false}};
  for (const Case& c : cases) {
    FreshState::SetUp();
    recshell::setup.dialogConfirms = true;
    recshell::setup.dialogPath = std::string("/").append(c.length - 1, 'p');
    RunStartup();
    EXPECT_EQ(OpenedPath(), c.opened ? recshell::setup.dialogPath : "") << c.length;
    if (!c.opened) {
      // The events run dialog, hide, message, just as after a cancelled dialog, so the message is
      // at index 2.
      EXPECT_EQ(recshell::events.at(2), "message Tessovar|USAGE: tessovar <filename>");
    }
    ReleasePlayer();
  }
}

// One way for start-up to fail. script prepares the fakes before the start; as a plain function
// pointer it takes only lambdas without captures, which reach the fakes through globals. calls is
// compared after WithoutWait has removed the polling.
struct FailureCase {
  const char* name;
  void (*script)();
  const char* message;
  Names calls;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class StartupFailure : public StartupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailure, ShowsItsMessageAndReleasesEverything) {
  const FailureCase& c = GetParam();
  c.script();
  StartWith({Video});
  EXPECT_EQ(recshell::events.back(), "terminate");
  // Polling sleeps and panel placement may come earlier, depending on how far the start got, so
  // only the last three events are compared.
  const Names tail(recshell::events.end() - 3, recshell::events.end());
  EXPECT_EQ(tail, (Names{"hide", std::string("message Tessovar|") + c.message, "terminate"}));
  EXPECT_EQ(WithoutWait(fakevlc::CallNames()), c.calls);
  EXPECT_EQ(Playback.Playing, 0);
  EXPECT_EQ(Playback.ErrorCode, 0);
  // This has to cope with whatever the failed start left: nothing for NoInstance, an instance
  // alone for NoMedia and NoPlayer, and both instance and player for the rest.
  ReleasePlayer();
  EXPECT_EQ(fakevlc::LiveObjects(), 0);
  EXPECT_EQ(Playback.VlcPlayer, nullptr);
  EXPECT_EQ(Playback.VlcInstance, nullptr);
}

// The calls of a start that gets as far as reading the length. It is built from BindingCall, so it
// has to be defined after it.
const Names Measured = {"new", "media_new_path", "player_new_from_media", "media_release",
                        BindingCall, "set_key_input", "play", "set_pause", "video_get_size",
                        "player_get_media", "media_tracks_get", "media_tracks_release",
                        "media_release", "get_length"};

Names Then(Names first, const Names& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// OneSecondShort: 1 h 12 min 36 s is 4356000 ms, so 4355000 is 1000 ms short, hence the -1000 in
// the message. The last argument makes each case's name part of its test name, so names must be
// unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, StartupFailure,
    ::testing::Values(
        FailureCase{"NoInstance", [] { fakevlc::script.failNew = true; },
                    "VLC ERROR: libvlc_new() failed!", {"new"}},
        FailureCase{"NoMedia", [] { fakevlc::script.failMediaNew = true; },
                    "VLC ERROR: libvlc_media_new_path() failed!", {"new", "media_new_path"}},
        FailureCase{"NoPlayer", [] { fakevlc::script.failPlayerNew = true; },
                    "VLC ERROR: libvlc_media_player_new_from_media() failed!",
                    {"new", "media_new_path", "player_new_from_media", "media_release"}},
        FailureCase{"LengthZero", [] { fakevlc::script.length = 0; },
                    "VLC ERROR: libvlc_media_player_get_length() failed!", Measured},
        FailureCase{"LengthUnknown", [] { fakevlc::script.length = -1; },
                    "VLC ERROR: libvlc_media_player_get_length() failed!", Measured},
        FailureCase{"OneSecondShort", [] { fakevlc::script.length = 4355000; },
                    "ERROR: Video Length Not 1h12:36 !\n"
                    "The file is 1:12:35.000 long.\n"
                    "If 1.0 s of its start are missing: tessovar <file> -1000",
                    Measured},
        FailureCase{"OutOfMemory",
                    [] {
                      // With a single track no list is allocated, so the failure needs more than
                      // one to show.
                      fakevlc::script.trackCount = 3;
                      failArrayAllocation = true;
                    },
                    "ERROR: Out Of Memory!", Then(Measured, {"audio_get_track_count"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, NoPathAndDialogCancelledNeverTouchesLibVlc) {
  StartWith({});
  EXPECT_EQ(recshell::events,
            (Names{"dialog", "hide", "message Tessovar|USAGE: tessovar <filename>", "terminate"}));
  EXPECT_TRUE(fakevlc::calls.empty());
}

TEST(OutcomeMessage, UnknownCodesAreNumberedAndLongTextIsCut) {
  char message[MessageCapacity];
  FormatOutcomeMessage(5, "", message, sizeof message);
  EXPECT_STREQ(message, "ERROR # 5");
  FormatOutcomeMessage(-7, "", message, sizeof message);
  EXPECT_STREQ(message, "ERROR # -7");
  const std::string longText(500, 'x');
  FormatOutcomeMessage(outcome::VlcFailed, longText.c_str(), message, sizeof message);
  // "VLC ERROR: " takes 11 bytes and the terminating zero one more, which leaves MessageCapacity -
  // 12 for the text.
  EXPECT_EQ(std::string(message), std::string("VLC ERROR: ").append(MessageCapacity - 12, 'x'));
}

TEST_F(StartupTest, AudioTracksAreCopiedFromThePlayersList) {
  // The count and the list come from separate libVLC calls and may disagree, so copying stops at
  // the smaller: a count of 4 with two entries lists 2, and so does a count of 2 with three. With
  // no list at all the count itself becomes 0.
  struct Case {
    int count;
    std::vector<int> list;
    int expectedCount;
    std::vector<int> expectedIds;  // empty: nothing allocated
  } cases[] = {
      {0, {}, 0, {}},
      {1, {-1}, 1, {}},                          // one track: nothing to cycle
      {4, {-1, 1, 2, 3}, 4, {-1, 1, 2, 3}},
      {4, {-1, 1}, 4, {-1, 1}},                  // list shorter than the count
      {2, {-1, 1, 2}, 2, {-1, 1}},               // longer: stops at the count
      {3, {}, 0, {}},                            // no list at all
  };
  for (const Case& c : cases) {
    FreshState::SetUp();
    fakevlc::script.trackCount = c.count;
    fakevlc::script.trackIds = c.list;
    StartWith({Video});
    EXPECT_EQ(Playback.AudioTrackCount, c.expectedCount) << c.count;
    if (c.expectedIds.empty()) {
      EXPECT_EQ(Playback.AudioTrackListed, 0);
    } else {
      ASSERT_NE(Playback.AudioTrackIds, nullptr);
      EXPECT_EQ(std::vector<int>(Playback.AudioTrackIds,
                                 Playback.AudioTrackIds + Playback.AudioTrackListed),
                c.expectedIds);
      for (int i = Playback.AudioTrackListed; i < Playback.AudioTrackCount; ++i)
        EXPECT_EQ(Playback.AudioTrackIds[i], 0) << "unfilled entries are zero";
      for (int i = 0; i < Playback.AudioTrackListed; ++i)
        EXPECT_EQ(std::string(Playback.AudioTrackNames[i]), "track " + std::to_string(c.expectedIds[i]));
    }
    EXPECT_EQ(Playback.Playing, 1);
    ReleasePlayer();
    EXPECT_EQ(fakevlc::LiveObjects(), 0) << "the description list is released";
  }
}

TEST(PanelPlacement, CentresSmallerVideoAndFillsOtherwise) {
  // The video is centred only if it is smaller than the screen both ways. With 639x479, (800 -
  // 639) / 2 = 80.5 gives 80 and (600 - 479) / 2 = 60.5 gives 60. A size of 0x0 is no special case
  // here and yields an empty panel at 400,300; filling the screen for an unknown size is left to
  // the caller. As a signed 32-bit number, 4000000000 would be negative and pass for small.
  struct Case {
    int32_t w, h;
    uint32_t vw, vh;
    PanelBounds expected;
  } cases[] = {
      {800, 600, 640, 480, {80, 60, 640, 480}},
      {800, 600, 800, 450, {0, 0, 800, 600}},   // as wide as the screen
      {800, 600, 639, 479, {80, 60, 639, 479}},  // halves truncate
      {800, 600, 640, 600, {0, 0, 800, 600}},   // as tall as the screen
      {800, 600, 1920, 1080, {0, 0, 800, 600}},
      {800, 600, 0, 0, {400, 300, 0, 0}},
      {800, 600, 4000000000u, 10, {0, 0, 800, 600}},  // no wrap-around
  };
  for (const Case& c : cases) {
    const PanelBounds b = PlacePanel(c.w, c.h, c.vw, c.vh);
    EXPECT_EQ((std::vector<int>{b.Left, b.Top, b.Width, b.Height}),
              (std::vector<int>{c.expected.Left, c.expected.Top, c.expected.Width,
                                c.expected.Height}))
        << c.vw << "x" << c.vh;
  }
}

// The measuring wait ends as soon as length and size are known; a second
// after launch for a file the player has opened and cannot measure; after
// 10 s for one it is still opening.
TEST_F(StartupTest, MeasuringWaitEndsAtTheFirstOfItsThreeEndings) {
  struct Case {
    const char* name;
    libvlc_state_t state;     // while nothing is known
    int64_t knownAfterMs;     // when length and size become known; -1: never
    int waitedMs;
    bool plays;
  } cases[] = {
      {"known at once", libvlc_Paused, 0, 10, true},
      {"known after 350 ms", libvlc_Opening, 350, 350, true},
      {"damaged: paused, no length", libvlc_Paused, -1, 1000, false},
      {"empty: ended, no length", libvlc_Ended, -1, 1000, false},
      {"slow disk: opening for 3 s", libvlc_Opening, 3000, 3000, true},
      {"buffering for 4 s", libvlc_Buffering, 4000, 4000, true},
      {"opening for ever", libvlc_Opening, -1, 10000, false},
  };
  for (const Case& c : cases) {
    FreshState::SetUp();
    const int64_t startUs = fakevlc::script.clockUs;
    auto known = [&] {
      return c.knownAfterMs >= 0 && fakevlc::script.clockUs - startUs >= c.knownAfterMs * 1000;
    };
    // Time moves only when start-up sleeps: each sleep advances the fake clock, which counts
    // microseconds, and then sets what the next poll will see. The lambda refers to this pass's
    // locals, so it must not be called after the pass ends.
    recshell::setup.onSleep = [&](int ms) {
      fakevlc::script.clockUs += int64_t{ms} * 1000;
      fakevlc::script.length = known() ? 4356000 : -1;
      fakevlc::script.sizeResult = known() ? 0 : -1;
      fakevlc::script.state = known() ? libvlc_Paused : c.state;
    };
    // The hook first runs at the first sleep, so what start-up sees before that is set here.
    fakevlc::script.length = -1;
    fakevlc::script.sizeResult = -1;
    fakevlc::script.state = c.state;
    StartWith({Video});
    const auto sleeps = std::count(recshell::events.begin(), recshell::events.end(), "sleep 10");
    // Each poll logs one "sleep 10", so 350 ms is 35 of them.
    EXPECT_EQ(sleeps * 10, c.waitedMs) << c.name;
    EXPECT_EQ(Playback.Playing, c.plays ? 1 : 0) << c.name;
    ReleasePlayer();
  }
}

// Reading the copy's head and measuring it share the one 10 s bound, counted
// from the start: a head read that takes 7 s leaves the measuring 3 s.
TEST_F(StartupTest, TheHeadReadAndTheMeasuringShareOneBound) {
  recshell::setup.onReadFile = [] { fakevlc::script.clockUs += 7000000; };
  fakevlc::script.length = -1;
  fakevlc::script.sizeResult = -1;
  // Still opening, so the one-second ending for an opened file does not apply and only the shared
  // bound ends the wait: 10 s less 7 s leaves 300 polls of 10 ms.
  fakevlc::script.state = libvlc_Opening;
  StartWith({Video});
  EXPECT_EQ(std::count(recshell::events.begin(), recshell::events.end(), "sleep 10") * 10, 3000);
  EXPECT_EQ(Playback.Playing, 0);
  ReleasePlayer();
}

// A head that comes slowly, as from a disk that spins up, is still read.
TEST_F(StartupTest, ASlowHeadStillGivesTheCopysLead) {
  recshell::setup.fileStart = TsHead(700, 1600);
  // This delay is in real time, unlike the fake clock moved in the test above. The lead expected
  // below is the difference of the two TsHead arguments, 1600 - 700 = 900.
  recshell::setup.onReadFile = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
  StartWith({Video});
  EXPECT_EQ(PictureLeadMs(), 900);
  EXPECT_EQ(Playback.Playing, 1);
  ReleasePlayer();
}

TEST(DisplaySize, StoredWidthTimesTheSampleAspectRatio) {
  // 720 at 64:45 is 720 * 64 / 45 = 1024; at 32:27 it is 853.3, cut to 853. A zero on either side
  // of the ratio leaves the stored width as it is, and a result beyond 32 bits stops at
  // 4294967295.
  struct Case {
    uint32_t stored;
    unsigned num, den;
    uint32_t shown;
  } cases[] = {
      {640, 1, 1, 640},   {720, 64, 45, 1024}, {720, 16, 15, 768}, {720, 32, 27, 853},
      {720, 8, 9, 640},   {720, 0, 0, 720},    {720, 4, 0, 720},   {720, 0, 3, 720},
      {4000000000u, 64, 45, 4294967295u},  // no wrap-around
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayWidth(c.stored, c.num, c.den), c.shown) << c.stored << " at " << c.num << ":" << c.den;
  }
}

TEST_F(StartupTest, AnamorphicCopyGetsAPanelOfItsDisplaySize) {
  // On the 1280x720 screen, 720x576 at 64:45 is shown 1024 wide, so left is (1280 - 1024) / 2 =
  // 128 and top (720 - 576) / 2 = 72. At 4:3 a stored 1280 becomes 1706, more than the screen has,
  // and the panel fills it.
  struct Case {
    unsigned w, h, num, den;
    recshell::Bounds panel;
  } cases[] = {
      {720, 576, 64, 45, {128, 72, 1024, 576}},
      {720, 480, 32, 27, {213, 120, 853, 480}},
      {640, 480, 1, 1, {320, 120, 640, 480}},  // square pixels: placed as ever
      {640, 480, 0, 0, {320, 120, 640, 480}},  // an unknown ratio counts as square
      {1280, 576, 4, 3, {0, 0, 1280, 720}},    // shown wider than the screen: fills it
  };
  for (const Case& c : cases) {
    FreshState::SetUp();
    recshell::setup.screen = {1280, 720};
    fakevlc::script.width = c.w;
    fakevlc::script.height = c.h;
    fakevlc::script.sarNum = c.num;
    fakevlc::script.sarDen = c.den;
    StartWith({Video});
    ASSERT_EQ(recshell::viewBounds.size(), 1u);
    EXPECT_EQ(recshell::viewBounds[0], c.panel) << c.w << "x" << c.h << " " << c.num << ":" << c.den;
    EXPECT_EQ(fakevlc::LiveObjects(), 2) << "the media taken back is released again";
    ReleasePlayer();
  }
  FreshState::SetUp();
  fakevlc::script.noMedia = true;
  StartWith({Video});
  EXPECT_EQ(recshell::viewBounds.at(0), (recshell::Bounds{80, 60, 640, 480})) << "no media: square";
  ReleasePlayer();
}

TEST_F(StartupTest, UnknownVideoSizeFillsTheScreenUntilThePictureComes) {
  fakevlc::script.sizeResult = -1;
  StartWith({Video});
  ASSERT_EQ(recshell::viewBounds.size(), 1u);
  EXPECT_EQ(recshell::viewBounds[0], (recshell::Bounds{0, 0, 800, 600}));
  // May be called again and again: without a size it leaves the panel alone, and once a size has
  // been taken up further calls place nothing.
  TakeUpALateVideoSize();
  EXPECT_EQ(recshell::viewBounds.size(), 1u) << "still no size: as it was";
  // The picture comes once playing: the panel takes its size, once.
  fakevlc::script.sizeResult = 0;
  TakeUpALateVideoSize();
  TakeUpALateVideoSize();
  ASSERT_EQ(recshell::viewBounds.size(), 2u);
  EXPECT_EQ(recshell::viewBounds[1], (recshell::Bounds{80, 60, 640, 480}));
  ReleasePlayer();
}

TEST(ParseOffset, ReadsLikeAtoiClampedTo32Bits) {
  // White space, at most one sign, then digits up to the first other character; without digits the
  // value is 0, so "+-3" and a path both give 0. The lowest value is written -2147483647 - 1
  // because 2147483648 does not fit an int before the minus is applied.
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"0", 0}, {"-113280", -113280}, {"+5", 5}, {" \t\n42", 42}, {"12abc", 12},
      {"abc", 0}, {"", 0}, {"-", 0}, {"+-3", 0}, {"- 3", 0}, {"3 4", 3},
      {"2147483647", 2147483647}, {"2147483648", 2147483647},
      {"-2147483648", -2147483647 - 1}, {"-2147483649", -2147483647 - 1},
      {"99999999999999999999999999", 2147483647}, {"-99999999999999999999999", -2147483647 - 1},
      {"/videos/programme.mp4", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOffset(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(StartupTest, TeardownStopsOnCloseAndReleasesPlayerBeforeInstance) {
  // Both calls have to work before anything was started, when there is no player or instance yet.
  EndPlayback();
  ReleasePlayer();
  EXPECT_TRUE(fakevlc::calls.empty()) << "nothing to stop or release";
  StartWith({Video});
  fakevlc::calls.clear();
  // Cleared after the start, so that the journal holds the teardown alone. The player was made
  // from the instance and so has to be released before it.
  Journal.clear();
  EndPlayback();
  ReleasePlayer();
  EXPECT_EQ(Journal, (Names{"give back", "stop", "player_release", "release"}));
}

}  // namespace
