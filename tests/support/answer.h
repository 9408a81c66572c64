#pragma once
// How a fake server answers every request of a test case: one typed value that a `_data()`
// table holds and a harness (ClientHarness) plays.

#include <QByteArray>
#include <QMetaType>

namespace zelmo::test {

struct Answer {
    enum Kind {
        Reply,     // the status and body
        Late,      // the body, but only after every deadline of the case passed
        Dropped,   // the connection closes without an answer
        Refused,   // nothing listens: the request never reaches a server
    };
    Kind kind = Reply;
    QByteArray body = "[]";
    int status = 200;

    static Answer json(int status, const QByteArray &body) { return {Reply, body, status}; }
    static Answer late(const QByteArray &body = "[]") { return {Late, body, 200}; }
    static Answer dropped() { return {Dropped, {}, 0}; }
    static Answer refused() { return {Refused, {}, 0}; }

    bool reachesServer() const { return kind != Refused; }
};

} // namespace zelmo::test

Q_DECLARE_METATYPE(zelmo::test::Answer)
Q_DECLARE_METATYPE(zelmo::test::Answer::Kind)
