// The window-system operations the program logic calls, on Qt.
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <sys/stat.h>

#include <cstdio>
#include <unistd.h>

#include "application.h"
#include "bounded_call.h"
#include "file_reading.h"
#include "main_form.h"
#include "shell.h"

#include <X11/Xlib.h>  // after Qt: Xlib defines macros that clash with it

void ShellHideMainForm() {
  rfMain->hide();
  // Send the unmap now: what comes next (stopping the player) can take a
  // while. Sent, not waited for: the X server's answer is of no use here.
  if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
    XFlush(x11->display());
  }
}

void ShellTerminate() { Application->Terminate(); }

void ShellMessageBox(const char* text, const char* caption) {
  Application->MessageBox(text, caption);
}

ScreenSize ShellScreenSize() {
  const QScreen* screen = rfMain->ChosenScreen();
  const qreal ratio = screen->devicePixelRatio();
  const QRect area = screen->geometry();
  return {static_cast<int32_t>(area.width() * ratio), static_cast<int32_t>(area.height() * ratio),
          static_cast<int32_t>(area.x() * ratio), static_cast<int32_t>(area.y() * ratio)};
}

int ShellArgCount() { return Application->ArgCount(); }

const char* ShellArg(int index) { return Application->Arg(index); }

bool ShellIsExistingFile(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

bool ShellRunOpenDialog(std::string& chosenPath) {
  QFileDialog* dialog = rfMain->OpenDialog();
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
  chosenPath = QFile::encodeName(dialog->selectedFiles().first()).toStdString();
  return true;
}

NativeWindow ShellViewWindow() { return static_cast<NativeWindow>(rfMain->rrView->winId()); }

void ShellSetViewBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // A picture held for the panel's old place would stand beside it.
  if (rfMain->rrView->geometry() != QRect(left, top, width, height)) rfMain->rrCover.Hide();
  rfMain->rrView->setGeometry(left, top, width, height);
}

// The panel taken off the screen, and its last picture held in its place
// (the form's black where there is no X11): libVLC's window inside it
// draws nothing that is seen until it is shown again. Shown again under
// the held picture, it takes the place of it at once.
void ShellCoverPicture(bool covered) {
  QWidget* panel = rfMain->rrView;
  if (covered && panel->isVisible()) {
    const qreal ratio = panel->devicePixelRatioF();
    const QRect at = panel->geometry();
    rfMain->rrCover.Show(rfMain->winId(), panel->winId(), qRound(at.x() * ratio), qRound(at.y() * ratio),
                         qRound(at.width() * ratio), qRound(at.height() * ratio));
    panel->setVisible(false);
  } else if (!covered) {
    panel->setVisible(true);
    rfMain->rrCover.Hide();
  }
}

void ShellSleep(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

// libVLC's X11 outputs talk to the server on connections of their own and
// wait for nothing of Qt's.
bool ShellCallWaitingForLibVlc(void (*call)(void*), void* argument, int boundMs) {
  // libVLC's X11 output has a connection of its own: nothing it waits for needs this thread.
  return CallWithinBound(call, argument, boundMs);
}

void ShellGiveBackDesktop() {
  if (rfMain) rfMain->GiveBackDesktop();
}

void ShellExitNow(int status) {
  std::fflush(nullptr);
  _exit(status);
}

std::string ShellWhyUnreadable(const char* path, double fraction) {
  return WhyUnreadable(path, fraction);
}

std::string ShellReadFileAt(const char* path, int64_t offset, std::size_t most) {
  return ReadFileAt(path, offset, most);
}

int64_t ShellFileSize(const char* path) { return FileSize(path); }

void ShellRouteVlcLog(libvlc_instance_t*) {}  // libVLC writes to standard error itself

void ShellStartHoldTimer(int milliseconds) { rfMain->rrHoldTimer->start(milliseconds); }

void ShellStopHoldTimer() { rfMain->rrHoldTimer->stop(); }
