#pragma once
// "DETALHES DO PRODUTO": one menu item against the shop's products: its category, resale
// mark and sale unit, its local code and link tag, its weight, local and iFood prices with
// their difference, and its option groups with the same for every option. The code and
// weight editors open from here for the item or any option.
//
// The link values come from the local products when the screen opens and after every code
// change made from it; the options' codes and weights from the product links.

#include "ui/pagecontroller.h"
#include "ui/productlinks.h"

#include <QCoro/QCoroTask>
#include <QVariantList>

namespace zelmo {

class ProductDetailsController : public zelmo::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int category MEMBER m_category NOTIFY changed)
    Q_PROPERTY(int item MEMBER m_item NOTIFY changed)
    Q_PROPERTY(QString itemId MEMBER m_itemId NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString categoryName READ categoryName NOTIFY changed)
    Q_PROPERTY(bool resale READ resale NOTIFY changed)
    Q_PROPERTY(QString unitText READ unitText NOTIFY changed)
    Q_PROPERTY(QString externalCode READ externalCode NOTIFY changed)
    Q_PROPERTY(Tag linkTag READ linkTag NOTIFY changed)
    Q_PROPERTY(bool weightCard READ weightCard NOTIFY changed)
    Q_PROPERTY(bool weightCardEmpty READ weightCardEmpty NOTIFY changed)
    Q_PROPERTY(bool weightLocked READ weightLocked NOTIFY changed)
    Q_PROPERTY(QString weightText READ weightText NOTIFY changed)
    Q_PROPERTY(QString localPrice READ localPrice NOTIFY changed)
    Q_PROPERTY(QString ifoodPrice READ ifoodPrice NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(int percentSign READ percentSign NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)

public:
    enum Tag { Linked = int(LinkTag::Linked), Exempt = int(LinkTag::Exempt), Unlinked = int(LinkTag::Unlinked) };
    Q_ENUM(Tag)

    using PageController::PageController;

    bool found() const;
    QString name() const;
    QString categoryName() const;
    bool resale() const;
    QString unitText() const;
    QString externalCode() const;
    Tag linkTag() const;
    // The weight card is there (no EAN, not sold by unit)...
    bool weightCard() const;
    // ...but empty for an unlinked item with price 0.
    bool weightCardEmpty() const;
    bool weightLocked() const { return !m_link.linked; }
    QString weightText() const;
    QString localPrice() const;
    QString ifoodPrice() const;
    QString percentText() const;
    int percentSign() const;
    // Per group: name, countText and options; per option what its tile shows.
    QVariantList groups() const;

    // The code editor for the item (group -1) or for one option.
    Q_INVOKABLE void changeCode(int group = -1, int option = -1);
    // The weight editor for the item (group -1) or for one option; nothing while not linked.
    Q_INVOKABLE void changeWeight(int group = -1, int option = -1);
    Q_INVOKABLE void back();

protected:
    void started() override;

private:
    enum class Editor { Code, Weight };
    static QCoro::Task<void> openEditor(QPointer<ProductDetailsController> self, Context &ctx, Editor editor, ItemRef ref);
    // The details rule: the item's link values, and the options' codes and weights.
    void loadProductData();
    MarketPlaceItem *record() const;
    ItemRef refTo(int group, int option) const;

    int m_category = -1;
    int m_item = -1;
    QString m_itemId;
    LocalLink m_link;
};

} // namespace zelmo
