#include "ui/appfonts.h"

#include "core/log.h"

#include <QDir>
#include <QFontDatabase>

namespace zelmo {

QString loadAppFonts()
{
    static QString family;
    if (!family.isNull())
        return family;

    bool poppins = false;
    const QDir fonts(QStringLiteral(":/Zelmo/assets/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (id < 0) {
            qCWarning(lcApp) << "font not loaded:" << file;
            continue;
        }
        poppins = poppins || QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Poppins"));
    }
    family = poppins ? QStringLiteral("Poppins") : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return family;
}

} // namespace zelmo
