#pragma once
// The link sheet of the order details screen: the shop's product code for one order line
// that reached the shop without a valid one. "CONFIRMAR" checks the code against the
// local products (the code 0, "no local product", asks first), can write it to the item's
// external code at iFood, saves the product link and corrects the stored order line.
//
// Reads localProducts; writes through postMarketplaceProdutoLocal, postUpdateCodPdv and,
// with the iFood flag on, updateItemExternalCode / updateOptionItemExternalCode.

#include "ui/pagecontroller.h"

#include <QString>
#include <QVariantMap>
#include <chrono>

namespace zelmo {

class ExternalCodeController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString orderId READ orderId WRITE setOrderId NOTIFY changed)
    Q_PROPERTY(QVariantMap line READ line WRITE setLine NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(bool updateIfood READ updateIfood WRITE setUpdateIfood NOTIFY changed)
    Q_PROPERTY(bool submitEnabled READ submitEnabled NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool desktop READ desktop NOTIFY changed)

public:
    // The field gives up its focus this long before the sheet closes.
    static constexpr std::chrono::milliseconds unfocusDelay{200};

    using PageController::PageController;

    QString orderId() const { return m_orderId; }
    void setOrderId(const QString &orderId);
    // uniqueId, descricao, isComplemento, itemIdPrincipal, itemCode, vlrPrecoUnitario.
    QVariantMap line() const { return m_line; }
    void setLine(const QVariantMap &line);
    QString code() const { return m_code; }
    // Keeps only the digits of what was typed or pasted.
    void setCode(const QString &code);
    bool updateIfood() const { return m_updateIfood; }
    void setUpdateIfood(bool on);
    bool submitEnabled() const { return !m_code.isEmpty() && !m_busy; }
    bool busy() const { return m_busy; }
    // On the desktop the sheet takes the whole height and is not dragged or tapped away.
    bool desktop() const;

    // A new line: empty field, iFood flag off.
    Q_INVOKABLE void reset(const QString &orderId, const QVariantMap &line);
    Q_INVOKABLE void submit();
    // Closes without a result, after the field's focus went (200 ms).
    Q_INVOKABLE void pop(bool hadFocus);

signals:
    void closeRequested(bool saved);

private:
    QCoro::Task<void> save();

    QString m_orderId;
    QVariantMap m_line;
    QString m_code;
    bool m_updateIfood = false;
    bool m_busy = false;
};

inline const QString unknownCodeMessage = QStringLiteral("O código informado não existe no seu cadastro local.");
inline const QString codeUpdateFailedMessage = QStringLiteral("Falha ao atualizar o código PDV, tente novamente.");

} // namespace zelmo
