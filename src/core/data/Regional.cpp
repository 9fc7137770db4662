#include "data/Regional.h"

#include "data/SqlText.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QLocale homeLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// The system may have no locale of its own yet one for dates alone (LC_TIME); only when the date
// pattern, too, is the bare "C" one is the home locale's used.
QString userDatePattern() {
    const QLocale user;
    const QString pattern = user.dateFormat(QLocale::ShortFormat);
    if (user.language() == QLocale::C && pattern == QLocale::c().dateFormat(QLocale::ShortFormat))
        return homeLocale().dateFormat(QLocale::ShortFormat);
    return pattern;
}

// Rewrites each field of a date pattern; quoted literal text is kept as it stands.
template <typename Rewrite> QString rewriteFields(const QString& pattern, Rewrite rewrite) {
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            out += pattern.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        out += rewrite(c, run);
        i += run;
    }
    return out;
}

QString fourDigitYear(QChar c, qsizetype run) {
    return c == QLatin1Char('y') ? QStringLiteral("yyyy") : QString(run, c);
}

// The user's time of day with seconds: the long form without its time zone, which the clock of a
// page's reader need not share.
QString timePattern() {
    const QLocale user;
    QString pattern = user.timeFormat(QLocale::LongFormat);
    if (user.language() == QLocale::C && pattern == QLocale::c().timeFormat(QLocale::LongFormat))
        pattern = homeLocale().timeFormat(QLocale::LongFormat);
    pattern = rewriteFields(pattern,
                            [](QChar c, qsizetype run) { return c == QLatin1Char('t') ? QString() : QString(run, c); });
    return pattern.simplified();
}

constexpr int kStoredDecimals = 4;

