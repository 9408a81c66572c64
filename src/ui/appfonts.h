#pragma once
// The app's fonts: the Material Icons font (always built in, as the family "Zelmo Icons")
// and Poppins when the build found it; without Poppins the screens use the system sans.

#include <QString>

namespace zelmo {

// Loads the fonts built into the app (once per process, from any thread) and returns the
// family the screens use.
QString loadAppFonts();

// Makes `family` the application's default face (GUI thread), so that a text naming no
// family uses it too and the system's default face is never opened.
void setDefaultAppFont(const QString &family);

// Opens, ahead of their first use, the faces the screens after the start-up draw with: the
// app family in each weight they use and the icon font. Opening a face (and finding its
// fallbacks) costs milliseconds; done while the start-up waits for its answers, the login
// does not pay it when it appears.
void warmUpAppFonts(const QString &family);

} // namespace zelmo
