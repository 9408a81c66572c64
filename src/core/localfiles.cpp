/*
 * Moves the device settings between the preferences store and the app state, checking the kind of
 * each stored value on the way in. Loading first fills absent keys with defaults, then reads
 * everything into local variables and copies them to the state once all have passed. Saving writes
 * the fields back under the same keys, syncs and reports the store's error. The date travels as
 * local-time text, through a formatter and a parser that must agree on the layout.
 */
#include "core/localfiles.h"

#include "core/preferencesstore.h"
#include "core/textforms.h"

#include <algorithm>


namespace zelmo::LocalFiles {

namespace {

// These strings are the names on disk. Renaming one orphans the value users have saved: the next
// load finds the new key absent and writes its default.
const QString kDateCheck = QStringLiteral("dateCheck");
const QString kPrinterPort = QStringLiteral("selectedPrinterPort");
const QString kPrinterName = QStringLiteral("selectedPrinterName");
const QString kAutoPrintOrdem = QStringLiteral("autoPrintOrdemProducao");
const QString kAutoPrintEspelho = QStringLiteral("autoPrintEspelho");
const QString kStartOnAccept = QStringLiteral("startPreparationOnAccept");
const QString kShowOnKDS = QStringLiteral("showOnKDS");
const QString kVolume = QStringLiteral("volumeAlert");

// The multi-argument arg() fills all the places in one pass, so a stored text that itself contains
// "%1" is shown as it is and not substituted again.
QString wrongKind(const QString &key, const QString &expected, const QVariant &found)
{
    return QStringLiteral("o valor guardado em \"%1\" não é %2 (é %3: \"%4\")")
        .arg(key, expected, preferenceKindName(found), found.toString());
}

// A stored text, or the error when the key holds another kind.
bool readText(PreferencesStore &store, const QString &key, QString &out, QString &error)
{
    // An absent key is a success with an empty text; a value of another kind is an error and
    // leaves `out` untouched.
    const QVariant v = store.value(key);
    if (!v.isValid()) {
        out.clear();
        return true;
    }
    if (v.metaType().id() != QMetaType::QString) {
        error = wrongKind(key, QStringLiteral("um texto"), v);
        return false;
    }
    out = v.toString();
    return true;
}

bool readFlag(PreferencesStore &store, const QString &key, bool fallback, bool &out, QString &error)
{
    const QVariant v = store.value(key);
    if (!v.isValid()) {
        out = fallback;
        return true;
    }
    // The kind must be exactly Bool. A text "true" is refused rather than converted, so a damaged
    // entry is reported and not guessed at.
    if (v.metaType().id() != QMetaType::Bool) {
        error = wrongKind(key, QStringLiteral("um flag (verdadeiro/falso)"), v);
        return false;
    }
    out = v.toBool();
    return true;
}

} // namespace

QList<std::pair<QString, QVariant>> defaultValues()
{
    return {{kDateCheck, QString()},        {kPrinterPort, QString()},  {kPrinterName, QString()},
            {kAutoPrintOrdem, true},        {kAutoPrintEspelho, true},  {kStartOnAccept, true},
            {kShowOnKDS, true},             {kVolume, 1.0}};
}

// Narrows the value to one of four stored kinds: bool, double, 64-bit integer or text. The load
// checks those kinds again, so a flag written as text here would make the next loadLocalData fail.
void _setValue(PreferencesStore &store, const QString &key, const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        store.setValue(key, value.toBool());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        store.setValue(key, value.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        store.setValue(key, value.toLongLong());
        break;
    default:
        store.setValue(key, value.toString());
    }
}

QStringList ensureDefaultValues(PreferencesStore &store)
{
    QStringList written;
    for (const auto &[key, value] : defaultValues()) {
        // Tests presence, not kind: an existing value of the wrong kind is kept, and the readers
        // then report it.
        if (!store.contains(key)) {
            _setValue(store, key, value);
            written << key;
        }
    }
    // Every start derives the same defaults again, so losing them costs nothing: they go to
    // disk with the store's own deferred write, without a forced sync of their own.
    return written;
}

PreferencesResult loadLocalData(PreferencesStore &store, AppState &state)
{
    // Asked before anything is written, so a store already in error gets no defaults; asked again
    // below for errors that arise while writing them.
    if (const QString error = store.error(); !error.isEmpty())
        return {error};
    ensureDefaultValues(store);
    if (const QString error = store.error(); !error.isEmpty())
        return {error};

    // From here to the assignments at the end, values go into locals. An early return therefore
    // leaves the state exactly as it was, never half loaded.
    QString error;
    QString port, name;
    if (!readText(store, kPrinterPort, port, error) || !readText(store, kPrinterName, name, error))
        return {error};
    bool ordem = true, espelho = true, startOnAccept = true, kds = true;
    if (!readFlag(store, kAutoPrintOrdem, true, ordem, error) || !readFlag(store, kAutoPrintEspelho, true, espelho, error)
        || !readFlag(store, kStartOnAccept, true, startOnAccept, error) || !readFlag(store, kShowOnKDS, true, kds, error))
        return {error};

    double volume = 1.0;
    const QVariant storedVolume = store.value(kVolume);
    if (storedVolume.isValid()) {
        const int type = storedVolume.metaType().id();
        // Whole numbers are accepted too: a volume stored as the integer 1 loads as 1.0.
        if (type != QMetaType::Double && type != QMetaType::Float && type != QMetaType::LongLong && type != QMetaType::Int)
            return {wrongKind(kVolume, QStringLiteral("um número real"), storedVolume)};
        volume = storedVolume.toDouble();
    }

    QString dateText;
    if (!readText(store, kDateCheck, dateText, error))
        return {error};
    std::optional<QDateTime> date;
    if (!dateText.isEmpty()) {
        date = parseDateCheck(dateText);
        if (!date)
            return {QStringLiteral("data inválida em \"dateCheck\": \"%1\"").arg(dateText)};
    }

    // The printer fields now hold a value even when the stored text is empty, so code that tests
    // them must expect an empty text as well as no value.
    state.selectedPrinterPort = port;
    state.selectedPrinterName = name;
    state.autoPrintOrdemProducao = ordem;
    state.autoPrintEspelho = espelho;
    state.startPreparationOnAccept = startOnAccept;
    state.showOnKDS = kds;
    state.volumeAlert = volume;
    // An empty stored date does not clear a date the state already has.
    if (date)
        state.dateCheck = date;
    return {};
}

PreferencesResult saveLocalData(PreferencesStore &store, const AppState &state)
{
    // A missing date or printer is stored as an empty text, which loadLocalData accepts. The key
    // stays present, so ensureDefaultValues leaves it alone.
    _setValue(store, kDateCheck, state.dateCheck ? dateCheckText(*state.dateCheck) : QString());
    _setValue(store, kPrinterPort, state.selectedPrinterPort.value_or(QString()));
    _setValue(store, kPrinterName, state.selectedPrinterName.value_or(QString()));
    _setValue(store, kAutoPrintOrdem, state.autoPrintOrdemProducao);
    _setValue(store, kAutoPrintEspelho, state.autoPrintEspelho);
    _setValue(store, kStartOnAccept, state.startPreparationOnAccept);
    _setValue(store, kShowOnKDS, state.showOnKDS);
    _setValue(store, kVolume, state.volumeAlert);
    // Forces the writes out before the error is read, so that the result covers the disk write as
    // well as the calls above.
    store.sync();
    return {store.error()};
}

// Carries no zone or offset: parseDateCheck reads the text back as local time, so it names the
// same moment only while the computer's time zone is unchanged.
QString dateCheckText(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

std::optional<QDateTime> parseDateCheck(const QString &text)
{
    // "2024-03-05 14:07:09.120", also with "T", without seconds or with a longer fraction.
    const QString trimmed = text.trimmed();
    const QStringView form(trimmed);
    // The number in `count` ASCII digits at `at`, or -1.
    const auto number = [form](qsizetype at, qsizetype count) {
        // Digits are checked first because toInt() alone would also take a sign, as in "+5".
        if (at + count > form.size() || !everyCharacter(form.sliced(at, count), isAsciiDigit))
            return -1;
        return form.sliced(at, count).toInt();
    };
    // The length test must come first: it makes the fixed positions below it valid to index.
    // Sixteen characters is the form without seconds, "2024-03-05 14:07".
    if (form.size() < 16 || form[4] != u'-' || form[7] != u'-' || (form[10] != u' ' && form[10] != u'T')
        || form[13] != u':')
        return std::nullopt;
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2), minute = number(14, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0)
        return std::nullopt;
    int second = 0;
    int ms = 0;
    if (form.size() > 16) {
        // Anything after the minutes must begin with ":" and two digits; "14:07:9" gives -1 and is
        // refused.
        second = form[16] == u':' ? number(17, 2) : -1;
        if (second < 0)
            return std::nullopt;
        if (form.size() > 19) {
            const QStringView fraction = form.sliced(20);
            if ((form[19] != u'.' && form[19] != u',') || fraction.size() > 9 || !everyCharacter(fraction, isAsciiDigit))
                return std::nullopt;
            // Milliseconds: the first three digits, as many as there are ("1" is 100 ms).
            const qsizetype kept = std::min<qsizetype>(fraction.size(), 3);
            // "12" gives 12 * 10 = 120 ms, and "1204" keeps "120", also 120 ms: further digits are
            // cut off, not rounded.
            ms = fraction.first(kept).toInt() * (kept == 1 ? 100 : kept == 2 ? 10 : 1);
        }
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, ms);
    // Catches well-formed digits that name no real date or time, such as 2024-02-30 or 24:00.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::LocalTime);
}

} // namespace zelmo::LocalFiles
