/*
 * Drives a QMediaPlayer and its QAudioOutput, both created by the first play() that finds an audio
 * device. Until then isPlaying() reports false, and stop() and setVolume() do nothing.
 */
#include "mediaalarm/mediaalarmplayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <algorithm>

namespace zelmo {

MediaAlarmPlayer::MediaAlarmPlayer(QUrl sound) : m_sound(std::move(sound)) {}

// Members are destroyed in reverse order of declaration, so m_player goes before the m_output it
// plays through.
MediaAlarmPlayer::~MediaAlarmPlayer()
{
    if (m_player)
        m_player->stop();
}

QStringList MediaAlarmPlayer::outputDevices() const
{
    QStringList names;
    for (const QAudioDevice &device : QMediaDevices::audioOutputs())
        names << device.description();
    return names;
}

bool MediaAlarmPlayer::isPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

void MediaAlarmPlayer::play(double volume)
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    if (!m_player) {
        // Made on first use: a machine that never rings never loads the media backend.
        m_output = std::make_unique<QAudioOutput>();
        m_player = std::make_unique<QMediaPlayer>();
        m_player->setAudioOutput(m_output.get());
        m_player->setSource(m_sound);
    }
    // Set at each play, so that a default device changed since the last one is followed.
    m_output->setDevice(QMediaDevices::defaultAudioOutput());
    m_output->setVolume(float(std::clamp(volume, 0.0, 1.0)));
    // Back to the start: a call while the sound is playing restarts it.
    m_player->setPosition(0);
    m_player->play();
}

void MediaAlarmPlayer::setVolume(double volume)
{
    if (m_output)
        m_output->setVolume(float(std::clamp(volume, 0.0, 1.0)));
}

void MediaAlarmPlayer::stop()
{
    if (m_player)
        m_player->stop();
}

} // namespace zelmo
