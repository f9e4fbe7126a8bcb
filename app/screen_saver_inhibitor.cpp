#include "screen_saver_inhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QGuiApplication>

#include <X11/Xlib.h>  // after Qt: Xlib defines macros that clash with it
#include <X11/extensions/scrnsaver.h>

namespace {

constexpr const char* Application = "Tessovar";
constexpr const char* Reason = "Playing the programme";
constexpr uint32_t InhibitIdle = 8;  // the session managers' flag for "the session is not idle"
constexpr int CallTimeoutMs = 2000;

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

void SuspendXScreenSaver(bool suspend) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return;
  int event = 0, error = 0;
  if (!XScreenSaverQueryExtension(x11->display(), &event, &error)) return;
  XScreenSaverSuspend(x11->display(), suspend ? True : False);
  XFlush(x11->display());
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
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return;
  for (const Service& s : Services) {
    if (!bus.interface()->isServiceRegistered(QString::fromLatin1(s.name))) continue;
    QDBusInterface service(s.name, s.path, s.interface, bus);
    service.setTimeout(CallTimeoutMs);
    const QDBusReply<uint32_t> cookie =
        s.sessionManager ? service.call("Inhibit", Application, 0u, Reason, InhibitIdle)
                         : service.call("Inhibit", Application, Reason);
    if (!cookie.isValid()) continue;
    service_ = s.name;
    path_ = s.path;
    interface_ = s.interface;
    release_ = s.release;
    cookie_ = cookie.value();
    return;
  }
}

void ScreenSaverInhibitor::Release() {
  held_ = false;
  SuspendXScreenSaver(false);
  if (service_.isEmpty()) return;
  QDBusInterface service(service_, path_, interface_, QDBusConnection::sessionBus());
  service.setTimeout(CallTimeoutMs);
  service.call(release_, cookie_);
  service_.clear();
}
