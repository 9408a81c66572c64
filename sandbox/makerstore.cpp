/*
 * Keeps the registry's devices and shop data and issues cloud tokens that expire. Tokens live in
 * memory alone: save() leaves them and their lifetime setting out, so clients must log in again
 * after a restart.
 */
#include "sandbox/makerstore.h"

namespace zelmo::sandbox {

// The pointer leads into `devices`, so adding a device can invalidate it.
Json *MakerStore::device(const QString &token)
{
    for (Json &d : devices)
        if (d["token"] == str(token))
            return &d;
    return nullptr;
}

// The expiry is fixed now; changing the lifetime later affects new tokens only.
QString MakerStore::issueCloudToken(const QDateTime &now)
{
    const QString token = randomToken(48);
    m_cloudTokens.insert(token, now.addSecs(cloudTokenLifetimeSeconds));
    return token;
}

// The end is exclusive: with 3600 seconds, a token issued at 12:00:00 is refused from 13:00:00 on.
bool MakerStore::cloudTokenValid(const QString &token, const QDateTime &now) const
{
    const auto it = m_cloudTokens.constFind(token);
    return it != m_cloudTokens.constEnd() && now < it.value();
}

Json MakerStore::save() const
{
    return Json{{"shopCnpj", str(shopCnpj)},
                {"shopCode", str(shopCode)},
                {"shopName", str(shopName)},
                {"latestAppVersion", str(latestAppVersion)},
                {"cloudEmail", str(cloudEmail)},
                {"cloudPassword", str(cloudPassword)},
                {"devices", devices},
                {"versionReports", versionReports}};
}

// Missing texts keep their current value, while missing lists become empty.
void MakerStore::restore(const Json &saved)
{
    if (!saved.is_object())
        return;
    shopCnpj = qstr(saved.value("shopCnpj", str(shopCnpj)));
    shopCode = qstr(saved.value("shopCode", str(shopCode)));
    shopName = qstr(saved.value("shopName", str(shopName)));
    latestAppVersion = qstr(saved.value("latestAppVersion", str(latestAppVersion)));
    cloudEmail = qstr(saved.value("cloudEmail", str(cloudEmail)));
    cloudPassword = qstr(saved.value("cloudPassword", str(cloudPassword)));
    devices = saved.value("devices", Json::array());
    versionReports = saved.value("versionReports", Json::array());
}

} // namespace zelmo::sandbox
