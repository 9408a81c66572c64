/*
 * Keeps typed preferences in a JSON file by registering a custom QSettings format: QSettings does
 * the caching and file handling, while readJson and writeJson translate between its map and a flat
 * JSON object. The store's constructor binds one file to that format, and the methods pass through
 * to it. Read and write failures stay in the QSettings status, which error() turns into Portuguese
 * text.
 */
#include "core/preferencesstore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <nlohmann/json.hpp>

namespace zelmo {

namespace {

using json = nlohmann::ordered_json;

// Returning false makes QSettings report a format error, which error() words as an unreadable
// file.
bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray bytes = device.readAll();
    // An empty or blank file counts as no preferences yet, not as a damaged one.
    if (bytes.trimmed().isEmpty())
        return true;
    const json doc = json::parse(bytes.toStdString(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return false;
    for (const auto &[key, value] : doc.items()) {
        const QString name = QString::fromStdString(key);
        // The JSON type picks the QVariant type: 1 becomes a qlonglong, 1.0 a double and "1" a
        // QString.
        if (value.is_boolean())
            map.insert(name, value.get<bool>());
        else if (value.is_number_integer())
            map.insert(name, qlonglong(value.get<long long>()));
        else if (value.is_number_float())
            map.insert(name, value.get<double>());
        else if (value.is_string())
            map.insert(name, QString::fromStdString(value.get<std::string>()));
        // Anything else was not written by us; it is left out rather than guessed at.
    }
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    json doc = json::object();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const std::string key = it.key().toStdString();
        const QVariant &v = it.value();
        // Doubles keep their decimal point in the dump (2.0 is written as 2.0, not 2), so readJson
        // gets a real back. An int 5 returns as a qlonglong, which preferenceKindName still calls
        // "inteiro".
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            doc[key] = v.toBool();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            doc[key] = v.toDouble();
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            doc[key] = v.toLongLong();
            break;
        default:
            doc[key] = v.toString().toStdString();
        }
    }
    const std::string text = doc.dump(2);
    return device.write(text.data(), qint64(text.size())) == qint64(text.size());
}

QSettings::Format jsonFormat()
{
    // registerFormat adds a new format on each call and Qt has only a limited number of custom
    // slots, so the static keeps one result for every store.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

} // namespace

QString preferenceKindName(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QStringLiteral("flag");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("real");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QStringLiteral("inteiro");
    default:
        return QStringLiteral("texto");
    }
}

QString SettingsPreferencesStore::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("preferences.json"));
}

SettingsPreferencesStore::SettingsPreferencesStore(const QString &filePath)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    m_settings = std::make_unique<QSettings>(filePath, jsonFormat());
}

bool SettingsPreferencesStore::contains(const QString &key) const
{
    return m_settings->contains(key);
}

QVariant SettingsPreferencesStore::value(const QString &key) const
{
    return m_settings->value(key);
}

void SettingsPreferencesStore::setValue(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
}

void SettingsPreferencesStore::remove(const QString &key)
{
    // QSettings also drops the keys below this one: removing "a" takes "a/b" with it.
    m_settings->remove(key);
}

QString SettingsPreferencesStore::error() const
{
    switch (m_settings->status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return QStringLiteral("sem acesso ao arquivo de preferências %1").arg(m_settings->fileName());
    case QSettings::FormatError:
        return QStringLiteral("arquivo de preferências ilegível: %1").arg(m_settings->fileName());
    }
    return {};
}

void SettingsPreferencesStore::sync()
{
    m_settings->sync();
}

} // namespace zelmo
