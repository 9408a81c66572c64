/*
 * Plays the alarm through a player created by a library loaded at run time. The first available()
 * call tries the load and keeps the outcome; outputDevices() and play() go through it, while
 * isPlaying(), stop() and setVolume() act only on a player that already exists.
 */
#include "ui/modulealarmplayer.h"

#include "core/log.h"
#include "mediaalarm/mediaalarmplayer.h"

#include <QCoreApplication>
#include <QLibrary>

namespace zelmo {

QString ModuleAlarmPlayer::defaultModulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/zelmo-alarm");
}

ModuleAlarmPlayer::ModuleAlarmPlayer(QString modulePath) : m_path(std::move(modulePath)) {}

// The player goes before the module that holds its code; the module itself stays loaded.
ModuleAlarmPlayer::~ModuleAlarmPlayer()
{
    m_player.reset();
}

bool ModuleAlarmPlayer::available() const
{
    // A failed load is not tried again, so the warning is logged once per object.
    if (m_tried)
        return m_player != nullptr;
    m_tried = true;
    m_module = std::make_unique<QLibrary>(m_path);
    using Create = MediaAlarmPlayer *(*)();
    // resolve() loads the library first if needed, so a missing module and a missing symbol both
    // give null here.
    const auto create = reinterpret_cast<Create>(m_module->resolve("zelmoCreateAlarmPlayer"));
    if (!create) {
        qCWarning(lcApp).noquote() << QStringLiteral("Alarme sonoro indisponível: %1").arg(m_module->errorString());
        return false;
    }
    MediaAlarmPlayer *player = create();
    // Refers to the same object that m_player owns.
    m_volume = player;
    m_player.reset(player);
    return true;
}

QStringList ModuleAlarmPlayer::outputDevices() const
{
    return available() ? m_player->outputDevices() : QStringList();
}

bool ModuleAlarmPlayer::isPlaying() const
{
    return m_player && m_player->isPlaying();
}

void ModuleAlarmPlayer::play(double volume)
{
    if (available())
        m_player->play(volume);
}

void ModuleAlarmPlayer::stop()
{
    if (m_player)
        m_player->stop();
}

void ModuleAlarmPlayer::setVolume(double volume)
{
    if (m_volume)
        m_volume->setVolume(volume);
}

} // namespace zelmo
