/*
 * Presses keys through RunKeyCommand against a scripted libVLC and checks the calls sent, the text
 * put on the picture and the state left in Playback. A test typically sets fakevlc::script, clears
 * fakevlc::calls, presses one key and reads the recorded calls back, so the clearing has to come
 * just before the press. A seek counts as under way until it has landed, and later steps build on
 * its target; tests that want independent presses therefore land the last seek first. Shutdown
 * order is read from Journal instead, which spans both fakes.
 */
#include "keyboard_commands.h"

#include <cstring>
#include <map>

#include "on_screen_feedback.h"
#include "programme.h"
#include "subtitle_cycle.h"
#include "test_support.h"
#include "virtual_keys.h"

namespace {

using Names = std::vector<std::string>;

// The programme's length in milliseconds: 4356 s, which the seek texts show as 1:12:36.
constexpr int64_t L = 4356000;

class KeysTest : public FreshState {
 protected:
  void SetUp() override {
    // The override hides the base version, so it has to be called by name, and before the
    // programme is set up on top of the fresh state.
    FreshState::SetUp();
    Programme();
  }
  // Press key with the player at time now; returns the seek target, or -1 for none.
  int64_t SeekAfter(uint16_t key, int64_t now) {
    // Without this, a press would count from the target of the seek before it and not from now,
    // and the rows of a table would depend on their order.
    LastSeekLanded();
    fakevlc::script.time = now;
    fakevlc::calls.clear();
    RunKeyCommand(key);
    auto seeks = fakevlc::CallsNamed("set_time");
    // One press may send one seek at most; a second would otherwise go unnoticed, as only the
    // first is returned.
    EXPECT_LE(seeks.size(), 1u);
    return seeks.empty() ? -1 : seeks[0].arg;
  }
};

// Steps are 10 s for Left and Right, 60 s for Up and Down, 600 s for Prior and Next. Backward
// steps stop at 0. Forward, nothing is sent from L - 10000 on; before that, a step that would
// reach L or beyond lands on L - 10000 instead. So Up from L - 60001 gives L - 1, but from L -
// 60000 it gives L - 10000.
TEST_F(KeysTest, SeekKeysAndTheirCaps) {
  struct Case {
    uint16_t key;
    int64_t now;
    int64_t target;  // -1: no seek
  } cases[] = {
      {vk::Right, L - 10000, -1},        {vk::Right, L - 10001, L - 1},
      {vk::Right, 0, 10000},             {vk::Left, 10000, 0},
      {vk::Left, 10001, 1},              {vk::Left, -1, 0},
      {vk::Up, L - 10000, -1},           {vk::Up, L - 10001, L - 10000},
      {vk::Up, L - 60000, L - 10000},    {vk::Up, L - 60001, L - 1},
      {vk::Up, 5000, 65000},             {vk::Down, 60000, 0},
      {vk::Down, 60001, 1},              {vk::Prior, L - 10000, -1},
      {vk::Prior, L - 600000, L - 10000}, {vk::Prior, L - 600001, L - 1},
      {vk::Prior, L - 605000, L - 5000}, {vk::Prior, 1000, 601000},
      {vk::Next, 600000, 0},             {vk::Next, 600001, 1},
      {vk::Home, 123456, 0},             {vk::End, 5, L - 10000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeekAfter(c.key, c.now), c.target) << "key " << c.key << " at " << c.now;
  }
}

TEST_F(KeysTest, DigitKeysJumpToStagesWithoutReadingTheTime) {
  // Replaces the programme from SetUp by one starting 1000 ms into the file, so a target that
  // forgot the offset would show.
  Programme(1000);
  for (uint16_t stage = 1; stage <= 7; ++stage) {
    EXPECT_EQ(SeekAfter(vk::Digit0 + stage, 0), programme::StageStarts[stage - 1] + 1000);
    // The target comes from the stage table and the offset alone, so the player is not asked where
    // it is.
    EXPECT_TRUE(fakevlc::CallsNamed("get_time").empty());
  }
  // A late position makes no difference: stage 4 starts at 1062187, plus the offset of 1000.
  EXPECT_EQ(SeekAfter(vk::Digit0 + 4, 4000000), 1063187);
}

TEST_F(KeysTest, EnterFollowsTheExitWindows) {
  // Offset 1000 and a length to match: every bound and target moves up 1000.
  Programme(1000);
  const int64_t o = 1000;
  // Rows sit on both sides of a bound. A window includes its first millisecond and ends just
  // before the next one's: at 423339 Enter still goes to 3610152, at 423340 to 3698156, each plus
  // the offset. Before 113281, and for a time of -1, it does nothing.
  struct Case {
    int64_t now;
    int64_t target;
  } cases[] = {
      {113280 + o, -1},          {113281 + o, 3610152 + o},
      {423339 + o, 3610152 + o}, {423340 + o, 3698156 + o},
      {423340 + 500, 3610152 + o},  // shifted bound: still window 1
      {798087 + o, 3698156 + o}, {798088 + o, 3783825 + o},
      {1055806 + o, 3871538 + o}, {1526735 + o, 3991450 + o},
      {2006965 + o, 4122456 + o}, {2755254 + o, 4122456 + o},
      {0, -1},                   {-1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeekAfter(vk::Return, c.now), c.target) << c.now;
    EXPECT_TRUE(fakevlc::CallsNamed("pause").empty()) << c.now;
  }
}

// Early runs from 2755255 to 3517308 and InTime from 3517309 to 3532750; at 3532751 Enter does
// nothing. The first press decides: after one at 2755255, another at 3517309 falls in the InTime
// window but leaves the verdict at Early.
TEST_F(KeysTest, EnterInTheDecisionWindowsSetsTheVerdictOnce) {
  struct Press {
    int64_t now;
    bool toggles;
    int32_t verdictAfter;
  };
  const std::vector<std::vector<Press>> sequences = {
      {{2755255, true, programme::Early}, {3517309, true, programme::Early}},
      {{3517308, true, programme::Early}},
      {{3517309, true, programme::InTime}, {3532750, true, programme::InTime},
       {3500000, true, programme::InTime}},
      {{3532751, false, programme::Undecided}},
  };
  for (const auto& presses : sequences) {
    // Reset per sequence only, since the presses within one must see the verdict left by those
    // before.
    Playback.Verdict = programme::Undecided;
    for (const Press& p : presses) {
      EXPECT_EQ(SeekAfter(vk::Return, p.now), -1);
      // Pausing is separate from judging: a press in these windows sends set_pause even when the
      // verdict is already fixed.
      EXPECT_EQ(fakevlc::CallsNamed("set_pause").size(), p.toggles ? 1u : 0u) << p.now;
      EXPECT_EQ(Playback.Verdict, p.verdictAfter) << p.now;
    }
  }
  // FinaleTaken must survive too, even for a press inside the InTime window.
  Playback.Verdict = programme::FinaleTaken;
  SeekAfter(vk::Return, 3520000);
  EXPECT_EQ(Playback.Verdict, programme::FinaleTaken);
}

// Steps are 10, held between 1 and 100: 12 goes down to 2, but 11 and 5 both go to 1. A reading of
// -1 is used as it is, so Add gives 9. A value is sent even if nothing changes, as at 100.
TEST_F(KeysTest, VolumeStaysWithinOneAndHundred) {
  struct Case {
    uint16_t key;
    int before, after;
  } cases[] = {
      {vk::Add, 95, 100}, {vk::Add, 100, 100}, {vk::Add, 50, 60}, {vk::Add, -1, 9},
      {vk::Subtract, 5, 1}, {vk::Subtract, 11, 1}, {vk::Subtract, 12, 2}, {vk::Subtract, -1, 1},
  };
  for (const Case& c : cases) {
    fakevlc::script.volume = c.before;
    fakevlc::calls.clear();
    RunKeyCommand(c.key);
    auto set = fakevlc::CallsNamed("audio_set_volume");
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].arg, c.after) << c.key << " from " << c.before;
  }
}

