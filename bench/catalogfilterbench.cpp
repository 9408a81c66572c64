// The catalog search as the user types: a category of 1,000 items filtered by name after
// every keystroke (the list link rule run once first, as the screen does), then cleared.
// Prints the median and the slowest keystroke in microseconds. A keystroke well under a
// frame (16 ms) is what "no visible lag" needs.

#include "core/appstate.h"
#include "ui/catalogitemmodel.h"
#include "ui/namefiltermodel.h"
#include "ui/productlinks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace zelmo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList dishes = {"Frango Grelhado", "Picanha na Chapa", "Moqueca de Peixe", "Feijoada Completa",
                                "Pastel de Queijo", "Suco de Laranja", "Açaí na Tigela", "Coxinha de Frango"};
    const QStringList sizes = {"Pequeno", "Médio", "Grande", "Família"};
    AppState state;
    MarketPlaceCatagory category;
    category.name = QStringLiteral("Cardápio grande");
    for (int i = 0; i < 1000; ++i) {
        MarketPlaceItem item;
        item.id = QStringLiteral("item-%1").arg(i);
        item.name = QStringLiteral("%1 %2 nº %3").arg(dishes.at(i % dishes.size()), sizes.at(i / 8 % sizes.size())).arg(i);
        item.price = 10 + i % 40;
        category.itemsList << item;
        if (i % 3 == 0) {
            MarkeplaceProdLocal link;
            link.idProduto = item.id;
            link.codProd = QString::number(1000 + i);
            state.pravikData.markeplaceProdLocal << link;
        }
    }
    state.marketPlaceData.marketPlaceCategories = {category};

    CatalogItemModel items;
    items.attach(&state);
    NameFilterModel filter(CatalogItemModel::SearchKeyRole);
    filter.setSourceModel(&items);

    QElapsedTimer clock;
    clock.start();
    updateItemsLinkInfo(state.marketPlaceData.marketPlaceCategories[0].itemsList, state.pravikData.markeplaceProdLocal);
    items.reload(0);
    const qint64 shownUs = clock.nsecsElapsed() / 1000;

    std::vector<qint64> keystrokes;
    const QString typed = QStringLiteral("FRANGO GRELHADO GRANDE");
    for (int round = 0; round < 20; ++round) {
        for (int n = 1; n <= typed.size(); ++n) {
            clock.restart();
            filter.setText(typed.left(n));
            filter.rowCount();   // what the list view asks next: the filtering itself
            keystrokes.push_back(clock.nsecsElapsed() / 1000);
        }
        clock.restart();
        filter.setText({});
        filter.rowCount();
        keystrokes.push_back(clock.nsecsElapsed() / 1000);
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    QTextStream(stdout) << "1000 items: shown in " << shownUs << " us; keystroke median " << keystrokes[keystrokes.size() / 2]
                        << " us, slowest " << keystrokes.back() << " us over " << keystrokes.size() << " keystrokes\n";
    return 0;
}
