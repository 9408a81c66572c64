/*
 * Keeps secrets in the platform keychain, or in a JSON file with one string per key. The keychain
 * store tries a keychain job first; an error that means the backend is unusable sets
 * m_keychainUnavailable, which is not cleared again, and later calls go straight to the file
 * store. A change to the file reads the whole document, edits it and replaces it. Secrets passing
 * through the keychain store are given to registerSecret() before they are stored or returned.
 */
#include "core/credentialstore.h"

#include "core/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QCoro/QCoroSignal>
#include <nlohmann/json.hpp>
#include <qt6keychain/keychain.h>

namespace zelmo {

namespace {

using json = nlohmann::ordered_json;

constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

json readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return json::object();
    // With exceptions off, malformed text gives a discarded value, which is not an object. A
    // missing, unreadable or damaged file thus reads as an empty store.
    json doc = json::parse(file.readAll().toStdString(), nullptr, false);
    return doc.is_object() ? doc : json::object();
}

bool writeFile(const QString &path, const json &doc)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file that commit() moves into place, so a failed write
    // leaves the previous credentials intact. commit() also fails after a failed write(), whose
    // own result is therefore not checked.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner-only before the first byte lands.
    file.setPermissions(ownerOnly);
    const std::string text = doc.dump();
    file.write(text.data(), qint64(text.size()));
    if (!file.commit())
        return false;
    // Set again on the final path, since the earlier call's result is not looked at; this one
    // decides what the caller is told.
    return QFile::setPermissions(path, ownerOnly);
}

bool ownerOnlyAlready(const QString &path)
{
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One shared bit is enough to fail: mode 0644 gives false, 0600 gives true.
    return !(QFile::permissions(path) & others);
}

QString fallbackLine()
{
    return QStringLiteral("Cofre de credenciais do sistema indisponível; usando o arquivo protegido do usuário.");
}

bool keychainBackendMissing(QKeychain::Error error)
{
    // OtherError and AccessDenied count as a missing backend too. Errors outside this list, such
    // as EntryNotFound, leave the keychain in use.
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
           || error == QKeychain::OtherError || error == QKeychain::AccessDenied;
}

} // namespace

OwnerOnlyFileCredentialStore::OwnerOnlyFileCredentialStore(const QString &filePath)
    : m_path(filePath)
{
}

QString OwnerOnlyFileCredentialStore::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("credentials.json"));
}

bool OwnerOnlyFileCredentialStore::writeNow(const QString &key, const QString &secret)
{
    return writeAllNow({{key, secret}});
}

bool OwnerOnlyFileCredentialStore::writeAllNow(const QList<std::pair<QString, QString>> &secrets)
{
    json doc = readFile(m_path);
    bool changed = false;
    for (const auto &[key, secret] : secrets) {
        const std::string name = key.toStdString();
        const std::string value = secret.toStdString();
        // An entry that is not a string counts as different and is overwritten. If a key comes
        // twice in the list, the last value wins.
        if (const auto it = doc.find(name); it != doc.end() && it->is_string() && it->get<std::string>() == value)
            continue;
        doc[name] = value;
        changed = true;
    }
    // A start stores the same credentials again; the file already holding them, owner-only,
    // is left as it is (each rewrite costs a forced disk sync).
    if (!changed && ownerOnlyAlready(m_path))
        return true;
    return writeFile(m_path, doc);
}

