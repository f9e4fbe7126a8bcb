#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "held_picture_cover.h"
#include "mpris_service.h"
#include "screen_saver_inhibitor.h"
#include "sound_server_watch.h"

class QFileDialog;
class QScreen;
class QTimer;

// The one window: borderless, black, covering the primary screen, with the
// video panel, the open-file dialog and the 400 ms timer.
class TrfMain : public QWidget {
 public:
  TrfMain();
  ~TrfMain() override;

  void FormCreate();
  void ShowMaximised();
  // The screen to play on, by name (empty: the primary). The form follows
  // it: covers it again when it changes, moves to the primary when it goes
  // away and back when it returns.
  void UseScreen(const QString& name);
  QScreen* ChosenScreen() const;
  // Once the programme plays: the screen kept on while it moves, MPRIS, and
  // the sound brought back when the sound server returns.
  void StartDesktopIntegration(bool verbose);
  // The programme is over: the screen saver and MPRIS are given back at once.
  void GiveBackDesktop();

  QWidget* rrView;  // its native window is the player's video surface
  HeldPictureCover rrCover;  // over the panel while a jump runs up
  QTimer* rrTimer;
  QTimer* rrHoldTimer;  // one-shot: the frame of the next hold point is due
  QFileDialog* OpenDialog();  // rfOpen, made on first use: most runs never need it

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormClose();
  void rrTimerTimer();
  void FormKeyDown(uint16_t key);
  // Tells the screen saver and MPRIS what the picture does now.
  void FollowPicture();
  // Screens come, go and change in bursts: the form is placed once they settle.
  void ScreenChanged();
  void CoverChosenScreen();
  void WatchScreen(QScreen* screen);

  QFileDialog* rfOpen = nullptr;
  QString screenName_;
  QTimer* screenSettle_;
  std::unique_ptr<ScreenSaverInhibitor> screenSaver_;
  std::unique_ptr<MprisService> mpris_;
  std::unique_ptr<SoundServerWatch> soundServer_;
};

extern TrfMain* rfMain;
