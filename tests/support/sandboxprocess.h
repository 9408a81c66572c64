#pragma once
// The zelmo-sandbox program run for an end-to-end test: its five services on free loopback
// ports, the app's installation settings written into a folder of its own, what it prints
// kept, and its control interface (JSON over HTTP) at hand. Ended when it goes away.

#include "sandbox/sandboxjson.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace zelmo::test {

class SandboxProcess {
public:
    // `program`: the zelmo-sandbox executable.
    explicit SandboxProcess(QString program);
    ~SandboxProcess();

    // Starts it with these extra options (--unregistered...) and waits until it is ready;
    // false when it did not get there (what it printed is in output()).
    bool start(const QStringList &options = {});
    void stop();

    // The installation settings file it wrote for the app.
    QString configFile() const;
    // Everything it printed so far, stdout then stderr.
    QByteArray output();

    // An operator a person can log in with, as the sandbox prints it at start.
    struct Login {
        QString code;
        QString password;
        QString name;
    };
    std::optional<Login> firstOperator();

    // Control interface. `status` gets the HTTP status when given.
    sandbox::Json control(const QByteArray &method, const QString &path, const sandbox::Json &body = {},
                          int *status = nullptr);
    sandbox::Json state() { return control("GET", QStringLiteral("/state")); }
    // A new order and its PLC event; the order's id ("" when refused).
    QString placeOrder(const sandbox::Json &recipe);

private:
    void readAll();
    bool waitFor(const QByteArray &marker, int ms);

    QString m_program;
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
    quint16 m_portBase = 0;
    QNetworkAccessManager m_network;
};

} // namespace zelmo::test
