/*
 * Stands in for the application's ports with in-memory objects that record each call and answer
 * from values the test has set. The coroutine methods finish without suspending, so a flow that
 * awaits them continues at once. Scripted answers are consumed from the front of their lists, and
 * an empty list means no answer. Tests fill the public fields before running a flow and read them
 * afterwards.
 */
#pragma once
// Fakes of the ports for flow tests: scripted answers, and a record of what was shown.

#include "core/ports.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace zelmo::test {

class FakeDialogs : public Dialogs {
public:
    QStringList warnings;                          // messages shown, in order
    QList<std::pair<QString, QString>> confirms;   // (title, message) shown
    QList<std::optional<bool>> confirmAnswers;     // answers given in order; none left: no answer
    QList<Overlay> overlays;                       // currently open, bottom first
    int overlaysOpened = 0;

    QCoro::Task<void> warning(QString message) override
    {
        warnings << message;
        co_return;
    }
    QCoro::Task<std::optional<bool>> confirm(QString title, QString message) override
    {
        confirms.append({title, message});
        // takeFirst() uses the answer up: with {true, false} queued, the first question gets true,
        // the second false and a third nullopt. Answers left over from one run stay queued for the
        // next.
        co_return confirmAnswers.isEmpty() ? std::nullopt : confirmAnswers.takeFirst();
    }
    void openOverlay(Overlay overlay) override
    {
        overlays << overlay;
        ++overlaysOpened;
    }
    void closeOverlay() override
    {
        // removeLast() needs a non-empty list, so a surplus close is ignored; `overlaysOpened`
        // never goes down and still shows how many were opened.
        if (!overlays.isEmpty())
            overlays.removeLast();
    }
};

class FakeNavigator : public Navigator {
public:
    QList<Page> stack;                 // bottom first
    QList<std::pair<QString, Page>> log;   // ("push"/"replaceAll"/"pop"/"sheet", page)
    QList<QVariant> results;           // results handed to pushForResult, in order

    void push(Page page, Transition) override
    {
        log.append({QStringLiteral("push"), page});
        stack << page;
    }
    // Goes through push(), so it is logged as "push" and the page stays on the stack after the
    // result is returned; the fake does not pop it.
    QCoro::Task<QVariant> pushForResult(Page page, Transition transition) override
    {
        push(page, transition);
        co_return results.isEmpty() ? QVariant() : results.takeFirst();
    }
    void replaceAll(Page page, Transition) override
    {
        log.append({QStringLiteral("replaceAll"), page});
        // The whole stack gives way to this one page, while `log` keeps the earlier history.
        stack = {page};
    }
    void pop(QVariant) override
    {
        // Logged before the removal, so the entry names the page being left; on an empty stack it
        // holds a default Page and nothing is removed.
        log.append({QStringLiteral("pop"), stack.isEmpty() ? Page{} : stack.last()});
        if (!stack.isEmpty())
            stack.removeLast();
    }
    // A sheet is only logged: it does not join the stack, so top() still gives the page beneath
    // it.
    void openSheet(Page page) override { log.append({QStringLiteral("sheet"), page}); }
    Page top() const { return stack.isEmpty() ? Page{} : stack.last(); }
};

class FakeClipboard : public Clipboard {
public:
    QStringList copies;
    void setText(const QString &text) override { copies << text; }
};

class FakeLauncher : public Launcher {
public:
    QStringList urls, files;
    bool openUrl(const QString &url) override { urls << url; return true; }
    // Reports success without opening anything; a test that needs a refusal overrides this method.
    bool openFile(const QString &path) override { files << path; return true; }
};

class FakeMachineId : public MachineId {
public:
    QString id = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    QString read() const override { return id; }
};

class MemoryPreferencesStore : public PreferencesStore {
public:
    QVariantMap values;
    QString failure;   // a store that cannot be opened reports this
    int writes = 0;
    bool contains(const QString &key) const override { return values.contains(key); }
    QVariant value(const QString &key) const override { return values.value(key); }
    void setValue(const QString &key, const QVariant &value) override
    {
        values.insert(key, value);
        // Counts every setValue(), even one that stores the same value again; remove() is not
        // counted.
        ++writes;
    }
    void remove(const QString &key) override { values.remove(key); }
    QString error() const override { return failure; }
    void sync() override {}
};

class MemoryCredentialStore : public CredentialStore {
public:
    QHash<QString, QString> secrets;
    QCoro::Task<bool> write(QString key, QString secret) override
    {
        secrets.insert(key, secret);
        co_return true;
    }
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // Tells an absent key, which gives nullopt, from a stored empty secret, which gives an
        // empty string.
        if (!secrets.contains(key))
            co_return std::nullopt;
        co_return secrets.value(key);
    }
};

// An alarm that plays until the test ends the sound (finish()).
class FakeAlarmPlayer : public AlarmPlayer {
public:
    QStringList devices = {QStringLiteral("Alto-falantes")};
    bool playing = false;
    QList<double> plays;    // the volume of each play(), in order
    int stops = 0;
    int overlapping = 0;    // play() while a sound was playing

    QStringList outputDevices() const override { return devices; }
    bool isPlaying() const override { return playing; }
    void play(double v) override
    {
        // A play() during a sound is counted but still recorded in `plays`, so a test can require
        // that `overlapping` stays 0.
        if (playing)
            ++overlapping;
        playing = true;
        plays << v;
    }
    void stop() override
    {
        playing = false;
        // Counts each call, also when nothing was playing; finish() ends the sound without
        // touching this count.
        ++stops;
    }
    void finish() { playing = false; }
};

class MemoryRemoteLog : public RemoteLog {
public:
    QStringList lines;
    QCoro::Task<void> write(QString message) override
    {
        lines << message;
        co_return;
    }
};

} // namespace zelmo::test
