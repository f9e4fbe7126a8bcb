#pragma once

#include <QWidget>
#include <cstdint>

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

  QFileDialog* rfOpen = nullptr;
};

extern TrfMain* rfMain;
