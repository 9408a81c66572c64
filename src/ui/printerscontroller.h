#pragma once
// The printers screen: picks the printer for order copies and fiscal documents from
// PravikData.printers. The chosen one becomes selectedPrinterName and selectedPrinterPort
// and the screen closes with the result true (the opener saves the preferences).

#include "ui/picklistcontroller.h"

namespace zelmo {

class PrintersController : public zelmo::PickListController {
    Q_OBJECT
    QML_ELEMENT

public:
    using PickListController::PickListController;

protected:
    QList<PickEntry> entries() const override;
    QCoro::Task<bool> load(Context &ctx) override;
    void chosen(int index) override;
};

} // namespace zelmo
