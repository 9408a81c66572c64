/*
 * Runs the checks strictly in list order and turns each outcome into one printed line. During a
 * check it listens to the answers of the shared HTTP client, counting them and keeping the latest
 * non-2xx one. That record settles a ByAnswers verdict and, through describeFailure, explains a
 * failure that came without a reason. A failed check does not stop the later ones.
 */
#include "workflow/diagnosticsrunner.h"

#include "core/log.h"

#include <QElapsedTimer>
#include <optional>

namespace zelmo {

QString describeFailure(const HttpAnswer &answer)
{
    // Must come before the general substitute case, which would report these two statuses as a
    // lost connection.
    if (answer.substitute && (answer.status == 408 || answer.status == 480))
        return QStringLiteral("tempo esgotado, sem resposta");
    if (answer.substitute) {
        // Keeps the text after the last ": ", so "a: b: refused" gives "refused"; when nothing
        // follows the separator, the whole body is used.
        const QString error = answer.body.section(QLatin1String(": "), -1).trimmed();
        return QStringLiteral("sem conexão (%1)").arg(error.isEmpty() ? answer.body : error);
    }
    switch (answer.status) {
    case 401:
        return QStringLiteral("status 401: credenciais recusadas");
    case 403:
        return QStringLiteral("status 403: acesso negado");
    case 404:
        return QStringLiteral("status 404: endereço não encontrado");
    default:
        return QStringLiteral("status %1").arg(answer.status);
    }
}

QCoro::Task<DiagnosticsSummary> runDiagnostics(Context &ctx, const QList<DiagnosticCheck> &checks, QTextStream &out)
{
    DiagnosticsSummary summary;
    int number = 0;
    for (const DiagnosticCheck &check : checks) {
        ++number;
        std::optional<HttpAnswer> lastFailure;
        int answers = 0;
        const auto connection = QObject::connect(&ctx.http, &Http::answered, &ctx.http,
                                                 [&](const QString &url, const HttpAnswer &answer) {
            // Remote-log lines are not what the check is about.
            if (url.endsWith(QLatin1String("/savelogapi")))
                return;
            ++answers;
            if (answer.status < 200 || answer.status >= 300)
                lastFailure = answer;
        });
        QElapsedTimer clock;
        clock.start();
        CheckOutcome outcome = co_await check.run(ctx);
        const qint64 ms = clock.elapsed();
        // The slot holds references to this iteration's answers and lastFailure, so it is
        // disconnected before they go out of scope.
        QObject::disconnect(connection);
        // Answers of 200, 500, 200 fail with the 500 as the reason: a later good answer does not
        // clear it. A check that made no request fails too.
        if (outcome.verdict == CheckOutcome::Verdict::ByAnswers) {
            const bool ok = answers > 0 && !lastFailure;
            outcome.verdict = ok ? CheckOutcome::Verdict::Pass : CheckOutcome::Verdict::Fail;
            if (answers == 0)
                outcome.why = QStringLiteral("nenhuma requisição foi feita");
        }
        const bool ok = outcome.verdict == CheckOutcome::Verdict::Pass;

        QString line = QStringLiteral("%1 %2. %3 (%4 ms)")
                           .arg(ok ? QStringLiteral("[OK]   ") : QStringLiteral("[FALHA]"))
                           .arg(number, 2)
                           .arg(check.name + (ok && !outcome.note.isEmpty() ? QStringLiteral(" — ") + outcome.note : QString()))
                           .arg(ms);
        if (!ok) {
            QString why = outcome.why;
            if (why.isEmpty() && lastFailure)
                why = describeFailure(*lastFailure);
            if (why.isEmpty())
                why = QStringLiteral("resposta inesperada");
            line += QStringLiteral(": ") + why;
            ++summary.failed;
        } else {
            ++summary.passed;
        }
        // Redaction covers the finished line, reason and note included; endl flushes it before the
        // next check starts.
        out << redact(line) << Qt::endl;
    }
    out << QStringLiteral("Resumo: %1 de %2 verificações OK, %3 com FALHA.")
               .arg(summary.passed)
               .arg(checks.size())
               .arg(summary.failed)
        << Qt::endl;
    co_return summary;
}

} // namespace zelmo
