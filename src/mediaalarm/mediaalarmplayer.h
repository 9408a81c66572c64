#pragma once
// The alarm port on Qt Multimedia: plays the alarm sound once per play(). A machine
// without an audio output has no alarm.

#include "core/ports.h"
#include "ui/alarmvolume.h"

#include <QUrl>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace zelmo {

class MediaAlarmPlayer : public AlarmPlayer, public AlarmVolume {
public:
    static QUrl defaultSound() { return QUrl(QStringLiteral("qrc:/Zelmo/assets/sounds/alarmRing.mp3")); }

    explicit MediaAlarmPlayer(QUrl sound = defaultSound());
    ~MediaAlarmPlayer() override;

    QStringList outputDevices() const override;
    bool isPlaying() const override;
    void play(double volume) override;
    void stop() override;
    void setVolume(double volume) override;

private:
    QUrl m_sound;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
};

} // namespace zelmo
