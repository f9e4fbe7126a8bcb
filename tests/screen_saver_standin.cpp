// A stand-in org.freedesktop.ScreenSaver for the end-to-end tests, on the
// session bus the test gives: it answers Inhibit with a new cookie and
// writes every call to standard output, one line each:
//   Inhibit <object path> <application>|<reason> <cookie>
//   UnInhibit <object path> <cookie>
// It serves both object paths in use (libVLC's and freedesktop.org's).
// With --never-answer it takes the calls and answers none, as a wedged
// desktop component does (it still writes them, the cookie as 0); with
// --answer-after-ms N it answers Inhibit N ms late, as a busy one does.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <cstdio>

class ScreenSaver : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
 public:
  ScreenSaver(bool answers, int lateMs) : answers_(answers), lateMs_(lateMs) {}
 public slots:
  uint Inhibit(const QString& application, const QString& reason) {
    static uint cookie = 0;
    if (answers_) {
      ++cookie;
    } else {
      setDelayedReply(true);  // and never sends it
    }
    if (answers_ && lateMs_ > 0) {
      setDelayedReply(true);
      const QDBusMessage reply = message().createReply(cookie);
      QTimer::singleShot(lateMs_, this, [reply] { QDBusConnection::sessionBus().send(reply); });
    }
    std::printf("Inhibit %s %s|%s %u\n", qPrintable(message().path()), qPrintable(application),
                qPrintable(reason), cookie);
    std::fflush(stdout);
    return cookie;
  }
  void UnInhibit(uint cookie) {
    if (!answers_) setDelayedReply(true);
    std::printf("UnInhibit %s %u\n", qPrintable(message().path()), cookie);
    std::fflush(stdout);
  }

 private:
  bool answers_;
  int lateMs_;
};

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
  const int lateMs = mode == "--answer-after-ms" && argc > 2 ? QByteArray(argv[2]).toInt() : 0;
  ScreenSaver screenSaver(mode != "--never-answer", lateMs);
  for (const char* path : {"/org/freedesktop/ScreenSaver", "/ScreenSaver"}) {
    if (!bus.registerObject(path, &screenSaver, QDBusConnection::ExportAllSlots)) return 1;
  }
  if (!bus.registerService("org.freedesktop.ScreenSaver")) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  return application.exec();
}

#include "screen_saver_standin.moc"
