/*
 * Finds the --diagnose switch with a plain scan of argv, then runs the checks under a
 * QCoreApplication of its own. The settings file is applied first, because the remote log and the
 * checks work on the state and HTTP client it prepares; an error there ends the run with status 1.
 * Otherwise the diagnostics coroutine is driven to its end and its result becomes the exit status.
 */
#include "diagnose.h"

#include "core/appstate.h"
#include "core/context.h"
#include "core/http.h"
#include "core/installsettings.h"
#include "core/log.h"
#include "localserver/gravalog.h"
#include "ui/systemmachineid.h"
#include "workflow/diagnostics.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <QCoro/QCoroTask>
#include <cstring>

namespace zelmo {

bool wantsDiagnose(int argc, char *argv[])
{
    // Starts at 1 to skip the program name. The match is exact, so "--diagnose=1" does not count.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--diagnose") == 0)
            return true;
    return false;
}

int runDiagnoseMode(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvan"));
    QCoreApplication::setApplicationName(QStringLiteral("zelmo-ifood"));
    QCommandLineParser parser;
    parser.addHelpOption();
    // Declared although wantsDiagnose() has already matched it: process() ends the program on an
    // option it does not know.
    const QCommandLineOption diagnose(QStringLiteral("diagnose"), QStringLiteral("Verifica a instalação sem abrir a janela."));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("Arquivo de configuração da instalação."),
                                    QStringLiteral("FILE"), defaultInstallSettingsPath());
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Mostra também as linhas de diagnóstico do app."));
    parser.addOptions({diagnose, config, verbose});
    parser.process(app);
    // The report is the output; the app's own console lines only on request.
    if (!parser.isSet(verbose))
        QLoggingCategory::setFilterRules(QStringLiteral("zelmo.info=false\nzelmo.debug=false"));

    QTextStream out(stdout);
    AppState state;
    state.deviceType = QStringLiteral("Desktop");
    state.appVersion = QStringLiteral(ZELMO_VERSION "." ZELMO_BUILD_NUMBER);
    Http http;

    const QString settingsError = applyInstallSettings(parser.value(config), state, http);
    if (!settingsError.isEmpty()) {
        out << QStringLiteral("[FALHA] Configuração da instalação: ") << settingsError << Qt::endl;
        out << QStringLiteral("Resumo: a configuração da instalação não pôde ser usada; nada mais foi verificado.") << Qt::endl;
        return 1;
    }
    out << QStringLiteral("[OK]    Configuração da instalação: ") << parser.value(config) << Qt::endl;

    SystemMachineId machineId;
    // Drops the braces some ids are written in: "{12ab}" becomes "12ab".
    state.deviceId = machineId.read().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    GravaLog remoteLog(state, http);
    Context ctx{state, http};
    ctx.remoteLog = &remoteLog;
    ctx.machineId = &machineId;
    // The context refers to locals of this function; waitFor() returns only when the coroutine has
    // finished, so they outlive it.
    return QCoro::waitFor(runStartupDiagnostics(ctx, out));
}

} // namespace zelmo
