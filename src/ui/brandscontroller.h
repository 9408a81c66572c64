#pragma once
// The brands screen: picks the card brand used for automatic invoicing from
// PravikData.brandsList. The choice is written to the local server's configuration
// (postConfig) before it becomes brandCode; the screen then closes with the result true.
// A Pix brand cannot be chosen.

#include "ui/picklistcontroller.h"

namespace zelmo {

// "Pix", "Débito", "Crédito" for the types "P", "D", "C"; "" for any other.
QString returnBrandType(const QString &type);

class BrandsController : public zelmo::PickListController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
    // The pause after the write, before the answer is acted on.
    static constexpr std::chrono::milliseconds writePause{300};

    using PickListController::PickListController;

    bool saving() const { return m_saving; }

protected:
    QList<PickEntry> entries() const override;
    QCoro::Task<bool> load(Context &ctx) override;
    void chosen(int index) override;

private:
    static QCoro::Task<void> confirm(QPointer<BrandsController> self, Context &ctx, QString code);

    bool m_saving = false;
};

} // namespace zelmo