TEST_F(KeysTest, TrackCycleWrapsOverTheListedTracks) {
  int32_t ids[4] = {-1, 1, 2, 3};
  Playback.AudioTrackIds = new int32_t[4];
  std::copy(ids, ids + 4, Playback.AudioTrackIds);
  // Returns -99 when no track was set, because -1 is a real entry in the list and can't stand for
  // "none".
  auto cycle = [] {
    fakevlc::calls.clear();
    RunKeyCommand(vk::Multiply);
    auto set = fakevlc::CallsNamed("audio_set_track");
    return set.empty() ? int64_t{-99} : set[0].arg;
  };

  Playback.AudioTrackCount = 1;
  Playback.AudioTrackListed = 1;
  EXPECT_EQ(cycle(), -99) << "a single track is not cycled";

  Playback.AudioTrackCount = 3;
  Playback.AudioTrackListed = 3;
  // The last of three entries, so the next step is (2 + 1) % 3 = 0, the entry with id -1.
  Playback.AudioTrackIndex = 2;
  EXPECT_EQ(cycle(), -1);
  EXPECT_EQ(Playback.AudioTrackIndex, 0);

  Playback.AudioTrackCount = 4;
  Playback.AudioTrackListed = 4;
  // Elements of a braced list are evaluated from left to right, so the four presses happen in the
  // order written. As arguments of a function call their order would not be fixed.
  EXPECT_EQ((std::vector<int64_t>{cycle(), cycle(), cycle(), cycle()}),
            (std::vector<int64_t>{1, 2, 3, -1}));

  // A list that came up short: the entries it never filled are skipped.
  Playback.AudioTrackListed = 2;
  // With two of four entries filled, the index goes 0, 1, 0, 1; ids 2 and 3 are never sent.
  Playback.AudioTrackIndex = 0;
  EXPECT_EQ((std::vector<int64_t>{cycle(), cycle(), cycle()}), (std::vector<int64_t>{1, -1, 1}));
}

