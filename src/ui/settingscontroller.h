#pragma once
// The settings screen: the operation type (kitchen tickets "C" or automatic invoicing "V"),
// the NF-e series and card brand for invoicing, the order and printing switches and the
// alarm volume. Every value is read from the app state when drawn.
//
// A new operation type is written to the local server first (postConfig) and takes effect
// through a new start-up; so does a new start-on-accept choice. The other switches and the
// volume are saved to the preferences at once.

#include "ui/pagecontroller.h"

#include <QCoro/QCoroTask>
#include <chrono>

namespace zelmo {

class SettingsController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool invoicingMode READ invoicingMode NOTIFY changed)
    Q_PROPERTY(bool kitchenMode READ kitchenMode NOTIFY changed)
    Q_PROPERTY(QString serieNFE READ serieNFE NOTIFY changed)
    Q_PROPERTY(QString brandName READ brandName NOTIFY changed)
    Q_PROPERTY(bool startPreparationOnAccept READ startPreparationOnAccept NOTIFY changed)
    Q_PROPERTY(bool showOnKDS READ showOnKDS NOTIFY changed)
    Q_PROPERTY(bool autoPrintOrdemProducao READ autoPrintOrdemProducao NOTIFY changed)
    Q_PROPERTY(bool autoPrintEspelho READ autoPrintEspelho NOTIFY changed)
    Q_PROPERTY(bool hasPlayer READ hasPlayer NOTIFY changed)
    Q_PROPERTY(double volume READ volume NOTIFY changed)
    Q_PROPERTY(bool volumeMuted READ volumeMuted NOTIFY changed)
    Q_PROPERTY(QString volumeLevel READ volumeLevel NOTIFY changed)

public:
    // The pause between the written operation type and the new start-up.
    static constexpr std::chrono::milliseconds restartPause{500};

    using PageController::PageController;

    bool invoicingMode() const;
    // The kitchen-ticket tile is current (shown while the mode is "C").
    bool kitchenMode() const;
    QString serieNFE() const;
    // The configured brand's name in capitals; "" while no brand is configured.
    QString brandName() const;
    bool startPreparationOnAccept() const;
    bool showOnKDS() const;
    bool autoPrintOrdemProducao() const;
    bool autoPrintEspelho() const;
    // The workstation has an audio output for the alarm.
    bool hasPlayer() const;
    double volume() const;
    // Below 0.1: the alarm is silent, a volume-off icon shows.
    bool volumeMuted() const;
    // The volume as 1 to 10 when above 0.1; "" otherwise.
    QString volumeLevel() const;

    // The mode tiles.
    Q_INVOKABLE void chooseKitchenTickets();
    Q_INVOKABLE void chooseAutomaticInvoicing();
    // Asks, writes the operation type and starts the app again; nothing on cancel or failure.
    Q_INVOKABLE void toggleOperationType(const QString &value);
    Q_INVOKABLE void changeStartPreparationOnAcceptConfig();
    Q_INVOKABLE void changeShowOnKDSConfig();
    Q_INVOKABLE void autoPrintOrdermProducaoChange();
    Q_INVOKABLE void autoPrintEspelhoChange();
    // The slider moves: the new volume, heard at once (silent below 0.1).
    Q_INVOKABLE void moveVolume(double value);
    // The slider is let go: the volume is saved.
    Q_INVOKABLE void saveVolume();
    // The brand tile: the brands screen, then a redraw.
    Q_INVOKABLE void openBrands();
    Q_INVOKABLE void back();

private:
    static QCoro::Task<void> changeOperationType(QPointer<SettingsController> self, Context &ctx, QString value);
    static QCoro::Task<void> changeStartOnAccept(QPointer<SettingsController> self, Context &ctx);
    static QCoro::Task<void> chooseBrand(QPointer<SettingsController> self, Context &ctx);
    void save();
    bool m_busy = false;
};

// The new start-up after a change of mode: the order lists emptied (no order of the old
// mode stays on screen), the preferences saved, every page replaced by the start-up screen.
void restartApp(Context &ctx);

} // namespace zelmo
