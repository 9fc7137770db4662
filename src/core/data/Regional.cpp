#include "data/Regional.h"

#include "data/SqlText.h"
#include "platform/Clock.h"

#include <cmath>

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

// The locale amounts are read and shown in, with its own digit grouping whatever the default options.
QLocale numberLocale() {
    QLocale locale = regionalLocale();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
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

// The currency sign amounts are shown with: the locale's symbol, or its currency's code where the
// locale has no symbol ("ETB"), as the platform's form then writes it.
QString currencySign(const QLocale& locale) {
    const QString symbol = locale.currencySymbol();
    return symbol.isEmpty() ? locale.currencySymbol(QLocale::CurrencyIsoCode) : symbol;
}

// ASCII digits written in the locale's own digits, which may lie beyond the first plane.
QString localDigits(const QLocale& locale, const QString& ascii) {
    const QString zero = locale.zeroDigit();
    const char32_t first = zero.size() == 2   ? QChar::surrogateToUcs4(zero.at(0), zero.at(1))
                           : zero.size() == 1 ? zero.at(0).unicode()
                                              : U'0';
    QString out;
    for (QChar c : ascii) {
        const char32_t digit = first + char32_t(c.unicode() - u'0');
        out += QString::fromUcs4(&digit, 1);
    }
    return out;
}

// How many decimals the user's currency shows (2 for most, 0 for the yen or the rial, 3 for the
// dinar). The platform tells it only through the form of an amount.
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

// An amount in the locale's currency form with that many decimals; the amount is already rounded to
// them. A negative amount takes the locale's negative sign where the platform's form would put it in
// parentheses: those are the accountant's form, which a reader in France or in the United States does
// not write, while the sign is the locale's own for every negative number.
QString currencyForm(const QLocale& locale, std::int64_t units, int decimals) {
    const std::int64_t shown = (units < 0 ? -units : units) / powerOfTen(kStoredDecimals - decimals);
    const std::int64_t perWhole = powerOfTen(decimals);
    QString number = locale.toString(qlonglong(shown / perWhole));
    if (decimals > 0)
        number += locale.decimalPoint() +
                  localDigits(locale, QStringLiteral("%1").arg(shown % perWhole, decimals, 10, QLatin1Char('0')));
    // The user's currency pattern, taken from a whole amount of one, with the number put in its place.
    const QString symbol = currencySign(locale);
    const QString positive = locale.toCurrencyString(1.0, symbol, 0);
    QString form = positive;
    const bool negative = units < 0 && shown != 0; // no negative zero
    if (negative) {
        form = locale.toCurrencyString(-1.0, symbol, 0);
        if (form.contains(QLatin1Char('(')))
            form = locale.negativeSign() + positive;
    }
    const QString one = locale.toString(1);
    const qsizetype at = form.indexOf(one);
    if (at < 0)
        return (negative ? locale.negativeSign() : QString()) + number;
    return form.replace(at, one.size(), number);
}

// Whether the platform's form writes a negative amount in parentheses, as "($12.35)": an accountant
// of such a locale may type one so.
bool negativeInParentheses(const QLocale& locale) {
    return locale.toCurrencyString(-1.0).contains(QLatin1Char('('));
}

// The length of a sign leading the text: the one everybody types, or the locale's own.
qsizetype leadingSign(const QString& text, const QString& typed, const QString& own) {
    if (text.startsWith(typed))
        return typed.size();
    if (!own.isEmpty() && text.startsWith(own))
        return own.size();
    return 0;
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
    return numberLocale().toString(qlonglong(n));
}

QString moneyText(Currency amount) {
    const QLocale locale = numberLocale();
    const int decimals = currencyDecimals(locale);
    const std::int64_t scale = powerOfTen(kStoredDecimals - decimals);
    const std::int64_t units = amount.units();
    // Rounded half away from zero to what the currency shows.
    const std::int64_t rounded = (units < 0 ? units - scale / 2 : units + scale / 2) / scale * scale;
    return currencyForm(locale, rounded, decimals);
}

QString moneyEditText(Currency amount) {
    const QLocale locale = numberLocale();
    const std::int64_t units = amount.units();
    int decimals = std::max(2, currencyDecimals(locale));
    while (decimals < kStoredDecimals && units % powerOfTen(kStoredDecimals - decimals) != 0)
        ++decimals;
    return currencyForm(locale, units, decimals);
}

bool parseMoney(const QString& text, Currency* amount) {
    const QLocale locale = numberLocale();
    QString t = withoutDirectionMarks(text).trimmed();
    bool negative = false;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        if (!negativeInParentheses(locale))
            return false;
        t = t.mid(1, t.size() - 2).trimmed();
        negative = true;
    }
    // A sign and the currency sign lead in either order; the currency sign may trail instead.
    const QString symbol = withoutDirectionMarks(currencySign(locale));
    bool signSeen = false;
    bool symbolSeen = false;
    for (bool more = true; more;) {
        more = false;
        if (!signSeen) {
            if (const qsizetype n = leadingSign(t, QStringLiteral("-"), withoutDirectionMarks(locale.negativeSign()));
                n > 0) {
                if (negative)
                    return false;
                negative = signSeen = more = true;
                t = t.mid(n).trimmed();
                continue;
            }
            if (const qsizetype n = leadingSign(t, QStringLiteral("+"), withoutDirectionMarks(locale.positiveSign()));
                n > 0) {
                signSeen = more = true;
                t = t.mid(n).trimmed();
                continue;
            }
        }
        if (!symbolSeen && !symbol.isEmpty() && t.startsWith(symbol)) {
            symbolSeen = more = true;
            t = t.mid(symbol.size()).trimmed();
        }
    }
    if (!symbolSeen && !symbol.isEmpty() && t.endsWith(symbol)) {
        t.chop(symbol.size());
        t = t.trimmed();
    }

    const QString decimalMark = withoutDirectionMarks(locale.decimalPoint());
    const qsizetype mark = t.indexOf(decimalMark);
    const QString whole = mark < 0 ? t : t.left(mark);
    const QString fraction = mark < 0 ? QString() : t.mid(mark + decimalMark.size());
    QString decimals;
    QString decimalsShape;
    if (!digitShape(fraction, QString(), &decimals, &decimalsShape) || decimals.size() > kStoredDecimals)
        return false;
    const QString groupMark = withoutDirectionMarks(locale.groupSeparator());
    QString digits;
    QString shape;
    if (!digitShape(whole, groupMark, &digits, &shape))
        return false;
    if (digits.isEmpty() && decimals.isEmpty())
        return false;
    // Leading zeros take no room; the count also keeps toLongLong below from overflowing.
    qsizetype leadingZeros = 0;
    while (leadingZeros < digits.size() - 1 && digits.at(leadingZeros) == QLatin1Char('0'))
        ++leadingZeros;
    if (digits.size() - leadingZeros > kMostWholeDigits)
        return false;
    // Group marks, when typed at all, stand where the user's own form of that number has them.
    if (shape.contains(kGroupShape)) {
        QString expectedDigits;
        QString expectedShape;
        digitShape(withoutDirectionMarks(locale.toString(digits.toLongLong())), groupMark, &expectedDigits,
                   &expectedShape);
        if (expectedShape != shape)
            return false;
    }
    std::int64_t units = digits.toLongLong() * 10000;
    units += decimals.leftJustified(kStoredDecimals, QLatin1Char('0')).toLongLong();
    *amount = Currency::fromUnits(negative ? -units : units);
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

QString moneyRefusal(const QString& message) {
    const QLocale locale = numberLocale();
    return message + QStringLiteral("\r\nType the amount in the form ") + locale.toString(1234) +
           locale.decimalPoint() + localDigits(locale, QStringLiteral("56"));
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
