#pragma once
// What the maker's registry server and cloud API keep: the shop (client), the registered
// workstations with their state ("P" pending, "T" active), the version reports, the
// latest app version and the cloud accounts and tokens.

#include "sandbox/sandboxjson.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace zelmo::sandbox {

class MakerStore {
public:
    QString shopCnpj;
    QString shopCode;         // "codigo_mm"
    QString shopName;
    QString latestAppVersion; // digits, dots removed: 1035 for 1.0.3.5
    QString cloudEmail;
    QString cloudPassword;
    int cloudTokenLifetimeSeconds = 3600;

    Json devices = Json::array();         // {"token", "descricao", "cnpj", "codigo_mm", "sistema_op", "sigla_app", "chk_ativo", ...}
    Json versionReports = Json::array();

    Json *device(const QString &token);
    QString issueCloudToken(const QDateTime &now);
    bool cloudTokenValid(const QString &token, const QDateTime &now) const;

    Json save() const;
    void restore(const Json &saved);

private:
    QHash<QString, QDateTime> m_cloudTokens;
};

} // namespace zelmo::sandbox
