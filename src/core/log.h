#pragma once
// Console diagnostics and the one redaction rule every logged text passes through:
// passwords, tokens, the client secret and the local server's credentials never reach
// the console or the remote log.

#include <QLoggingCategory>
#include <QString>
#include <functional>

namespace zelmo {

Q_DECLARE_LOGGING_CATEGORY(lcApp)

// Remembers a secret value (a token, a password) so that it is masked wherever it shows up.
void registerSecret(const QString &secret);
void clearSecrets();

// The text with every registered secret and every credential-looking field masked.
QString redact(const QString &text);

// One diagnostics line on the console (redacted).
void consoleLine(const QString &line);

// Routes every Qt message through the redaction rule; call once at start.
void installRedactingMessageHandler();

// Tests observe every console line (after redaction) through this sink.
void setLogSink(std::function<void(const QString &)> sink);

} // namespace zelmo
