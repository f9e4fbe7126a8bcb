#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

#include "mpris_service.h"
#include "screen_saver_inhibitor.h"

class QFileDialog;
class QTimer;

// The one window: borderless, black, covering the primary screen, with the
// video panel, the open-file dialog and the 400 ms timer.
class TrfMain : public QWidget {
 public:
  TrfMain();
  ~TrfMain() override;

  void FormCreate();
  void ShowMaximised();
  // Once the programme plays: the screen kept on while it moves, and MPRIS.
  void StartDesktopIntegration(bool verbose);

  QWidget* rrView;  // its native window is the player's video surface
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

  QFileDialog* rfOpen = nullptr;
  std::unique_ptr<ScreenSaverInhibitor> screenSaver_;
  std::unique_ptr<MprisService> mpris_;
};

extern TrfMain* rfMain;
