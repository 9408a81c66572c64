#pragma once
// The app root as the screens see it: the window size, the three text and icon sizes
// chosen from it, the user's text scale (kept within 1.0..1.2) and the font families.
// Values live in AppState; this object only exposes them to QML and announces changes.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace zelmo {

struct AppState;

// Title, body and icon sizes of every screen.
struct TextSizes {
    double title = 0;
    double body = 0;
    double icon = 0;
    bool operator==(const TextSizes &) const = default;
};

// The sizes for a window of this size. Only a window at least 1120 wide chooses by its
// height; a narrower one keeps `current`.
TextSizes textSizesFor(double width, double height, TextSizes current);

// The user's text-scale factor as the screens apply it: limited to 1.0..1.2.
double clampTextScale(double scale);

// The text-scale factor the user set in the operating system (1.0 where there is none).
double systemTextScale();

class MyApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(double screenWidth READ screenWidth NOTIFY changed)
    Q_PROPERTY(double screenHeight READ screenHeight NOTIFY changed)
    Q_PROPERTY(double fontSizeTitle READ fontSizeTitle NOTIFY changed)
    Q_PROPERTY(double fontSizeBody READ fontSizeBody NOTIFY changed)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY changed)
    Q_PROPERTY(double textScale READ textScale NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY changed)
    Q_PROPERTY(QString fixedFontFamily READ fixedFontFamily CONSTANT)

public:
    explicit MyApp(AppState &state, QObject *parent = nullptr);
    // The QML singleton: the one of the current AppUi.
    static MyApp *create(QQmlEngine *engine, QJSEngine *);

    static QString title() { return QStringLiteral("Zelmo for iFood"); }
    double screenWidth() const;
    double screenHeight() const;
    double fontSizeTitle() const;
    double fontSizeBody() const;
    double iconSize() const;
    double textScale() const { return m_textScale; }
    QString fontFamily() const { return m_fontFamily; }
    // The system's fixed-width family: codes people read out or compare character by character.
    static QString fixedFontFamily();

    // Called by the window on every change of its size.
    Q_INVOKABLE void measure(double width, double height);

    // The user's text-scale setting; applied within 1.0..1.2.
    void setUserTextScale(double scale);
    void setFontFamily(const QString &family);

signals:
    void changed();

private:
    AppState &m_state;
    double m_textScale = 1.0;
    QString m_fontFamily;
};

} // namespace zelmo
