#pragma once
// One dialog on screen, as the waiting flow and the QML popup share it. The popup
// answers it ("Sim", "Cancelar", "Entendi") or dismisses it (closed any other way);
// the flow awaits it. An answer given before the flow awaits is kept.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>
#include <optional>

namespace zelmo {

class DialogRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Dialog requests come from AppDialogs")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(bool finished READ isFinished NOTIFY finished)

public:
    DialogRequest(QString title, QString message, QObject *parent = nullptr);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    bool isFinished() const { return m_finished; }
    // The answer: true or false when a button answered, nothing when dismissed or open.
    std::optional<bool> answer() const { return m_answer; }

    // A button answered. Only the first answer or dismissal counts.
    Q_INVOKABLE void respond(bool answer);
    // Closed without an answer (Escape, a click outside, the popup went away).
    Q_INVOKABLE void dismiss();

    // Completes once the dialog is answered or dismissed (at once when it already is).
    QCoro::Task<std::optional<bool>> result();

signals:
    void finished();

private:
    void finish(std::optional<bool> answer);

    QString m_title;
    QString m_message;
    bool m_finished = false;
    std::optional<bool> m_answer;
};

} // namespace zelmo
