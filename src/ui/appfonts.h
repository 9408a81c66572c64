#pragma once
// The app's fonts: the Material Icons font (always built in) and Poppins when the build
// found it; without Poppins the screens use the system sans.

#include <QString>

namespace zelmo {

// Loads the fonts built into the app and returns the family the screens use.
QString loadAppFonts();

} // namespace zelmo