std::optional<QString> OwnerOnlyFileCredentialStore::readNow(const QString &key) const
{
    const json doc = readFile(m_path);
    const auto it = doc.find(key.toStdString());
    // The type is checked first because get<std::string>() throws on any other JSON type.
    if (it == doc.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

bool OwnerOnlyFileCredentialStore::remove(const QString &key)
{
    json doc = readFile(m_path);
    // An absent key counts as removed, which spares a rewrite of the file.
    if (!doc.contains(key.toStdString()))
        return true;
    doc.erase(key.toStdString());
    return writeFile(m_path, doc);
}

QCoro::Task<bool> OwnerOnlyFileCredentialStore::write(QString key, QString secret)
{
    co_return writeNow(key, secret);
}

QCoro::Task<bool> OwnerOnlyFileCredentialStore::writeAll(QList<std::pair<QString, QString>> secrets)
{
    co_return writeAllNow(secrets);
}

QCoro::Task<std::optional<QString>> OwnerOnlyFileCredentialStore::read(QString key)
{
    co_return readNow(key);
}

bool keychainServiceExpected()
{
#if defined(Q_OS_LINUX)
    // The session bus is named in the environment, or is the user's bus in the runtime folder.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
#else
    return true;
#endif
}

QCoro::Task<bool> CredentialStore::writeAll(QList<std::pair<QString, QString>> secrets)
{
    bool all = true;
    for (const auto &[key, secret] : secrets) {
        // Awaited on a line of its own: inside the && below, the first failure would keep the
        // remaining secrets from being written.
        const bool written = co_await write(key, secret);
        all = all && written;
    }
    co_return all;
}

KeychainCredentialStore::KeychainCredentialStore(QString service, const QString &fallbackPath)
    : m_service(std::move(service))
    , m_fallback(fallbackPath)
    , m_keychainUnavailable(!keychainServiceExpected())
{
}

void KeychainCredentialStore::announceFallbackOnce()
{
    // Called when writing only. A read that finds the backend missing sets the flag silently, and
    // the next write prints the line.
    if (m_keychainUnavailable && !m_fallbackAnnounced) {
        m_fallbackAnnounced = true;
        consoleLine(fallbackLine());
    }
}

QCoro::Task<bool> KeychainCredentialStore::writeAll(QList<std::pair<QString, QString>> secrets)
{
    // The base version calls the virtual write() for each pair, so if the backend turns out to be
    // missing midway, that secret and the following ones land in the file.
    if (!m_keychainUnavailable) {
        // The keychain takes one secret at a time.
        const bool written = co_await CredentialStore::writeAll(std::move(secrets));
        co_return written;
    }
    // Registered here because writeAllNow() bypasses write(), which otherwise does it.
    for (const auto &[key, secret] : secrets)
        registerSecret(secret);
    announceFallbackOnce();
    co_return m_fallback.writeAllNow(secrets);
}

QCoro::Task<bool> KeychainCredentialStore::write(QString key, QString secret)
{
    registerSecret(secret);
    announceFallbackOnce();
    if (!m_keychainUnavailable) {
        auto *job = new QKeychain::WritePasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        job->setTextData(secret);
        job->start();
        // The job deletes itself once control is back in the event loop, so its error is read
        // straight after this wait, with no other co_await in between.
        co_await qCoro(job, &QKeychain::Job::finished);
        if (job->error() == QKeychain::NoError) {
            m_fallback.remove(key);   // the keychain holds it now
            co_return true;
        }
        // The backend works but refused this entry: the caller gets the failure and nothing is put
        // in the file.
        if (!keychainBackendMissing(job->error()))
            co_return false;
        consoleLine(fallbackLine());
        m_keychainUnavailable = true;
        // The line was just printed directly, so later writes must not announce it again.
        m_fallbackAnnounced = true;
    }
    co_return m_fallback.writeNow(key, secret);
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    if (!m_keychainUnavailable) {
        auto *job = new QKeychain::ReadPasswordJob(m_service);
        job->setAutoDelete(true);
        job->setKey(key);
        job->start();
        co_await qCoro(job, &QKeychain::Job::finished);
        if (job->error() == QKeychain::NoError) {
            const QString secret = job->textData();
            registerSecret(secret);
            co_return secret;
        }
        if (keychainBackendMissing(job->error()))
            m_keychainUnavailable = true;
    }
    // Also reached when a working keychain has no such entry, so a secret saved to the file in an
    // earlier session is still found. It stays there until a successful keychain write of the same
    // key removes it.
    auto secret = m_fallback.readNow(key);
    if (secret)
        registerSecret(*secret);
    co_return secret;
}

} // namespace zelmo
