#include "screen_saver_inhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

#include <X11/Xlib.h>  // after Qt: Xlib defines macros that clash with it
#include <X11/extensions/scrnsaver.h>

namespace {

constexpr const char* Application = "Tessovar";
constexpr const char* Reason = "Playing the programme";
constexpr uint32_t InhibitIdle = 8;  // the session managers' flag for "the session is not idle"
constexpr int CallTimeoutMs = 2000;  // an unanswered request: after this the next service is tried

struct Service {
  const char* name;
  const char* path;
  const char* interface;
  const char* release;
  bool sessionManager;  // Inhibit(app, toplevel xid, reason, flags) rather than Inhibit(app, reason)
};

// In the order they are tried, the services libVLC covers.
constexpr Service Services[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
     "UnInhibit", false},
    {"org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Uninhibit",
     true},
    {"org.mate.SessionManager", "/org/mate/SessionManager", "org.mate.SessionManager", "Uninhibit", true},
};
constexpr std::size_t ServiceCount = sizeof Services / sizeof Services[0];

void SuspendXScreenSaver(bool suspend) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  int event = 0, error = 0;
  if (!XScreenSaverQueryExtension(x11->display(), &event, &error)) return;
  XScreenSaverSuspend(x11->display(), suspend ? True : False);
  XFlush(x11->display());
}

// Sends message and calls answered with its reply on the GUI thread, unless
// context goes first.
template <typename Answered>
void AskAsync(QObject* context, const QDBusMessage& message, Answered answered) {
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, CallTimeoutMs),
                                              context);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [watcher, answered](QDBusPendingCallWatcher*) {
                     answered(*watcher);
                     watcher->deleteLater();
                   });
}

}  // namespace

ScreenSaverInhibitor::~ScreenSaverInhibitor() { Follow(false); }

void ScreenSaverInhibitor::Follow(bool pictureMoving) {
  if (pictureMoving && !held_) Hold();
  if (!pictureMoving && held_) Release();
}

void ScreenSaverInhibitor::Hold() {
  held_ = true;
  SuspendXScreenSaver(true);
  if (asking_ || granted_ >= 0) return;  // the answer to come, or the grant, covers it
  if (!QDBusConnection::sessionBus().isConnected()) return;
  Ask(0);
}

void ScreenSaverInhibitor::Release() {
  held_ = false;
  SuspendXScreenSaver(false);
  GiveBack();  // a grant still to come is given back when it comes
}

void ScreenSaverInhibitor::Ask(std::size_t index) {
  asking_ = index < ServiceCount;
  if (!asking_) return;
  const Service& s = Services[index];
  QDBusMessage owned = QDBusMessage::createMethodCall(
      "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner");
  owned << QString::fromLatin1(s.name);
  AskAsync(&replies_, owned, [this, index](const QDBusPendingCall& answer) {
    const QDBusPendingReply<bool> there = answer;
    if (!there.isValid() || !there.value()) return Ask(index + 1);
    const Service& service = Services[index];
    QDBusMessage inhibit =
        QDBusMessage::createMethodCall(service.name, service.path, service.interface, "Inhibit");
    if (service.sessionManager) {
      inhibit << QString::fromLatin1(Application) << 0u << QString::fromLatin1(Reason) << InhibitIdle;
    } else {
      inhibit << QString::fromLatin1(Application) << QString::fromLatin1(Reason);
    }
    AskAsync(&replies_, inhibit, [this, index](const QDBusPendingCall& answer) {
      const QDBusPendingReply<uint32_t> cookie = answer;
      if (!cookie.isValid()) return Ask(index + 1);
      Granted(index, cookie.value());
    });
  });
}

void ScreenSaverInhibitor::Granted(std::size_t service, uint32_t cookie) {
  asking_ = false;
  granted_ = static_cast<int>(service);
  cookie_ = cookie;
  if (!held_) GiveBack();  // the picture stopped while the answer was on its way
}

void ScreenSaverInhibitor::GiveBack() {
  if (granted_ < 0) return;
  const Service& s = Services[granted_];
  QDBusMessage release = QDBusMessage::createMethodCall(s.name, s.path, s.interface, s.release);
  release << cookie_;
  release.setAutoStartService(false);
  QDBusConnection::sessionBus().send(release);  // its answer is of no use: not waited for
  granted_ = -1;
}