// What the volume and track keys did shows on the picture; nothing else does.
TEST_F(KeysTest, VolumeAndTrackKeysSayOnThePictureWhatTheySet) {
  auto shown = [](uint16_t key) {
    fakevlc::calls.clear();
    RunKeyCommand(key);
    const auto texts = fakevlc::CallsNamed("marquee_string");
    return texts.empty() ? std::string("(nothing)") : texts.back().text;
  };
  Playback.VideoHeight = 720;
  fakevlc::script.volume = 95;
  EXPECT_EQ(shown(vk::Add), "Volume 100%");
  fakevlc::script.volume = -1;  // no audio output: the value sent, not a read-back
  EXPECT_EQ(shown(vk::Subtract), "Volume 1%");
  // The calls were cleared before the last press, so the map holds that press's options alone: the
  // option's number as the key, its value as the value. Enable at 1 therefore can't be left over
  // from the first press.
  std::map<std::string, int64_t> marquee;
  for (const fakevlc::Call& c : fakevlc::CallsNamed("marquee_int")) marquee[c.text] = c.arg;
  EXPECT_EQ(marquee[std::to_string(libvlc_marquee_Enable)], 1) << "enabled at every press";
  EXPECT_EQ(marquee[std::to_string(libvlc_marquee_Timeout)], 1500);
  EXPECT_EQ(marquee[std::to_string(libvlc_marquee_Size)], 720 / 18) << "a part of the video's height";

  const int32_t ids[] = {-1, 1, 2};
  // The null third name makes the text fall back to "Track 2". The first name is in another
  // language on purpose of the check: the text for id -1 is "Audio off", whatever the list calls
  // it.
  char* names[] = {strdup("Désactiver"), strdup("Track 1 - [English]"), nullptr};
  Playback.AudioTrackIds = new int32_t[3];
  Playback.AudioTrackNames = new char*[3];
  std::copy(ids, ids + 3, Playback.AudioTrackIds);
  std::copy(names, names + 3, Playback.AudioTrackNames);
  Playback.AudioTrackCount = Playback.AudioTrackListed = 3;
  EXPECT_EQ((std::vector<std::string>{shown(vk::Multiply), shown(vk::Multiply), shown(vk::Multiply)}),
            (std::vector<std::string>{"Track 1 - [English]", "Track 2", "Audio off"}));

  for (uint16_t key : {vk::Space, vk::Return}) EXPECT_EQ(shown(key), "(nothing)") << key;
}

