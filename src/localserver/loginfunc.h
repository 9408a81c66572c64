#pragma once
// The operator login against the local server.

#include "core/context.h"

namespace zelmo {

// Sets operatorCode, operatorName and operatorPassword on success. Wrong credentials and
// every other failure are told to the user in a warning, awaited before it answers false.
QCoro::Task<bool> postLoginFunc(Context &ctx, QString code, QString password);

inline const QString loginWrongCredentialsMessage =
    QStringLiteral("Falha ao realizar o login, usuário inexistente ou senha incorreta.");
inline const QString loginFailedMessage =
    QStringLiteral("Houve um problema na tentativa de login. Por favor, tente novamente.");

} // namespace zelmo
