/*
 * Turns the command line into a SandboxOptions that starts from the struct's defaults, and holds
 * the usage text. parse() stops at the first bad argument, writes a message to *error and returns
 * nothing; on success *error stays untouched. The pointer is written without a check, so it must
 * not be null. An option given twice keeps its last value.
 */
#include "sandbox/sandboxoptions.h"

namespace zelmo::sandbox {

QString SandboxOptions::usage()
{
    return QStringLiteral(
        "Uso: zelmo-sandbox [--port-base N] [--write-config ARQUIVO] [--demo] [--order-every SEGUNDOS]\n"
        "                   [--state ARQUIVO] [--unregistered] [--verbose]\n"
        "  Servidor local em N (HTTP), registro em N+1 (HTTP), iFood em N+2 (HTTPS),\n"
        "  API de nuvem em N+3 (HTTPS) e controle em N+4 (HTTP), todos em 127.0.0.1. N padrão: 18500.\n");
}

std::optional<SandboxOptions> SandboxOptions::parse(const QStringList &arguments, QString *error)
{
    SandboxOptions options;
    // Starts at 1 because the first argument is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read the value as an option.
        auto value = [&](QString *out) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("falta o valor de %1").arg(arg);
                return false;
            }
            *out = arguments.at(++i);
            return true;
        };
        QString text;
        if (arg == QLatin1String("--port-base")) {
            if (!value(&text))
                return std::nullopt;
            bool ok = false;
            const uint port = text.toUInt(&ok);
            // The highest service port is N+4, and 65531 + 4 = 65535 is the last valid one.
            // toUInt() already fails on negative numbers, and 0 passes because it asks for free
            // ports.
            if (!ok || port > 65531) {
                *error = QStringLiteral("--port-base precisa de um número de 0 a 65531");
                return std::nullopt;
            }
            options.portBase = quint16(port);
        } else if (arg == QLatin1String("--write-config")) {
            if (!value(&options.writeConfig))
                return std::nullopt;
        } else if (arg == QLatin1String("--demo")) {
            options.demo = true;
        } else if (arg == QLatin1String("--order-every")) {
            if (!value(&text))
                return std::nullopt;
            bool ok = false;
            options.orderEverySeconds = text.toDouble(&ok);
            // The limit itself is accepted: 0.05 passes, while 0 and negative numbers do not.
            if (!ok || options.orderEverySeconds < 0.05) {
                *error = QStringLiteral("--order-every precisa de um número de segundos maior que zero");
                return std::nullopt;
            }
        } else if (arg == QLatin1String("--state")) {
            if (!value(&options.stateFile))
                return std::nullopt;
        } else if (arg == QLatin1String("--unregistered")) {
            options.unregistered = true;
        } else if (arg == QLatin1String("--verbose")) {
            options.verbose = true;
        } else {
            *error = QStringLiteral("opção desconhecida: %1").arg(arg);
            return std::nullopt;
        }
    }
    return options;
}

} // namespace zelmo::sandbox
