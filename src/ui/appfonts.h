#pragma once
// The app's fonts: the Material Icons font (always built in) and Poppins when the build
// found it; without Poppins the screens use the system sans.

#include <QString>

namespace zelmo {

// Loads the fonts built into the app (once per process, from any thread) and returns the
// family the screens use.
QString loadAppFonts();

// Opens, ahead of their first use, the faces the screens after the start-up draw with: the
// app family in each weight they use and the icon font. Opening a face (and finding its
// fallbacks) costs milliseconds; done while the start-up waits for its answers, the login
// does not pay it when it appears.
void warmUpAppFonts(const QString &family);

} // namespace zelmo
