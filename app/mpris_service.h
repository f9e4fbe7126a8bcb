#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "programme.h"

// The desktop's media controls, a headset's button and the keyboard's media
// keys reach the program through MPRIS on the session bus: the name
// org.mpris.MediaPlayer2.tessovar (or .instance<pid> when another Tessovar
// has it), object /org/mpris/MediaPlayer2, for as long as the programme
// plays. Its methods call what the keys call; Next, Previous, Seek,
// SetPosition and OpenUri do nothing, as the programme's keys keep their own
// rules. Follow() tells the bus of what changed: the status, the volume, and
// every seek the program made.
class MprisService : public QObject {
  Q_OBJECT
 public:
  // Registers on the session bus; without one, nothing (verbose: says why).
  // The name is asked for and taken when the bus daemon answers: nothing
  // here waits for the bus. afterCommand runs after each command from the
  // bus, as after a key.
  MprisService(bool verbose, std::function<void()> afterCommand);
  ~MprisService() override;

  void Follow();
  void CommandDone() { afterCommand_(); }
  // The programme is over: the name goes back to the bus at once.
  void GiveBackName();

 private:
  void SendChanged(const QVariantMap& changed);
  // Asks for name, and for otherwise (if any) when the bus refuses it.
  void AskForName(const QString& name, const QString& otherwise, bool verbose);

  std::function<void()> afterCommand_;
  bool registered_ = false;
  QString name_;
  bool givenBack_ = false;
  QString status_;
  double volume_ = -1;
  quint64 seeks_ = 0;
};

class MprisRoot : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ CanQuit)
  Q_PROPERTY(bool CanRaise READ CanRaise)
  Q_PROPERTY(bool HasTrackList READ HasTrackList)
  Q_PROPERTY(QString Identity READ Identity)
  Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
 public:
  explicit MprisRoot(QObject* parent) : QDBusAbstractAdaptor(parent) {}
  bool CanQuit() const { return true; }
  bool CanRaise() const { return false; }
  bool HasTrackList() const { return false; }
  QString Identity() const { return QStringLiteral("Tessovar"); }
  QString DesktopEntry() const { return QStringLiteral("tessovar"); }
  QStringList SupportedUriSchemes() const { return {}; }
  QStringList SupportedMimeTypes() const { return {}; }
 public slots:
  void Raise() {}
  void Quit();
};

class MprisPlayer : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
  // Position runs in programme time, so a client's clock runs at the
  // copy's rate of programme time; the one rate, never changed.
  Q_PROPERTY(double Rate READ Rate WRITE SetRate)
  Q_PROPERTY(double MinimumRate READ MinimumRate)
  Q_PROPERTY(double MaximumRate READ MaximumRate)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(bool CanGoNext READ No)
  Q_PROPERTY(bool CanGoPrevious READ No)
  Q_PROPERTY(bool CanSeek READ No)
  Q_PROPERTY(bool CanPlay READ Yes)
  Q_PROPERTY(bool CanPause READ Yes)
  Q_PROPERTY(bool CanControl READ Yes)
 public:
  explicit MprisPlayer(QObject* parent) : QDBusAbstractAdaptor(parent) {}
  static QString PlaybackStatus();
  static double Rate() { return ProgrammeTimeRate(); }
  static double MinimumRate() { return LowestProgrammeTimeRate(); }
  static double MaximumRate() { return HighestProgrammeTimeRate(); }
  void SetRate(double) {}
  QVariantMap Metadata() const;
  static double Volume();
  void SetVolume(double volume);
  static qlonglong Position();
  bool No() const { return false; }
  bool Yes() const { return true; }
 public slots:
  void PlayPause();
  void Play();
  void Pause();
  void Stop();
  void Next() {}
  void Previous() {}
  void Seek(qlonglong) {}
  void SetPosition(const QDBusObjectPath&, qlonglong) {}
  void OpenUri(const QString&) {}
 signals:
  void Seeked(qlonglong Position);
};
