#include "screens.h"

#include <QGuiApplication>
#include <QScreen>

std::vector<ScreenInfo> QtScreens() {
  std::vector<ScreenInfo> listed;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    listed.push_back({screen->name().toStdString(), static_cast<int32_t>(area.x() * ratio),
                      static_cast<int32_t>(area.y() * ratio), static_cast<int32_t>(area.width() * ratio),
                      static_cast<int32_t>(area.height() * ratio),
                      screen == QGuiApplication::primaryScreen()});
  }
  return NumberedScreens(listed);
}

QScreen* ScreenOrPrimary(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (!name.isEmpty() && screen->name() == name) return screen;
  }
  return QGuiApplication::primaryScreen();
}
