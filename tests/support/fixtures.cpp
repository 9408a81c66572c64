/*
 * Reads a whole fixture below the compiled-in ZELMO_TEST_DATA_DIR; qFatal() ends the process when
 * it cannot be opened.
 */
#include "support/fixtures.h"

#include <QFile>

namespace zelmo::test {

QByteArray fixtureBytes(const QString &relative)
{
    QFile file(QStringLiteral(ZELMO_TEST_DATA_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(relative));
    return file.readAll();
}

} // namespace zelmo::test
