#pragma once
// The app's alarm: the player of the alarm module (zelmo-alarm, beside the executable),
// loaded the first time the alarm is needed (a ring, or the settings' list of outputs), so
// that the start-up and the login never load the media libraries. Where the module cannot
// be loaded there is no alarm, as on a machine without an audio output; the reason is
// logged once.

#include "core/ports.h"
#include "ui/alarmvolume.h"

#include <QString>
#include <memory>

class QLibrary;

namespace zelmo {

class ModuleAlarmPlayer : public AlarmPlayer, public AlarmVolume {
public:
    // The module's path without its suffix (QLibrary adds the platform's).
    static QString defaultModulePath();

    explicit ModuleAlarmPlayer(QString modulePath = defaultModulePath());
    ~ModuleAlarmPlayer() override;

    // Loads the module if that was not tried yet; whether there is a player.
    bool available() const;

    QStringList outputDevices() const override;
    bool isPlaying() const override;
    void play(double volume) override;
    void stop() override;
    void setVolume(double volume) override;

private:
    QString m_path;
    mutable bool m_tried = false;
    mutable std::unique_ptr<QLibrary> m_module;
    mutable std::unique_ptr<AlarmPlayer> m_player;
    mutable AlarmVolume *m_volume = nullptr;
};

} // namespace zelmo
