#pragma once
// What one order card of a tab shows, decided from the order row, its tab and the sale
// configuration: the title colour and whether the customer's name shows, the status chip,
// the trailing control (acceptance ring, print button or nothing), the chip row and the
// action row. Plain values, so that the list model and its tests share one decision.

#include "workflow/tabhooks.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace zelmo {

struct OrderBase;

namespace cardcolors {
inline constexpr QRgb green = 0xFF38604F;      // normal progress
inline constexpr QRgb darkRed = 0xFFB90D0D;    // waiting for confirmation, or cancelled
inline constexpr QRgb red = 0xFFEA4646;        // the accept button, an unconfirmed order's icon
inline constexpr QRgb invoiced = 0xFF388E3C;   // "Faturado"
inline constexpr QRgb notInvoiced = 0xFFF44336;
inline constexpr QRgb pickupGrey = 0xFF616161;
inline constexpr QRgb invoiceButton = 0xFFEF5350;
} // namespace cardcolors

// A pill: an icon and a bold text in one colour. `pending` is the grey pill with a
// spinning ring ("Confirmação de entrega pendente").
struct CardChip {
    QString text;
    QString icon;
    QRgb color = cardcolors::green;
    bool pending = false;
    bool operator==(const CardChip &) const = default;
};

enum class CardTrailing { None, Ring, Print };

// The card's main button: what it runs.
enum class CardAction { None, Accept, StartPreparation, Conclude };

// The invoicing place of the preparing tab's action row.
enum class CardInvoice { None, Button, InvoicedChip };

struct OrderCard {
    QRgb titleColor = cardcolors::green;
    bool showName = true;
    CardChip status;
    CardTrailing trailing = CardTrailing::None;
    QList<CardChip> chips;
    CardInvoice invoice = CardInvoice::None;
    CardAction action = CardAction::None;
    QString actionText;
    QRgb actionColor = cardcolors::green;
    // The dispatch button first asks "Faturamento Pendente".
    bool asksInvoicePending = false;
    // The sign colour the details screen is opened with.
    QRgb detailsColor = cardcolors::green;
    bool operator==(const OrderCard &) const = default;
};

OrderCard describeCard(OrderTab tab, const OrderBase &order, const QString &operationType);

// The six-minute acceptance window of an order placed at `horaPedido` ("dd/MM/yyyy
// HH:mm:ss", local time), seen at `now`.
struct AcceptanceWindow {
    int minutesLeft = 0;     // whole minutes left, cut toward zero; negative once passed
    double progress = 0;     // fraction of the window left, 0..1, two decimals
    bool operator==(const AcceptanceWindow &) const = default;
};
inline constexpr qint64 acceptanceWindowSeconds = 6 * 60;

// nullopt when the time cannot be read.
std::optional<AcceptanceWindow> acceptanceWindow(const QString &horaPedido, const QDateTime &now);

// The two halves of the above, for a list that reads each order's time once and follows
// the clock every second: the moment of "dd/MM/yyyy HH:mm:ss" (local time) in ms since the
// epoch (nullopt when unreadable), and the window at `nowMs`.
std::optional<qint64> placedMsecs(const QString &horaPedido);
AcceptanceWindow acceptanceWindowAt(qint64 placedMs, qint64 nowMs);

// "HH:mm" of "dd/MM/yyyy HH:mm:ss": the first five characters of the second part.
QString orderClock(const QString &horaPedido);

} // namespace zelmo
