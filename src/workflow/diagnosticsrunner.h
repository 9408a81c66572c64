#pragma once
// Runs a list of named checks one after the other and prints one line per check: OK or
// FALHA, the milliseconds it took and, on failure, why. Used by `zelmo-ifood --diagnose`.

#include "core/context.h"

#include <QList>
#include <QString>
#include <QTextStream>
#include <functional>

namespace zelmo {

struct CheckOutcome {
    enum class Verdict { Pass, Fail, ByAnswers };
    Verdict verdict = Verdict::Fail;
    QString why;   // on failure: what was missing; empty lets the runner explain the last answer
    QString note;  // shown after the name on success (an address, a count)

    static CheckOutcome pass(QString note = {}) { return {Verdict::Pass, {}, std::move(note)}; }
    static CheckOutcome fail(QString why = {}) { return {Verdict::Fail, std::move(why), {}}; }
    // Passes when the check's requests were all answered with a 2xx status.
    static CheckOutcome byAnswers(QString note = {}) { return {Verdict::ByAnswers, {}, std::move(note)}; }
    static CheckOutcome when(bool ok, QString why = {}) { return ok ? pass() : fail(std::move(why)); }
};

struct DiagnosticCheck {
    QString name;
    std::function<QCoro::Task<CheckOutcome>(Context &)> run;
};

struct DiagnosticsSummary {
    int passed = 0;
    int failed = 0;
    bool allPassed() const { return failed == 0; }
};

// Explains a failed answer in plain Portuguese, never with its body (it may carry secrets).
QString describeFailure(const HttpAnswer &answer);

QCoro::Task<DiagnosticsSummary> runDiagnostics(Context &ctx, const QList<DiagnosticCheck> &checks, QTextStream &out);

} // namespace zelmo
