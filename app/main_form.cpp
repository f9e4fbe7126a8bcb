/*
 * Holds the window and turns its events into calls of the program logic. Keys, the periodic tick
 * and the hold timer each run their command first and then FollowPicture, which passes the
 * resulting state on to the screen saver and MPRIS. Screen changes take another path: they restart
 * a settle timer, and only when it runs out is the form placed again. The desktop services are
 * made by StartDesktopIntegration; until then FollowPicture finds null pointers and does nothing.
 * The destructor takes the services down before the player they use.
 */
#include "main_form.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "audio_output_reopen.h"
#include "hold_point_watcher.h"
#include "key_mapping.h"
#include "keyboard_commands.h"
#include "picture_clock.h"
#include "viewer_account.h"
#include "playback_state.h"
#include "screens.h"
#include "shell.h"
#include "startup.h"
#include "teardown.h"
#include "teardown_bound.h"
#include "x11_keyboard.h"

TrfMain* rfMain = nullptr;

namespace {

constexpr int TickMs = 400;
constexpr int ScreenSettleMs = 300;  // after the last change of a burst

QWidget* MakeVideoPanel(QWidget* form) {
  auto* panel = new QWidget(form);
  // Set before WA_NativeWindow, which would otherwise make the panel's ancestors native too.
  panel->setAttribute(Qt::WA_DontCreateNativeAncestors);
  panel->setAttribute(Qt::WA_NativeWindow);
  // libVLC draws here; Qt must not paint over it.
  panel->setAttribute(Qt::WA_NoSystemBackground);
  panel->setAttribute(Qt::WA_OpaquePaintEvent);
  panel->setAutoFillBackground(false);
  return panel;
}

QFileDialog* MakeOpenDialog(QWidget* form) {
  auto* dialog = new QFileDialog(form, QStringLiteral("Tessovar - Open Video"));
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters({QStringLiteral("mp4 files (*.mp4)"),
                          QStringLiteral("Video files (*.mp4 *.mov *.mkv *.webm *.ts *.m2ts *.mts *.mpg *.vob *.avi)"),
                          QStringLiteral("mkv files (*.mkv)"), QStringLiteral("avi files (*.avi)"),
                          QStringLiteral("All files (*)")});
  dialog->selectNameFilter(dialog->nameFilters().first());
  dialog->setSizeGripEnabled(true);
  return dialog;
}

}  // namespace

TrfMain::TrfMain() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  Playback.VlcErrorText[0] = '\0';
  setWindowTitle(QString::fromUtf8(ProgrammeTitle));
  setWindowIcon(QIcon(QStringLiteral(":/icons/tessovar.png")));
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  setCursor(Qt::BlankCursor);  // nothing to point at while watching

  rrView = MakeVideoPanel(this);
  rrTimer = new QTimer(this);
  rrTimer->setInterval(TickMs);
  connect(rrTimer, &QTimer::timeout, this, [this] { rrTimerTimer(); });
  // Ticks arrive as soon as any event loop runs, the open dialog's exec() included, so they can
  // come before the main loop.
  rrTimer->start();

  rrHoldTimer = new QTimer(this);
  rrHoldTimer->setSingleShot(true);
  // Qt's default coarse timer may be off by 5 percent, 50 ms on a wait of 1000 ms, which is too
  // much for hitting a single frame.
  rrHoldTimer->setTimerType(Qt::PreciseTimer);
  connect(rrHoldTimer, &QTimer::timeout, this, [this] {
    HoldPointDue();
    // Comes second, so that it reports the state HoldPointDue leaves behind.
    FollowPicture();
  });

  screenSettle_ = new QTimer(this);
  screenSettle_->setSingleShot(true);
  screenSettle_->setInterval(ScreenSettleMs);
  connect(screenSettle_, &QTimer::timeout, this, [this] { CoverChosenScreen(); });
  connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    WatchScreen(screen);
    ScreenChanged();
  });
  connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { ScreenChanged(); });
  connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { ScreenChanged(); });
  // Screens already present send no screenAdded, so they are watched from here.
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen);
}

void TrfMain::WatchScreen(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, this, [this] { ScreenChanged(); });
}

void TrfMain::UseScreen(const QString& name) { screenName_ = name; }

