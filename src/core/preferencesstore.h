#pragma once
// The per-user preferences store: typed values (text, flag, real, integer) by key, kept
// through QSettings in a JSON file of our own format, so that a flag stays a flag and a
// text stays a text across restarts (QSettings' ini format would turn both into text).

#include "core/ports.h"

#include <QSettings>
#include <memory>

namespace zelmo {

class SettingsPreferencesStore : public PreferencesStore {
public:
    // The file lives in the platform's per-user configuration folder unless a path is given.
    explicit SettingsPreferencesStore(const QString &filePath = defaultPath());
    static QString defaultPath();

    bool contains(const QString &key) const override;
    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    QString error() const override;
    void sync() override;

    QString fileName() const { return m_settings->fileName(); }

private:
    std::unique_ptr<QSettings> m_settings;
};

// Names a stored value's kind for messages: "flag", "texto", "real", "inteiro".
QString preferenceKindName(const QVariant &value);

} // namespace zelmo
