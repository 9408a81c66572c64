/*
 * Turns the printers in the app state into rows and writes the chosen one back as a port and name
 * pair. entries() marks as selected the row that matches both, so the two must be written
 * together. chosen() stores the pair before it closes the screen.
 */
#include "ui/printerscontroller.h"

#include "core/context.h"
#include "localserver/referencelists.h"

namespace zelmo {

QList<PickEntry> PrintersController::entries() const
{
    QList<PickEntry> out;
    const AppState &s = state();
    for (const Printers &printer : s.pravikData.printers) {
        const QString name = printer.DESCRICAO.value_or(QString());
        const QString port = printer.PORTA_IMPRESSAO.value_or(QString());
        // Same name, other port: another printer.
        const bool selected = s.selectedPrinterName && s.selectedPrinterPort && *s.selectedPrinterName == name
                              && *s.selectedPrinterPort == port;
        out.append({name, QStringLiteral("Porta: ") + port, selected});
    }
    return out;
}

QCoro::Task<bool> PrintersController::load(Context &ctx)
{
    return getPrinters(ctx);
}

void PrintersController::chosen(int index)
{
    AppState &s = state();
    // An index off the list chooses no printer.
    const QList<Printers> &printers = s.pravikData.printers;
    const Printers none;
    const Printers &printer = index >= 0 && index < printers.size() ? printers.at(index) : none;
    // A missing port or name is stored as an empty string, the same form entries() compares, so
    // such a printer still shows as selected.
    s.selectedPrinterPort = printer.PORTA_IMPRESSAO.value_or(QString());
    s.selectedPrinterName = printer.DESCRICAO.value_or(QString());
    rebuild();
    if (context().navigator)
        context().navigator->pop(true);
}

} // namespace zelmo
