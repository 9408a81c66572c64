#pragma once
// The product-code and weight editors of a catalog item or option. Each holds one field,
// empty when it opens; "CONFIRMAR" is enabled exactly while the field holds text. The
// item is the shared record of marketPlaceCategories, changed in place on success, and
// the editor closes with the new value as its result; any other way out gives none.

#include "ui/pagecontroller.h"
#include "ui/productlinks.h"

#include <QCoro/QCoroTask>
#include <chrono>

namespace zelmo {

class LinkEditorController : public zelmo::PageController {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int category MEMBER m_category NOTIFY changed)
    Q_PROPERTY(int item MEMBER m_item NOTIFY changed)
    Q_PROPERTY(int group MEMBER m_group NOTIFY changed)
    Q_PROPERTY(int option MEMBER m_option NOTIFY changed)
    Q_PROPERTY(QString itemId MEMBER m_itemId NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool submitEnabled READ submitEnabled NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString externalCode READ externalCode NOTIFY changed)

public:
    // The pause after the field lost its focus, and after a successful save.
    static constexpr std::chrono::milliseconds focusPause{200};
    static constexpr std::chrono::milliseconds savedPause{1000};

    using PageController::PageController;

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool submitEnabled() const { return !m_text.isEmpty() && !m_busy; }
    QString name() const;
    QString externalCode() const;

    // Closes without a result; after the focus pause when the field had the focus.
    Q_INVOKABLE void pop(bool fieldHadFocus);
    // "CONFIRMAR": checks and saves the field's value.
    Q_INVOKABLE void submit();

protected:
    ItemRef ref() const { return {m_category, m_item, m_group, m_option, m_itemId}; }
    // The whole save once the focus pause passed, inside the waiting dialog; the value to
    // close with on success, nothing when the editor stays open.
    virtual QCoro::Task<std::optional<QString>> save(Context &ctx, ItemRef ref, QString text) = 0;

private:
    static QCoro::Task<void> submitting(QPointer<LinkEditorController> self, Context &ctx);
    static QCoro::Task<void> popping(QPointer<LinkEditorController> self, Context &ctx);

    int m_category = -1;
    int m_item = -1;
    int m_group = -1;
    int m_option = -1;
    QString m_itemId;
    QString m_text;
    bool m_busy = false;
};

// "ALTERAR CÓDIGO PDV": a code that a local product has becomes the item's product link
// (postMarketplaceProdutoLocal with the link key, name, code and price), the links are
// loaded again and the item takes the code.
class ChangeCodPdvController : public zelmo::LinkEditorController {
    Q_OBJECT
    QML_ELEMENT

public:
    using LinkEditorController::LinkEditorController;
    // The field keeps digits only, typed or pasted.
    Q_INVOKABLE static QString filterCode(const QString &text);

protected:
    QCoro::Task<std::optional<QString>> save(Context &ctx, ItemRef ref, QString text) override;
};

// "ALTERAR PESO": the weight in kilograms (the field shows 1,250; 1.250 is sent) is saved
// with the item's link, the links are loaded again and the item takes its new peso.
class ChangeWeightController : public zelmo::LinkEditorController {
    Q_OBJECT
    QML_ELEMENT

public:
    using LinkEditorController::LinkEditorController;
    // The weight field's rule on every edit (see formatWeightEdit).
    Q_INVOKABLE static QString formatEditUpdate(const QString &oldText, const QString &newText);

protected:
    QCoro::Task<std::optional<QString>> save(Context &ctx, ItemRef ref, QString text) override;
};

} // namespace zelmo