// The marquee reads its text as a strftime() format: every % is doubled, so
// that a name shows as the file gives it and never hangs Windows' runtime.
TEST_F(KeysTest, TextsWithPercentSignsShowAsTheyAre) {
  EXPECT_EQ(MarqueeText("Volume 90%"), "Volume 90%%");
  EXPECT_EQ(MarqueeText("%%d"), "%%%%d");
  EXPECT_EQ(MarqueeText(""), "");
  Playback.VideoHeight = 720;
  const int32_t ids[] = {-1, 1, 2, 3};
  // Names that a time format would alter: an undoubled "%d" would come out as the day of the
  // month.
  char* names[] = {strdup("Disable"), strdup("50%mix"), strdup("%d %H:%M"), strdup("100%")};
  Playback.AudioTrackIds = new int32_t[4];
  Playback.AudioTrackNames = new char*[4];
  std::copy(ids, ids + 4, Playback.AudioTrackIds);
  std::copy(names, names + 4, Playback.AudioTrackNames);
  Playback.AudioTrackCount = Playback.AudioTrackListed = 4;
  // Cycling starts at entry 0, so three presses reach entries 1 to 3 in this order.
  for (const char* name : {"50%mix", "%d %H:%M", "100%"}) {
    fakevlc::calls.clear();
    RunKeyCommand(vk::Multiply);
    EXPECT_EQ(fakevlc::CallsNamed("marquee_string").at(0).text, name);
  }
}

