/*
 * Offers the player on the session bus and keeps clients informed of it. The constructor exports
 * the two adaptors and asks for a bus name, which arrives later through the event loop. Commands
 * from the bus go from an adaptor to RunKeyCommand, or to SetVolumePercent for the volume, and end
 * in CommandDone, which runs the owner's callback. Follow compares the present state with the last
 * values sent and signals only the differences. When there is no bus or the object cannot be
 * registered, registered_ stays false and the service keeps silent.
 */
#include "mpris_service.h"

#include <vlc/vlc.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "keyboard_commands.h"
#include "picture_clock.h"
#include "viewer_account.h"
#include "playback_state.h"
#include "programme.h"
#include "virtual_keys.h"

namespace {

const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString Name = QStringLiteral("org.mpris.MediaPlayer2.tessovar");

// Programme time, never below 0, in the microseconds MPRIS counts in.
qlonglong ProgrammeMicroseconds(int64_t fileTime) {
  // Milliseconds go in: 1500 becomes 1500000, while a time before the programme's start, such as
  // -20, becomes 0.
  const int64_t programme = ProgrammeTime(fileTime);
  return programme < 0 ? 0 : programme * 1000;
}

}  // namespace

MprisService::MprisService(bool verbose, std::function<void()> afterCommand)
    : afterCommand_(std::move(afterCommand)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (verbose) {
      std::fprintf(stderr, "tessovar: no MPRIS, no session bus: %s\n",
                   qPrintable(bus.lastError().message()));
    }
    return;
  }
  // The adaptors must exist before registerObject, which exports the object through them. As
  // children of the service they are deleted with it.
  new MprisRoot(this);
  new MprisPlayer(this);
  if (!bus.registerObject(ObjectPath, this)) return;
  registered_ = true;
  // The starting values for Follow, so that its first call signals only what has changed since
  // now.
  status_ = MprisPlayer::PlaybackStatus();
  volume_ = MprisPlayer::Volume();
  seeks_ = PictureSeeks();
  // A second Tessovar takes a name of its own, as MPRIS asks of players.
  AskForName(Name, Name + QStringLiteral(".instance") + QString::number(getpid()), verbose);
}

// The bus daemon is asked, not waited for: the name is ours when it answers.
void MprisService::AskForName(const QString& name, const QString& otherwise, bool verbose) {
  // With DoNotQueue the bus refuses a name already taken instead of putting this program in line
  // for it, so the other name can be tried at once.
  constexpr uint DoNotQueue = 4, PrimaryOwner = 1;
  QDBusMessage request = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
  request << name << DoNotQueue;
  // A child of the service: if the service goes first, the watcher goes too and the answer is
  // dropped.
  auto* answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(request), this);
  connect(answer, &QDBusPendingCallWatcher::finished, this, [=, this] {
    answer->deleteLater();
    const QDBusPendingReply<uint> reply = *answer;
    if (reply.isValid() && reply.value() == PrimaryOwner) {
      name_ = name;
      if (givenBack_) GiveBackName();  // granted after the programme was over
    } else if (!otherwise.isEmpty()) {
      // The second request carries no further name, so a second refusal ends the attempts.
      AskForName(otherwise, QString(), verbose);
    } else if (verbose) {
      std::fprintf(stderr, "tessovar: no MPRIS, the bus gave no name\n");
    }
  });
}

MprisService::~MprisService() {
  if (!registered_) return;
  GiveBackName();
  QDBusConnection::sessionBus().unregisterObject(ObjectPath);
}

void MprisService::GiveBackName() {
  // Set even while no name is held: a request still under way may be granted later, and the
  // answer's handler then gives the name straight back.
  givenBack_ = true;
  if (!registered_ || name_.isEmpty()) return;
  QDBusMessage release = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
  release << name_;
  QDBusConnection::sessionBus().send(release);  // given back; the answer is of no use
  // Makes a second call, such as the destructor's after GiveBackDesktop, send nothing.
  name_.clear();
}

void MprisService::Follow() {
  if (!registered_) return;
  QVariantMap changed;
  const QString status = MprisPlayer::PlaybackStatus();
  // The assignment inside the call both remembers the new status and puts it in the signal.
  if (status != status_) changed.insert(QStringLiteral("PlaybackStatus"), status_ = status);
  const double volume = MprisPlayer::Volume();
  if (volume != volume_) changed.insert(QStringLiteral("Volume"), volume_ = volume);
  if (!changed.isEmpty()) SendChanged(changed);
  // PictureSeeks is compared as a count, so several seeks between two calls make one Seeked
  // signal, carrying the position as it is now.
  if (PictureSeeks() != seeks_) {
    seeks_ = PictureSeeks();
    QDBusMessage seeked = QDBusMessage::createSignal(ObjectPath, PlayerInterface, QStringLiteral("Seeked"));
    seeked << MprisPlayer::Position();
    QDBusConnection::sessionBus().send(seeked);
  }
}

void MprisService::SendChanged(const QVariantMap& changed) {
  QDBusMessage signal = QDBusMessage::createSignal(
      ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
  // The last argument lists properties that changed without their value being sent; here there are
  // none.
  signal << PlayerInterface << changed << QStringList();
  QDBusConnection::sessionBus().send(signal);
}

namespace {

// A command from the bus takes the key's path, then the state is followed.
void Command(QObject* service, uint16_t key) {
  RunKeyCommand(key);
  // The cast relies on the adaptors' parent being the service, as its constructor makes them.
  static_cast<MprisService*>(service)->CommandDone();
}

}  // namespace

void MprisRoot::Quit() { Command(parent(), vk::Escape); }

QString MprisPlayer::PlaybackStatus() {
  return ViewerAskedToMove() ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QVariantMap MprisPlayer::Metadata() const {
  return {
      {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath("/org/tessovar/programme"))},
      {QStringLiteral("xesam:title"), QStringLiteral("Tessovar")},
      {QStringLiteral("mpris:length"), ProgrammeMicroseconds(Playback.VideoLength)},
  };
}

double MprisPlayer::Volume() {
  const int volume = libvlc_audio_get_volume(Playback.VlcPlayer);
  // libVLC gives a negative volume when it has none to tell, reported as silence; 75 percent
  // becomes 0.75.
  return volume < 0 ? 0.0 : volume / 100.0;
}

void MprisPlayer::SetVolume(double volume) {
  // NaN would pass through clamp unchanged, and lround has no defined result for it.
  if (!std::isfinite(volume)) return;
  // 0.456 becomes 46 percent, and 1.5 is held to 100, so a client cannot go above full volume.
  SetVolumePercent(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 100)));
  static_cast<MprisService*>(parent())->CommandDone();
}

qlonglong MprisPlayer::Position() { return ProgrammeMicroseconds(PictureTime()); }

void MprisPlayer::PlayPause() { Command(parent(), vk::MediaPlayPause); }
void MprisPlayer::Play() { Command(parent(), vk::Play); }
void MprisPlayer::Pause() { Command(parent(), vk::Pause); }
void MprisPlayer::Stop() { Command(parent(), vk::MediaStop); }
