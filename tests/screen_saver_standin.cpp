// A stand-in org.freedesktop.ScreenSaver for the end-to-end tests, on the
// session bus the test gives: it answers Inhibit with a new cookie and
// writes every call to standard output, one line each:
//   Inhibit <object path> <application>|<reason> <cookie>
//   UnInhibit <object path> <cookie>
// It serves both object paths in use (libVLC's and freedesktop.org's).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <cstdio>

class ScreenSaver : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
 public:
  using QObject::QObject;
 public slots:
  uint Inhibit(const QString& application, const QString& reason) {
    static uint cookie = 0;
    ++cookie;
    std::printf("Inhibit %s %s|%s %u\n", qPrintable(message().path()), qPrintable(application),
                qPrintable(reason), cookie);
    std::fflush(stdout);
    return cookie;
  }
  void UnInhibit(uint cookie) {
    std::printf("UnInhibit %s %u\n", qPrintable(message().path()), cookie);
    std::fflush(stdout);
  }
};

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  ScreenSaver screenSaver;
  for (const char* path : {"/org/freedesktop/ScreenSaver", "/ScreenSaver"}) {
    if (!bus.registerObject(path, &screenSaver, QDBusConnection::ExportAllSlots)) return 1;
  }
  if (!bus.registerService("org.freedesktop.ScreenSaver")) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  return application.exec();
}

#include "screen_saver_standin.moc"