// A seek says where it landed in programme time; a digit names its stage.
// Enter's exits are the programme's own moments and say nothing.
TEST_F(KeysTest, SeeksSayWhereTheyLanded) {
  auto shown = [](uint16_t key, int64_t now) {
    // Lands the previous row's seek, so that this row counts from its own now.
    LastSeekLanded();
    fakevlc::script.time = now;
    fakevlc::calls.clear();
    RunKeyCommand(key);
    const auto texts = fakevlc::CallsNamed("marquee_string");
    return texts.empty() ? std::string("(nothing)") : texts.back().text;
  };
  // Times are cut to whole seconds, not rounded: Prior from 200551 lands on 800551 and reads
  // 0:13:20. Return at 500000 does jump, but shows nothing, and neither does a Right that is
  // refused near the end.
  const struct {
    uint16_t key;
    int64_t now;
    const char* text;
  } cases[] = {
      {vk::Prior, 200551, "0:13:20 / 1:12:36"},  {vk::Right, 0, "0:00:10 / 1:12:36"},
      {vk::Right, 999, "0:00:10 / 1:12:36"},     {vk::Left, 5000, "0:00:00 / 1:12:36"},
      {vk::Up, 1000, "0:01:01 / 1:12:36"},       {vk::Down, 3600000, "0:59:00 / 1:12:36"},
      {vk::Next, 3600000, "0:50:00 / 1:12:36"},  {vk::Home, 9000, "0:00:00 / 1:12:36"},
      {vk::End, 0, "1:12:26 / 1:12:36"},         {vk::Right, L - 10000, "(nothing)"},
      {uint16_t{vk::Digit0 + 3}, 0, "Stage 3"},  {uint16_t{vk::Digit0 + 7}, 0, "Stage 7"},
      {vk::Return, 500000, "(nothing)"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(c.key, c.now), c.text) << c.key << " at " << c.now;
}

// Keys sent one after another: libVLC reports each earlier seek's landing
// while the next seek is on its way, and each step still counts from the last.
TEST_F(KeysTest, KeysInQuickSuccessionAddUpOverLandingsOfEarlierSeeks) {
  const int64_t stage6 = programme::StageStarts[5];
  fakevlc::calls.clear();
  RunKeyCommand(vk::Digit0 + 6);
  RunKeyCommand(vk::Prior);
  // The landing of the digit's seek, 10 ms off its target, arriving while Prior's seek is under
  // way. Up must add its 60 s to stage6 + 600000, not to this report.
  PlayerReports(stage6 - 10);
  RunKeyCommand(vk::Up);
  PlayerReports(stage6 + 600000 - 10);
  RunKeyCommand(vk::Right);
  std::vector<int64_t> seeks;
  for (const auto& call : fakevlc::CallsNamed("set_time")) seeks.push_back(call.arg);
  // Exact sums, 600000 + 60000 + 10000, so a step that took up a reported time would be out by at
  // least 10 ms.
  EXPECT_EQ(seeks, (std::vector<int64_t>{stage6, stage6 + 600000, stage6 + 660000, stage6 + 670000}));
}

TEST_F(KeysTest, SeekTextsCountFromTheProgrammesStart) {
  // SetUp has already set up a programme without this offset; that state is cleared before the new
  // one is made.
  ClearProgramState();
  Programme(2000);  // two seconds of other material first
  fakevlc::script.time = 0;
  RunKeyCommand(vk::Home);
  EXPECT_EQ(fakevlc::CallsNamed("marquee_string").back().text, "0:00:00 / 1:12:36") << "before it: 0";
  // The text leaves out the 2000 ms in front: 4356000 - 10000 reads 1:12:26, as it does with no
  // offset.
  RunKeyCommand(vk::End);
  EXPECT_EQ(fakevlc::CallsNamed("marquee_string").back().text, "1:12:26 / 1:12:36");
}

TEST(SubtitleCycle, NextEntryWrapsRound) {
  const int ids[] = {-1, 3, 4};
  // count limits how much of ids is looked at: with 2, id 3 is the last entry and the next is 0. A
  // list of one wraps onto itself.
  struct Case {
    std::size_t count;
    int current;
    std::size_t next;
  } cases[] = {
      {3, -1, 1}, {3, 3, 2}, {3, 4, 0},  // after the last: back to Disable
      {3, 9, 0},                          // not listed: the first entry
      {1, -1, 0}, {2, 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextSubtitleIndex(ids, c.count, c.current), c.next) << c.count << " from " << c.current;
  }
}

// Keypad / goes by the list libVLC gives at the press and says what it chose.
TEST_F(KeysTest, KeypadSlashCyclesTheSubtitlesOfTheMomentsList) {
  // Gives the id set and the text shown as one string, with -99 for no track set, since -1 is the
  // id that turns subtitles off.
  auto press = [] {
    fakevlc::calls.clear();
    RunKeyCommand(vk::Divide);
    const auto set = fakevlc::CallsNamed("video_set_spu");
    const auto text = fakevlc::CallsNamed("marquee_string");
    return std::to_string(set.empty() ? -99 : set[0].arg) + " " + (text.empty() ? "" : text[0].text);
  };
  EXPECT_EQ(press(), "-99 ") << "no subtitle list: nothing";
  fakevlc::script.subtitleIds = {-1};
  EXPECT_EQ(press(), "-99 ") << "only Disable: nothing";
  fakevlc::script.subtitleIds = {-1, 3, 4};
  fakevlc::script.subtitle = -1;
  EXPECT_EQ((std::vector<std::string>{press(), press(), press()}),
            (std::vector<std::string>{"3 subtitle 3", "4 subtitle 4", "-1 Subtitles off"}));
  // The next entry follows from the player's current track, not from a remembered index: the last
  // press left -1, yet this one moves on from 3 to 4.
  fakevlc::script.subtitle = 3;  // libVLC chose one by itself: the next is after it
  fakevlc::script.subtitleIds = {-1, 3, 4, 7};  // and a .srt turned up late
  EXPECT_EQ(press(), "4 subtitle 4");
  fakevlc::script.subtitle = 4;
  EXPECT_EQ(press(), "7 subtitle 7");
  EXPECT_EQ(fakevlc::LiveObjects(), 0) << "each list is released";
}

// The media keys: play/pause as Space; play and pause only where they change
// something, by what the viewer last asked for, whatever libVLC's state has
// come to yet; stop as Escape.
TEST_F(KeysTest, MediaKeys) {
  auto acts = [](uint16_t key) {  // the pauses and go-ons sent
    fakevlc::calls.clear();
    RunKeyCommand(key);
    Names sent;
    for (const fakevlc::Call& c : fakevlc::CallsNamed("set_pause")) sent.push_back("set_pause " + std::to_string(c.arg));
    return sent;
  };
  // No Paused or Playing event is fired until further down, so the keys up to there are judged by
  // the last request alone.
  EXPECT_EQ(acts(vk::Play), Names{}) << "moving already";
  EXPECT_EQ(acts(vk::MediaPlayPause), Names{"set_pause 1"});
  EXPECT_EQ(acts(vk::Pause), Names{}) << "paused already, though libVLC has not said so yet";
  EXPECT_EQ(acts(vk::Play), Names{"set_pause 0"}) << "on again (and looks for the next hold)";
  EXPECT_EQ(acts(vk::Pause), Names{"set_pause 1"});
  fakevlc::Fire(libvlc_MediaPlayerPaused);
  EXPECT_EQ(acts(vk::Pause), Names{}) << "paused";
  EXPECT_EQ(acts(vk::MediaPlayPause), Names{"set_pause 0"});
  // The comparison below is with the whole journal, so whatever was logged before the stop key is
  // dropped.
  Journal.clear();
  RunKeyCommand(vk::MediaStop);
  EXPECT_EQ(Journal, (Names{"hide", "give back", "stop", "terminate"}));
}

TEST_F(KeysTest, EscapeHidesGivesBackTheDesktopThenStopsThenTerminates) {
  RunKeyCommand(vk::Escape);
  EXPECT_EQ(Playback.Playing, 0);
  EXPECT_EQ(Journal, (Names{"hide", "give back", "stop", "terminate"}));
}

TEST_F(KeysTest, SpaceTogglesAndUnboundKeysDoNothing) {
  RunKeyCommand(vk::Space);
  // The list must match exactly: one explicit set_pause and no other player call, such as a
  // reading of the time.
  EXPECT_EQ(fakevlc::CallNames(), Names{"set_pause"});
  EXPECT_EQ(fakevlc::calls.at(0).arg, 1);
  fakevlc::calls.clear();
  // Digits 0, 8 and 9 have no stage. 0 is also what VirtualKeyFor returns for a key without a
  // command, so it has to pass through here without effect.
  const uint16_t unbound[] = {'A', 'Z', 112 /* F1 */, 9 /* Tab */, 187 /* main + */,
                              189 /* main - */, vk::Digit0, vk::Digit0 + 8, vk::Digit0 + 9,
                              vk::Numpad0 + 1, vk::Decimal, 0, 0xFFFF};
  for (uint16_t key : unbound) RunKeyCommand(key);
  EXPECT_TRUE(fakevlc::calls.empty());
  // The shell is left alone as well, so no hold timer is set or cancelled.
  EXPECT_TRUE(recshell::events.empty());
}

}  // namespace
