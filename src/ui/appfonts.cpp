#include "ui/appfonts.h"

#include "core/log.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QResource>

namespace zelmo {

namespace {

// A font stored plain in the resources is handed to the font database where it lies in the
// executable; a copy on the heap would stay there for the life of the process.
int addAppFont(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
    return QFontDatabase::addApplicationFont(path);
}

QString addAppFonts()
{
    bool poppins = false;
    const QDir fonts(QStringLiteral(":/Zelmo/assets/fonts"));
    // Chosen by their ending here: name filters would be matched as patterns.
    for (const QString &file : fonts.entryList(QDir::Files, QDir::Name)) {
        if (!file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) && !file.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive))
            continue;
        const int id = addAppFont(fonts.filePath(file));
        if (id < 0) {
            qCWarning(lcApp) << "font not loaded:" << file;
            continue;
        }
        poppins = poppins || QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Poppins"));
    }
    return poppins ? QStringLiteral("Poppins") : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

} // namespace

QString loadAppFonts()
{
    // Once per process, from whichever thread asks first; the font database is thread-safe.
    static const QString family = addAppFonts();
    return family;
}

void setDefaultAppFont(const QString &family)
{
    QFont font = QGuiApplication::font();
    font.setFamilies({family});
    QGuiApplication::setFont(font);
}

void warmUpAppFonts(const QString &family)
{
    // Measuring a text makes Qt open the face and shape with it; the faces stay cached.
    for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
        QFont font(family);
        font.setPixelSize(16);
        font.setWeight(weight);
        QFontMetricsF(font).horizontalAdvance(QStringLiteral("Código Acessar SERVIDOR INACESSÍVEL!"));
    }
    QFont icons(QStringLiteral("Zelmo Icons"));
    icons.setPixelSize(20);
    QFontMetricsF(icons).horizontalAdvance(QStringLiteral("info_outline"));
}

} // namespace zelmo
