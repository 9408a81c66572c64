/*
 * Chooses the text and icon sizes from the window's size and passes them to the screens with the
 * text scale and the font family. measure() writes window and sizes into the shared AppState and
 * the getters read them back from there; the scale and the family are kept in the object itself.
 * Each of the three changing calls compares first and emits the single changed() signal only when
 * something differs.
 */
#include "ui/myapp.h"

#include "core/appstate.h"
#include "ui/appui.h"

#include <QFontDatabase>
#include <QSettings>
#include <algorithm>

namespace zelmo {

namespace {
constexpr double wideWindow = 1120;
constexpr double tallWindow = 720;
constexpr double mediumWindow = 620;
constexpr double smallestTextScale = 1.0;
constexpr double largestTextScale = 1.2;
} // namespace

TextSizes textSizesFor(double width, double height, TextSizes current)
{
    // These sizes depend on what came before: shrinking from 1200x800 to 1000x800 keeps 20/16/20.
    if (width < wideWindow)
        return current;
    if (height >= tallWindow)
        return {20, 16, 20};
    if (height >= mediumWindow)
        return {18, 14, 16};
    return {14, 13, 14};
}

double clampTextScale(double scale)
{
    return std::clamp(scale, smallestTextScale, largestTextScale);
}

double systemTextScale()
{
#ifdef Q_OS_WIN
    // Windows keeps "Make text bigger" as a percentage (100..225).
    const QSettings accessibility(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Accessibility"),
                                  QSettings::NativeFormat);
    bool ok = false;
    const int percent = accessibility.value(QStringLiteral("TextScaleFactor")).toInt(&ok);
    // A missing or unreadable value leaves ok false and falls through to 1.0; a stored 150 gives
    // 1.5.
    if (ok && percent > 0)
        return percent / 100.0;
#endif
    return 1.0;
}

MyApp::MyApp(AppState &state, QObject *parent)
    : QObject(parent), m_state(state), m_textScale(clampTextScale(systemTextScale()))
{
}

MyApp *MyApp::create(QQmlEngine *, QJSEngine *)
{
    return appUiPart(&AppUi::myApp);
}

double MyApp::screenWidth() const { return m_state.screenWidth; }
double MyApp::screenHeight() const { return m_state.screenHeight; }
double MyApp::fontSizeTitle() const { return m_state.fontSizeTitle; }
double MyApp::fontSizeBody() const { return m_state.fontSizeBody; }
double MyApp::iconSize() const { return m_state.iconSize; }

void MyApp::measure(double width, double height)
{
    const TextSizes current{m_state.fontSizeTitle, m_state.fontSizeBody, m_state.iconSize};
    const TextSizes next = textSizesFor(width, height, current);
    // The window is compared too: from height 800 to 801 the text sizes stay equal, yet
    // screenHeight must still be announced.
    if (width == m_state.screenWidth && height == m_state.screenHeight && next == current)
        return;
    m_state.screenWidth = width;
    m_state.screenHeight = height;
    m_state.fontSizeTitle = next.title;
    m_state.fontSizeBody = next.body;
    m_state.iconSize = next.icon;
    emit changed();
}

QString MyApp::fixedFontFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

void MyApp::setUserTextScale(double scale)
{
    // Compared after clamping, so 1.5 followed by 2.0 is 1.2 both times and the second call emits
    // nothing.
    const double applied = clampTextScale(scale);
    if (applied == m_textScale)
        return;
    m_textScale = applied;
    emit changed();
}

void MyApp::setFontFamily(const QString &family)
{
    if (family == m_fontFamily)
        return;
    m_fontFamily = family;
    emit changed();
}

} // namespace zelmo
