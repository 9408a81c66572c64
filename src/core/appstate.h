#pragma once
// The one process-wide store every part of the app shares. Public fields, no accessors:
// request operations write their results here and screens read them when they draw.
// Lists are replaced whole (assign a new list), never emptied in place.

#include "core/installsettings.h"
#include "core/records/ifoodrecords.h"
#include "core/records/localrecords.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace zelmo {

using ordered_json = nlohmann::ordered_json;

// Local reference data and the carts being built.
struct PravikData {
    QList<Brands> brandsList;
    QList<LocalProducts> localProducts;
    QList<MarkeplaceProdLocal> markeplaceProdLocal;
    QList<Printers> printers;
    ordered_json orderCart = ordered_json::object();   // "itens", "forma_pag", "pedido", "json_config"
    QList<ordered_json> comandaData;
    QList<ordered_json> comandaCmdItem;
    QList<ordered_json> comandaCmdNota;
    // Order id -> the id of the last cart sent for it whose run ended without a rejection.
    // The next invoicing of the order asks for that cart before a new one is sent, so that
    // a lost answer never makes a second sale.
    QMap<QString, QString> sentCarts;
};

// Marketplace events, catalog and the order lists by stage.
// The order lists last read from the local server, with what identifies that read: the
// question asked and a fingerprint of the answer. An idle shop's answer comes back the same
// poll after poll; it is read once, and the lists (shared with the tabs' until either is
// replaced) stand for it again.
struct LocalOrdersRead {
    QString path;
    QByteArray fingerprint;
    QList<OrderBase> accepted, preparing, delivered, finished;
};

struct MarketPlaceData {
    QList<OrderBase> acceptedOrders;    // "PLC" or "CFM"
    QList<OrderBase> preparingOrders;   // "PRS"
    QList<OrderBase> deliveredOrders;   // "RTP" or "DSP"
    QList<OrderBase> finishedOrders;    // "CON" or "CAN"
    LocalOrdersRead lastLocalRead;
    QList<MarketPlaceEvents> marketPlaceEvents;
    QList<MarketPlaceCatalog> marketPlaceCatalogs;
    QList<MarketPlaceCatagory> marketPlaceCategories;
    QList<OrderItensBase> orderItems;
};

// The remote parties (ifoodApiHost, registryServerUrl, ...) come from the installation
// settings, loaded once at start and never changed while the app runs.
struct AppState : InstallSettings {
    // Tokens.
    QString ifoodAccessToken;
    QString cloudToken;

    // Shop and iFood identity.
    std::optional<QString> merchantId;
    std::optional<QString> actionEnabled;
    QString merchantName;
    std::optional<bool> merchantOpen;   // unset until the first status answer
    QString codigoMM;
    QString clienteCNPJ;
    QString deviceDescription;

    // Local server.
    std::optional<QString> hostName;
    std::optional<QString> localName;
    std::optional<QString> port;
    QString serverAddress;
    std::optional<QString> userNameAuth;
    std::optional<QString> passwordAuth;

    // Operator (set by each successful login, kept at logout).
    QString operatorCode;
    QString operatorPassword;
    QString operatorName;

    // Device settings (defaults as the preferences store writes them on a first start).
    std::optional<QString> selectedPrinterName;
    std::optional<QString> selectedPrinterPort;
    std::optional<QDateTime> dateCheck;
    bool startPreparationOnAccept = true;
    bool showOnKDS = true;
    bool autoPrintOrdemProducao = true;
    bool autoPrintEspelho = true;
    double volumeAlert = 1.0;

    // Sale configuration from the local server.
    QString operationType = QStringLiteral("C");
    QString serieNFE;
    QString brandCode;

    // Device and window. The sizes start at the middle row of the size table until the
    // window has once been wide enough to choose by height.
    QString deviceId;
    QString deviceType;
    double screenWidth = 0;
    double screenHeight = 0;
    double fontSizeTitle = 18;
    double fontSizeBody = 14;
    double iconSize = 16;

    // Device registration.
    QString regDescription;
    QString regClientCode;
    QString regCNPJ;
    QString regToken;
    QString regOperatingSystem = QStringLiteral("Windows");

    // Start-up, screens and versions.
    QString splashMessage = QStringLiteral("Aguarde...");
    int newOrdersCount = 0;
    bool loadingAcceptTab = true;
    bool loadingPreparingTab = true;
    bool loadingDeliveredTab = true;
    bool loadingFinishedTab = true;
    QString appVersion;
    QString serverAppVersion;
    std::optional<QString> formatedServerAppVersion;
    bool updateAvailable = false;
    bool cloudOnline = false;
    QString installerPath;

    // The day the order lists are loaded for, fixed at the first order load.
    std::optional<QDate> searchDate;

    PravikData pravikData;
    MarketPlaceData marketPlaceData;
};

} // namespace zelmo
