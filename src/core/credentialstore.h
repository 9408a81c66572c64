#pragma once
// The protected per-user store of the local server's credentials: the platform keychain
// where a keychain service answers, else a file of our own that only the current user
// can read. Never the plain preferences store.

#include "core/ports.h"

namespace zelmo {

// A file in the per-user data folder, created with owner-only permissions.
class OwnerOnlyFileCredentialStore : public CredentialStore {
public:
    explicit OwnerOnlyFileCredentialStore(const QString &filePath = defaultPath());
    static QString defaultPath();

    QCoro::Task<bool> write(QString key, QString secret) override;
    QCoro::Task<std::optional<QString>> read(QString key) override;
    bool remove(const QString &key);

    QCoro::Task<bool> writeAll(QList<std::pair<QString, QString>> secrets) override;

    bool writeNow(const QString &key, const QString &secret);
    // All of them with one rewrite of the file (none when it holds them already).
    bool writeAllNow(const QList<std::pair<QString, QString>> &secrets);
    std::optional<QString> readNow(const QString &key) const;
    QString filePath() const { return m_path; }

private:
    QString m_path;
};

// Whether a keychain service can answer in this session. On Linux the keychain is reached
// over the session bus: without one (no desktop session) D-Bus would be autolaunched and the
// keychain library loaded only to fail, so there the owner-only file is used from the start.
bool keychainServiceExpected();

// qtkeychain first; when no keychain service answers (or none can: keychainServiceExpected),
// the owner-only file.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("ZelmoForIfood"),
                                     const QString &fallbackPath = OwnerOnlyFileCredentialStore::defaultPath());

    QCoro::Task<bool> write(QString key, QString secret) override;
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> writeAll(QList<std::pair<QString, QString>> secrets) override;

    bool usingFallback() const { return m_keychainUnavailable; }

private:
    QString m_service;
    OwnerOnlyFileCredentialStore m_fallback;
    bool m_keychainUnavailable = false;
    bool m_fallbackAnnounced = false;

    void announceFallbackOnce();
};

} // namespace zelmo