constexpr std::int64_t powerOfTen(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Amounts reach the data file as doubles (a locked salary is one, a salary goes through the SQL text
// of a REAL column) and come back through Currency::fromDouble. With 11 whole digits and 4 decimals,
// an amount in ten-thousandths stays below 2^51, so the rounding of the division and of the
// multiplication back is less than half a ten-thousandth: every such amount comes back as itself.
// With 12, an amount above 2^53 ten-thousandths (900,719,925,474.0992) may come back as a neighbour.
constexpr int kMostWholeDigits = 11;
constexpr std::int64_t kMostMoneyUnits = powerOfTen(kMostWholeDigits + kStoredDecimals) - 1; // 99,999,999,999.9999
constexpr QChar kDigitShape = QLatin1Char('9');
constexpr QChar kGroupShape = QLatin1Char(',');

// The marks of writing direction (left-to-right, right-to-left, the Arabic letter mark) that a locale's
// forms put around signs, currency signs and numbers so that they show the right way round in a
// right-to-left text: invisible, never typed, and no part of the amount.
QString withoutDirectionMarks(QString text) {
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text;
}

// Reads the whole part of an amount: its digits (in any script), and its shape with "9" for a digit and
// "," for a group mark. Where the user's group mark is a space of any width, any space typed is one;
// where it is a typographic apostrophe, a plain one is too. False for any other character.
bool digitShape(const QString& text, const QString& groupMark, QString* digits, QString* shape) {
    const bool spaceMark = groupMark.size() == 1 && groupMark.at(0).isSpace();
    const bool apostropheMark = groupMark == QString(QChar(0x2019));
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t point = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        if (QChar::isDigit(point) && QChar::digitValue(point) >= 0) {
            *digits += QChar(QLatin1Char('0').unicode() + QChar::digitValue(point));
            *shape += kDigitShape;
            i += pair ? 2 : 1;
        } else if (!groupMark.isEmpty() && QStringView(text).mid(i).startsWith(groupMark)) {
            *shape += kGroupShape;
            i += groupMark.size();
        } else if ((spaceMark && c.isSpace()) || (apostropheMark && c == QLatin1Char('\''))) {
            *shape += kGroupShape;
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

// How the user's locale writes amounts, worked out from the platform's forms once for each locale and
// again when the locale changes: working it out for every amount cost three to six times what the
// platform takes to write one (bench/money).
struct MoneyLayout {
    QLocale key;        // the default locale it was worked out for
    QLocale locale;     // the locale amounts are read and written in, with its own digit grouping
    int decimals = 2;   // the currency's: 2 for most, 0 for the yen or the rial, 3 for the dinar
    char16_t zero = 0;  // the locale's zero where its digits lie in the first plane, else 0
    QString digits[10]; // the locale's own digits, which may lie beyond the first plane
    QString decimalMark;
    QString groupMark;
    // The digits of the lowest group and of each group above it (3 and 3; 3 and 2 in India); 0: the
    // locale groups no digits.
    int lowestGroup = 0;
    int higherGroup = 0;
    // The whole digits from which a number is shown grouped: 4, or 5 where the locale writes "9999,99"
    // yet "12 345,00". The platform's form groups a larger number in such a locale only from its fifth
    // digit ("1000 000,00 zł"), where the locale's people group every three ("1 000 000,00 zł").
    int fewestGrouped = 0;
    // The currency form's text before and after the number, for a positive and a negative amount.
    QString positiveBefore, positiveAfter, negativeBefore, negativeAfter;
    // What a typed amount is read with: the signs and marks without their marks of writing direction.
    QString typedDecimalMark, typedGroupMark, typedSymbol, typedNegativeSign, typedPositiveSign;
    // Whether the platform's form writes a negative amount in parentheses, as "($12.35)": an accountant
    // of such a locale may type one so.
    bool parentheses = false;
};

// Whether a group mark follows the digit that has `right` digits after it in the whole part.
bool groupMarkAfter(const MoneyLayout& l, int right) {
    return right == l.lowestGroup || (right > l.lowestGroup && (right - l.lowestGroup) % l.higherGroup == 0);
}

// The shape of a whole number of that many digits with every group marked.
QString groupedShape(const MoneyLayout& l, qsizetype digits) {
    QString shape;
    for (qsizetype right = digits - 1; right >= 0; --right) {
        shape += kDigitShape;
        if (l.lowestGroup > 0 && right > 0 && groupMarkAfter(l, int(right)))
            shape += kGroupShape;
    }
    return shape;
}

void appendDigit(QString& out, const MoneyLayout& l, int digit) {
    if (l.zero != 0)
        out += QChar(char16_t(l.zero + digit));
    else
        out += l.digits[digit];
}

// A number in the locale's digits with its group marks where the shown form has them, and `decimals`
// digits of `fraction` after the decimal mark.
void appendNumber(QString& out, const MoneyLayout& l, std::uint64_t whole, std::uint64_t fraction, int decimals) {
    char ascii[20];
    int n = 0;
    do {
        ascii[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    const bool grouped = l.lowestGroup > 0 && n >= l.fewestGrouped;
    for (int right = n - 1; right >= 0; --right) {
        appendDigit(out, l, ascii[right] - '0');
        if (grouped && right > 0 && groupMarkAfter(l, right))
            out += l.groupMark;
    }
    if (decimals <= 0)
        return;
    out += l.decimalMark;
    for (int d = decimals - 1; d >= 0; --d)
        appendDigit(out, l, int(fraction / std::uint64_t(powerOfTen(d)) % 10));
}

// How many decimals the locale's currency shows. The platform tells it only through the form of an
// amount.
int currencyDecimals(const QLocale& locale) {
    const QString one = locale.toCurrencyString(1.0, QStringLiteral("\u00a4"));
    const qsizetype mark = one.indexOf(locale.decimalPoint());
    if (mark < 0)
        return 0;
    int decimals = 0;
    for (char32_t c : QStringView(one).mid(mark + locale.decimalPoint().size()).toUcs4()) {
        if (!QChar::isDigit(c))
            break;
        ++decimals;
    }
    return std::min(decimals, kStoredDecimals);
}

// The lowest and higher groups' sizes, and from how many digits the locale groups at all, as the
// platform writes whole numbers: its form of a number with groups of each kind, and of powers of ten.
void workOutGroups(MoneyLayout& l) {
    const auto shapeOf = [&l](qlonglong n) {
        QString digits;
        QString shape;
        digitShape(withoutDirectionMarks(l.locale.toString(n)), l.typedGroupMark, &digits, &shape);
        return shape;
    };
    const QString shape = shapeOf(123456789012345678LL);
    const qsizetype last = shape.lastIndexOf(kGroupShape);
    if (last < 0)
        return;
    l.lowestGroup = int(shape.size() - last - 1);
    const qsizetype before = last > 0 ? shape.lastIndexOf(kGroupShape, last - 1) : -1;
    l.higherGroup = before < 0 ? l.lowestGroup : int(last - before - 1);
    if (l.lowestGroup <= 0 || l.higherGroup <= 0) {
        l.lowestGroup = 0;
        return;
    }
    l.fewestGrouped = l.lowestGroup + 1;
    while (l.fewestGrouped < 18 && !shapeOf(qlonglong(powerOfTen(l.fewestGrouped - 1))).contains(kGroupShape))
        ++l.fewestGrouped;
}

// The currency form's text around the number, from the platform's form of a whole amount of one: with
// the locale's symbol, or its currency's code where it has no symbol ("ETB"). A negative amount takes
// the locale's negative sign where the platform's form puts it in parentheses: those are the
// accountant's form, which a reader in France or in the United States does not write, while the sign is
// the locale's own for every negative number.
void workOutCurrencyForm(MoneyLayout& l) {
    const QLocale& locale = l.locale;
    QString symbol = locale.currencySymbol();
    if (symbol.isEmpty())
        symbol = locale.currencySymbol(QLocale::CurrencyIsoCode);
    l.typedSymbol = withoutDirectionMarks(symbol);
    const QString positive = locale.toCurrencyString(1.0, symbol, 0);
    QString negative = locale.toCurrencyString(-1.0, symbol, 0);
    if (negative.contains(QLatin1Char('(')))
        negative = locale.negativeSign() + positive;
    const QString one = locale.toString(1);
    const auto split = [&one](const QString& form, QString* before, QString* after) {
        const qsizetype at = form.indexOf(one);
        if (at < 0)
            return false;
        *before = form.left(at);
        *after = form.mid(at + one.size());
        return true;
    };
    // Where the number cannot be found in the form, the amount stands without the currency sign.
    if (!split(positive, &l.positiveBefore, &l.positiveAfter) ||
        !split(negative, &l.negativeBefore, &l.negativeAfter)) {
        l.positiveBefore = l.positiveAfter = l.negativeAfter = QString();
        l.negativeBefore = locale.negativeSign();
    }
    l.parentheses = locale.toCurrencyString(-1.0).contains(QLatin1Char('('));
}

MoneyLayout workOutLayout(const QLocale& key) {
    MoneyLayout l;
    l.key = key;
    l.locale = regionalLocale();
    l.locale.setNumberOptions(QLocale::DefaultNumberOptions);
    l.decimals = currencyDecimals(l.locale);
    const QString zero = l.locale.zeroDigit();
    const char32_t first = zero.size() == 2   ? QChar::surrogateToUcs4(zero.at(0), zero.at(1))
                           : zero.size() == 1 ? zero.at(0).unicode()
                                              : U'0';
    if (first + 9 <= 0xffff)
        l.zero = char16_t(first);
    for (int d = 0; d < 10; ++d) {
        const char32_t digit = first + char32_t(d);
        l.digits[d] = QString::fromUcs4(&digit, 1);
    }
    l.decimalMark = l.locale.decimalPoint();
    l.groupMark = l.locale.groupSeparator();
    l.typedDecimalMark = withoutDirectionMarks(l.decimalMark);
    l.typedGroupMark = withoutDirectionMarks(l.groupMark);
    l.typedNegativeSign = withoutDirectionMarks(l.locale.negativeSign());
    l.typedPositiveSign = withoutDirectionMarks(l.locale.positiveSign());
    workOutGroups(l);
    workOutCurrencyForm(l);
    return l;
}

const MoneyLayout& moneyLayout() {
    thread_local std::optional<MoneyLayout> layout;
    const QLocale current;
    if (!layout || layout->key != current)
        layout = workOutLayout(current);
    return *layout;
}

// An amount in the locale's currency form with that many decimals; the amount is already rounded to them.
QString currencyForm(const MoneyLayout& l, std::int64_t units, int decimals) {
    const std::uint64_t magnitude = units < 0 ? 0 - std::uint64_t(units) : std::uint64_t(units);
    const std::uint64_t shown = magnitude / std::uint64_t(powerOfTen(kStoredDecimals - decimals));
    const std::uint64_t perWhole = std::uint64_t(powerOfTen(decimals));
    const bool negative = units < 0 && shown != 0; // no negative zero
    const QString& before = negative ? l.negativeBefore : l.positiveBefore;
    const QString& after = negative ? l.negativeAfter : l.positiveAfter;
    QString out;
    out.reserve(before.size() + 48 + after.size());
    out += before;
    appendNumber(out, l, shown / perWhole, shown % perWhole, decimals);
    out += after;
    return out;
}

// The fewest decimals, at least `minimum`, that show every decimal the amount has.
int decimalsOf(std::int64_t units, int minimum) {
    int decimals = minimum;
    while (decimals < kStoredDecimals && units % powerOfTen(kStoredDecimals - decimals) != 0)
        ++decimals;
    return decimals;
}

// The length of a sign leading the text: the one everybody types, or the locale's own.
qsizetype leadingSign(const QString& text, const QString& typed, const QString& own) {
    if (text.startsWith(typed))
        return typed.size();
    if (!own.isEmpty() && text.startsWith(own))
        return own.size();
    return 0;
}

enum class Typed { Amount, NotAmount, AboveLargest, BelowSmallest };

// Reads a typed amount as parseMoney does, telling an amount beyond what a box holds from no amount.
Typed readTyped(const MoneyLayout& l, const QString& text, std::int64_t* units) {
    QString t = withoutDirectionMarks(text).trimmed();
    bool negative = false;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        if (!l.parentheses)
            return Typed::NotAmount;
        t = t.mid(1, t.size() - 2).trimmed();
        negative = true;
    }
    // A sign and the currency sign lead in either order; the currency sign may trail instead.
    bool signSeen = false;
    bool symbolSeen = false;
    for (bool more = true; more;) {
        more = false;
        if (!signSeen) {
            if (const qsizetype n = leadingSign(t, QStringLiteral("-"), l.typedNegativeSign); n > 0) {
                if (negative)
                    return Typed::NotAmount;
                negative = signSeen = more = true;
                t = t.mid(n).trimmed();
                continue;
            }
            if (const qsizetype n = leadingSign(t, QStringLiteral("+"), l.typedPositiveSign); n > 0) {
                signSeen = more = true;
                t = t.mid(n).trimmed();
                continue;
            }
        }
        if (!symbolSeen && !l.typedSymbol.isEmpty() && t.startsWith(l.typedSymbol)) {
            symbolSeen = more = true;
            t = t.mid(l.typedSymbol.size()).trimmed();
        }
    }
    if (!symbolSeen && !l.typedSymbol.isEmpty() && t.endsWith(l.typedSymbol)) {
        t.chop(l.typedSymbol.size());
        t = t.trimmed();
    }

    const qsizetype mark = t.indexOf(l.typedDecimalMark);
    const QString whole = mark < 0 ? t : t.left(mark);
    const QString fraction = mark < 0 ? QString() : t.mid(mark + l.typedDecimalMark.size());
    QString decimals;
    QString decimalsShape;
    if (!digitShape(fraction, QString(), &decimals, &decimalsShape) || decimals.size() > kStoredDecimals)
        return Typed::NotAmount;
    QString digits;
    QString shape;
    if (!digitShape(whole, l.typedGroupMark, &digits, &shape))
        return Typed::NotAmount;
    if (digits.isEmpty() && decimals.isEmpty())
        return Typed::NotAmount;
    // Leading zeros take no room.
    qsizetype leadingZeros = 0;
    while (leadingZeros < digits.size() - 1 && digits.at(leadingZeros) == QLatin1Char('0'))
        ++leadingZeros;
    // Group marks, when typed at all, stand at every group of the number: as the locale writes it, and
    // as its people type a four-digit amount where the shown form leaves that whole ("9 999,99").
    if (shape.contains(kGroupShape) && shape != groupedShape(l, digits.size() - leadingZeros))
        return Typed::NotAmount;
    if (digits.size() - leadingZeros > kMostWholeDigits)
        return negative ? Typed::BelowSmallest : Typed::AboveLargest;
    const std::int64_t read = digits.toLongLong() * powerOfTen(kStoredDecimals) +
                              decimals.leftJustified(kStoredDecimals, QLatin1Char('0')).toLongLong();
    *units = negative ? -read : read;
    return Typed::Amount;
}

// A number as the refusals show it, in the locale's form without the currency sign ("1,234.56").
QString numberForm(const MoneyLayout& l, bool negative, std::uint64_t whole, std::uint64_t cents) {
    QString out = negative ? l.locale.negativeSign() : QString();
    appendNumber(out, l, whole, cents, 2);
    return out;
}

} // namespace

QLocale regionalLocale() {
    const QLocale user;
    return user.language() == QLocale::C ? homeLocale() : user;
}

QString shortDatePattern() {
    return rewriteFields(userDatePattern(), fourDigitYear);
}

QString shortDate(const QDate& date) {
    return date.isValid() ? regionalLocale().toString(date, shortDatePattern()) : QString();
}

QString dateTimeText(const QDateTime& when) {
    QString text = shortDate(when.date());
    const QTime time = when.time();
    if (time.hour() != 0 || time.minute() != 0 || time.second() != 0)
        text += QLatin1Char(' ') + regionalLocale().toString(time, timePattern());
    return text;
}

QString numberText(qint64 n) {
    const MoneyLayout& l = moneyLayout();
    QString out = n < 0 ? l.locale.negativeSign() : QString();
    appendNumber(out, l, n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n), 0, 0);
    return out;
}

QString moneyText(Currency amount) {
    const MoneyLayout& l = moneyLayout();
    const std::int64_t units = amount.units();
    // A currency without decimals (the yen, the rial) shows an amount's fraction, which a series file
    // or a box brings: rounded to whole units, 12,500.5 would be listed and totalled as 12,501.
    if (l.decimals == 0 && units % powerOfTen(kStoredDecimals) != 0)
        return currencyForm(l, units, decimalsOf(units, 1));
    // Rounded half away from zero to what the currency shows.
    const std::int64_t scale = powerOfTen(kStoredDecimals - l.decimals);
    const std::int64_t rounded = (units < 0 ? units - scale / 2 : units + scale / 2) / scale * scale;
    return currencyForm(l, rounded, l.decimals);
}

QString moneyEditText(Currency amount) {
    const MoneyLayout& l = moneyLayout();
    return currencyForm(l, amount.units(), decimalsOf(amount.units(), std::max(2, l.decimals)));
}

bool parseMoney(const QString& text, Currency* amount) {
    std::int64_t units = 0;
    if (readTyped(moneyLayout(), text, &units) != Typed::Amount)
        return false;
    *amount = Currency::fromUnits(units);
    return true;
}

Currency mostMoney() {
    return Currency::fromUnits(kMostMoneyUnits);
}

bool moneyBoxHolds(Currency amount) {
    return amount.units() >= -kMostMoneyUnits && amount.units() <= kMostMoneyUnits;
}

bool moneyBoxHolds(double amount) {
    // Compared before Currency::fromDouble rounds it: beyond the int64 range that rounding is undefined.
    return std::isfinite(amount) && std::fabs(amount) * 10000.0 < double(kMostMoneyUnits) + 0.5;
}

QString moneyRefusal(const QString& message, const QString& typed) {
    const MoneyLayout& l = moneyLayout();
    std::int64_t units = 0;
    const std::uint64_t mostWhole = std::uint64_t(kMostMoneyUnits / powerOfTen(kStoredDecimals));
    switch (readTyped(l, typed, &units)) {
    case Typed::AboveLargest:
        return message + QStringLiteral("\r\nThe largest amount is ") + numberForm(l, false, mostWhole, 99);
    case Typed::BelowSmallest:
        return message + QStringLiteral("\r\nThe smallest amount is ") + numberForm(l, true, mostWhole, 99);
    default:
        return message + QStringLiteral("\r\nType the amount in the form ") + numberForm(l, false, 1234, 56);
    }
}

QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    // A typed day or month may go without its leading zero whatever the shown form; the year
    // stays at four digits, so "3/1/26" is no date rather than a guess at the century.
    const QString typed = rewriteFields(shortDatePattern(), [](QChar c, qsizetype run) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('M')) && run == 2)
            return QString(c);
        return fourDigitYear(c, run);
    });
    QDate d = regionalLocale().toDate(t, typed);
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    // The platform reads "-2026" as a four-digit year before Christ.
    return isStorableDate(d) ? d : QDate();
}

bool isStorableDate(const QDate& date) {
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

QString dateEntryForm() {
    return rewriteFields(shortDatePattern(), [](QChar c, qsizetype run) {
        if (c == QLatin1Char('d'))
            return QString(run, QLatin1Char('D'));
        if (c == QLatin1Char('y'))
            return QString(run, QLatin1Char('Y'));
        return QString(run, c);
    });
}

QString dateRefusal(const QString& message) {
    // The last day of the year tells day and month apart in every form.
    return message + QStringLiteral("\r\nType the date in the form ") + dateEntryForm() +
           QStringLiteral(", for example ") + shortDate(QDate(today().year(), 12, 31)) + QLatin1Char('.');
}
