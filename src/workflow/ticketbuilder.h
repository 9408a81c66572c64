#pragma once
// The kitchen ticket ("comanda"): one header object and one object per linked line, as the
// local server stores them for the cash desk and the kitchen. The pure builders work on
// the order and its lines; the Context overloads log, warn and fill PravikData.

#include "core/context.h"

namespace zelmo::Functions {

// The header object, or the error that stopped it (a number that is not an integer, a
// moment without a day and a time, a missing value).
struct TicketHeader {
    ordered_json header;   // valid when error is empty
    QString error;
};
TicketHeader buildCmdNota(const OrderBase &order);

// The line objects. Lines before a failure keep their objects; the failed line's
// partly built object is in `partial`.
struct TicketLines {
    enum class Failure { None, MissingWeight, Other };
    QList<ordered_json> lines;
    Failure failure = Failure::None;
    QString error;          // Other: what went wrong
    QString productName;    // MissingWeight: the line's name, upper case
    ordered_json partial;   // Other: the object as far as it was built
};
// With a shop delivery ("MERCHANT") each line's valor_acrescimo is set to its share of the
// delivery fee before its object is built.
TicketLines buildCmdItem(const OrderBase &order, QList<OrderItensBase> &lines, const QList<LocalProducts> &products,
                         bool showOnKDS);

// "NUM_COMANDA": the order number plus 100000; none when the number is not an integer.
std::optional<QString> ticketNumber(const QString &numPedido);

// Logs, shows the failure message and appends the header to PravikData.comandaCmdNota.
QCoro::Task<bool> buildCmdNota(Context &ctx, OrderBase order);
// Logs, shows the failure message and appends the line objects to PravikData.comandaCmdItem.
QCoro::Task<bool> buildCmdItem(Context &ctx, OrderBase order, QList<OrderItensBase> lines);

inline const QString ticketHeaderFailedMessage = QStringLiteral("Falha ao montar os dados da comanda. Tente novamente");

} // namespace zelmo::Functions
