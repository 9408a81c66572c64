#pragma once
// The file a test's sandbox reads its workstation's machine id from.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace zelmo::test {

// Writes `id` as one line to "machine-id" in `dir` and returns the file's path; an empty
// path when it could not be written.
inline QString writeMachineIdFile(const QString &dir, const QByteArray &id)
{
    QFile file(QDir(dir).filePath(QStringLiteral("machine-id")));
    if (!file.open(QIODevice::WriteOnly) || file.write(id + '\n') != id.size() + 1)
        return {};
    return file.fileName();
}

} // namespace zelmo::test