// Looked up by name on each call and never kept as a pointer, since a QScreen is deleted when its
// screen goes away.
QScreen* TrfMain::ChosenScreen() const { return ScreenOrPrimary(screenName_); }

// Starting a running timer begins its wait anew: changes at 0, 200 and 400 ms place the form once,
// at 700 ms.
void TrfMain::ScreenChanged() { screenSettle_->start(); }

// Covers the chosen screen (or the primary, while it is away) and places
// the panel again for its size. Nothing of the programme changes.
void TrfMain::CoverChosenScreen() {
  QScreen* screen = ChosenScreen();
  // There is no window handle until the native window has been made; the geometry below is then
  // all that is set.
  if (windowHandle() && windowHandle()->screen() != screen) windowHandle()->setScreen(screen);
  setGeometry(screen->geometry());
  if (Playback.VlcPlayer) {
    const ScreenSize size = ShellScreenSize();
    PlaceView(size.Width, size.Height);
  }
}

TrfMain::~TrfMain() {
  soundServer_.reset();  // its reopening done before the player goes
  PictureClockOnMoves(nullptr);
  // Reset by hand: left to the member destructors, the service would go only after ReleasePlayer,
  // and it reads its volume from the player.
  mpris_.reset();
  screenSaver_.reset();
  ReleasePlayer();
}

void TrfMain::StartDesktopIntegration(bool verbose) {
  screenSaver_ = std::make_unique<ScreenSaverInhibitor>();
  mpris_ = std::make_unique<MprisService>(verbose, [this] { FollowPicture(); });
  soundServer_ = std::make_unique<SoundServerWatch>(verbose, ReopenAudioOutput);
  // Posted to the form: its destructor drops what is still queued, and
  // detaches the player's events before that.
  PictureClockOnMoves([] {
    // Captures nothing and reaches the form through rfMain, which must therefore be set before
    // this method is called.
    QMetaObject::invokeMethod(rfMain, [] { rfMain->FollowPicture(); }, Qt::QueuedConnection);
  });
  // Tells the services the present state at once, without waiting for the next tick, key or move.
  FollowPicture();
}

void TrfMain::FollowPicture() {
  const bool playing = Playback.Playing == 1;
  // Both must hold: once playback has ended the screen is no longer kept on, whatever the viewer
  // last asked for.
  if (screenSaver_) screenSaver_->Follow(playing && ViewerAskedToMove());
  if (mpris_ && !playing) mpris_.reset();  // on the bus until the end, not after
  if (mpris_) mpris_->Follow();
}

void TrfMain::GiveBackDesktop() {
  if (screenSaver_) screenSaver_->Follow(false);
  if (mpris_) mpris_->GiveBackName();  // the service itself may be answering the stop that ends it
}

void TrfMain::FormCreate() { RunStartup(); }

QFileDialog* TrfMain::OpenDialog() {
  // The form is the dialog's parent and deletes it; later calls get the same dialog, with the
  // folder and filter last used.
  if (!rfOpen) rfOpen = MakeOpenDialog(this);
  return rfOpen;
}

void TrfMain::ShowMaximised() {
  // Without a window manager only an explicit geometry covers the screen.
  QScreen* screen = ChosenScreen();
  setScreen(screen);
  setGeometry(screen->geometry());
  showFullScreen();
  // Connected after showing, when the window handle is sure to exist. It catches the window being
  // moved to another screen, and the settle timer then brings it back to the chosen one.
  connect(windowHandle(), &QWindow::screenChanged, this, [this] { ScreenChanged(); });
}

void TrfMain::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TrfMain::keyPressEvent(QKeyEvent* event) {
  const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
  // A keypad key is given -1, so it is told apart by its Qt key and the keypad flag and never
  // taken for a top-row digit.
  const int digit = keypad ? -1 : DigitOnKey(event->nativeScanCode(), event->nativeModifiers());
  FormKeyDown(VirtualKeyFor(event->key(), keypad, digit));
  FollowPicture();
}

void TrfMain::FormClose() { HideAndEndPlayback(); }

void TrfMain::rrTimerTimer() {
  TimerTick();
  FollowPicture();
}

void TrfMain::FormKeyDown(uint16_t key) { RunKeyCommand(key); }
