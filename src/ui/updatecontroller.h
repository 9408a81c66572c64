#pragma once
// The update screen: the installed and the available version, the installer's download
// with its progress and "Cancelar", the install question, and the installer started with
// the app closing behind it (closeAppRequested, which the page answers by closing the
// window). The work itself is UpdateFlow's (workflow/updateflow.h).

#include "ui/pagecontroller.h"

#include <QString>
#include <memory>

namespace zelmo {

class UpdateFlow;

class UpdateController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY changed)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY changed)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    Q_PROPERTY(int downloadProgress READ downloadProgress NOTIFY changed)
    Q_PROPERTY(bool totalKnown READ totalKnown NOTIFY changed)
    Q_PROPERTY(QString receivedText READ receivedText NOTIFY changed)

public:
    explicit UpdateController(QObject *parent = nullptr);
    ~UpdateController() override;

    QString appVersion() const;
    // The newest version, formatted ("1.0.3.6").
    QString availableVersion() const;
    bool downloading() const;
    // Floor of received / total in percent.
    int downloadProgress() const;
    // False while the server has not announced the installer's size: the bar then runs
    // without an end and receivedText says how much has come ("3,2 MB").
    bool totalKnown() const;
    QString receivedText() const;

    // "Atualizar": downloads the installer, asks "Deseja instalar?", and on "Sim" starts it.
    Q_INVOKABLE void startUpdate();
    // "Cancelar": stops the running download.
    Q_INVOKABLE void cancel();
    // The back arrow and the back action: close the screen, unless a download runs.
    Q_INVOKABLE void back();
    // "Clique aqui": the product page in the browser.
    Q_INVOKABLE void openProductPage();

signals:
    // The installer runs: the window closes, which ends the app.
    void closeAppRequested();

protected:
    void started() override;

private:
    std::unique_ptr<UpdateFlow> m_flow;
};

} // namespace zelmo
