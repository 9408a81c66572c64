#pragma once
// Faults injected through the control interface: for one service and every request whose
// path starts with a prefix, answer with a given status and body, answer late, or drop
// the connection; a number of times or until cleared.

#include "sandbox/sandboxjson.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelmo::sandbox {

struct Fault {
    int id = 0;
    QString service;       // local, registry, ifood, cloud
    QString pathPrefix;    // compared with the decoded path; "" matches every path
    int status = 0;        // 0: the service answers as usual (only late, or dropped)
    int delayMs = 0;
    bool drop = false;
    bool dropAfterWork = false;   // the service does its work, then the connection closes unanswered
    QByteArray body;
    bool hasBody = false;
    int count = 1;         // requests left; 0 = until cleared
    int hits = 0;

    // Reads {"service", "pathPrefix", "status", "delayMs", "drop", "dropAfterWork", "body", "count"}.
    static std::optional<Fault> fromJson(const Json &body, QString *error);
    Json toJson() const;
};

class FaultTable {
public:
    static QStringList services();

    int add(Fault fault);
    void clear() { m_faults.clear(); }
    // The first fault that matches the request, counted as used.
    std::optional<Fault> take(const QString &service, const QString &path);
    Json toJson() const;
    // Faults that answered at least one request since the start (cleared ones included).
    int faultsHit() const { return m_faultsHit; }

private:
    QList<Fault> m_faults;
    int m_faultsHit = 0;
    int m_nextId = 1;
};

} // namespace zelmo::sandbox
