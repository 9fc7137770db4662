/*
 * Turns the ";"-separated fields of one import line into numbers, money amounts, dates and texts
 * for a known record type. splitFields gives views into the line, and a RecordReader built over
 * them and the record type's field names reads them by index. Each reader method either fills its
 * output or leaves a message in `problem` that quotes the field by name and value. The fields must
 * stay alive as long as the reader, which keeps only references to them.
 */
#include "exchange/ImportFields.h"

#include "data/Regional.h"
#include "data/SqlText.h"

#include <cmath>

namespace importing {

namespace {

// Only record types 11 to 14 are expected; every other value, type 14 included, is named a team
// car record.
QString recordName(int recordType) {
    switch (recordType) {
    case CarRecord:
        return QStringLiteral("car/driver record");
    case RaceRecord:
        return QStringLiteral("race record");
    case ResultRecord:
        return QStringLiteral("result record");
    default:
        return QStringLiteral("team car record");
    }
}

// Text fields carry a delimiter at each end. A one-character field has nothing between them.
QStringView toText(QStringView field) {
    // The ends are dropped whatever characters they are, so `"Smith"` gives Smith.
    return field.size() < 2 ? QStringView() : field.mid(1, field.size() - 2);
}

// A date field without the delimiters it may carry.
QStringView dateText(QStringView field) {
    QStringView t = field.trimmed();
    // Only a pair of non-alphanumeric ends is stripped, so "#3/5/2024#" gives 3/5/2024 while
    // "3/5/2024" is left whole.
    if (t.size() >= 2 && !t.front().isLetterOrNumber() && !t.back().isLetterOrNumber())
        t = t.mid(1, t.size() - 2).trimmed();
    return t;
}

// The date forms the files use (month first); invalid when none fits.
QDate toDate(QStringView field) {
    const QString t = dateText(field).toString();
    // The first format that parses decides the result; a date it parses that the data file cannot
    // keep gives an invalid date rather than trying the next format.
    for (const char* format : {"M/d/yyyy", "yyyy-MM-dd", "M-d-yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid())
            return isStorableDate(d) ? d : QDate(); // "-2026" reads as a year before Christ
    }
    // Two-digit years: 30 to 99 are 1900s, 00 to 29 the 2000s.
    QDate d = QDate::fromString(t, QStringLiteral("M/d/yy"));
    // QDate reads "yy" as 1900 to 1999, so "3/5/29" first gives 1929 and is moved to 2029, while
    // "3/5/30" stays 1930.
    if (d.isValid() && d.year() < 1930)
        d = d.addYears(100);
    return d;
}

} // namespace

// The position of each name is the field index that RecordReader methods take, and the list's
// length is the field count hasAllFields expects.
const QStringList& fieldNames(int recordType) {
    static const QStringList car = {"record type", "car number", "car type", "race type",  "car text",
                                    "car owner",   "car make",   "sponsor",  "driver name"};
    static const QStringList race = {"record type", "race number", "race name", "track name",
                                     "race date",   "race type",   "car type"};
    static const QStringList result = {"record type",       "race status",     "race number",
                                       "car number",        "finishing place", "qualified",
                                       "fastest qualifier", "laps led",        "adjustment"};
    static const QStringList holding = {"record type",      "team number", "car number",   "effective date",
                                        "termination date", "price",       "locked salary"};
    switch (recordType) {
    case CarRecord:
        return car;
    case RaceRecord:
        return race;
    case ResultRecord:
        return result;
    default:
        return holding;
    }
}

LineFields splitFields(const QString& line) {
    LineFields fields;
    for (const QStringView field : QStringView(line).tokenize(u';'))
        fields.append(field);
    // A line that yields no token still counts as one field, so hasAllFields reports a count of 1
    // rather than 0.
    if (fields.isEmpty()) // an empty line is one empty field
        fields.append(QStringView(line));
    return fields;
}

std::optional<int> toInt16(QStringView field) {
    // Plain digits, as nearly every field holds, are read here; anything else as the platform reads it.
    if (!field.isEmpty() && field.size() <= 5) {
        int n = 0;
        bool digits = true;
        for (const QChar c : field) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            n = n * 10 + (c.unicode() - u'0');
        }
        if (digits && n <= 32767)
            return n;
    }
    bool ok = false;
    const int n = field.trimmed().toInt(&ok);
    if (!ok || n < -32768 || n > 32767)
        return std::nullopt;
    return n;
}

RecordReader::RecordReader(int type, const LineFields& fields)
    : m_type(type), m_fields(fields), m_names(fieldNames(type)) {}

bool RecordReader::hasAllFields() {
    if (m_fields.size() == m_names.size())
        return true;
    // For example, "a race record has 7 fields, this line has 6."
    problem = QStringLiteral("a %1 has %2 fields, this line has %3.")
                  .arg(recordName(m_type))
                  .arg(m_names.size())
                  .arg(m_fields.size());
    return false;
}

bool RecordReader::integer(int i, int* out) {
    const auto n = toInt16(m_fields.at(i));
    if (n) {
        *out = *n;
        return true;
    }
    problem = QStringLiteral("the %1 %2 is not a whole number from -32768 to 32767.").arg(m_names.at(i), shown(i));
    return false;
}

std::optional<double> RecordReader::number(int i) const {
    if (const auto n = toInt16(m_fields.at(i)))
        return *n;
    bool ok = false;
    const double n = m_fields.at(i).trimmed().toDouble(&ok);
    return ok && std::isfinite(n) ? std::optional(n) : std::nullopt;
}

bool RecordReader::number(int i, double* out) {
    bool ok = false;
    *out = m_fields.at(i).trimmed().toDouble(&ok);
    if (ok && std::isfinite(*out))
        return true;
    problem = QStringLiteral("the %1 %2 is not a number.").arg(m_names.at(i), shown(i));
    return false;
}

bool RecordReader::money(int i, double* out) {
    if (!number(i, out))
        return false;
    // Rounded to the four decimals a box keeps, so that what is stored is the amount the windows show.
    if (moneyBoxHolds(*out)) {
        *out = Currency::fromDouble(*out).toDouble();
        return true;
    }
    const QString most = mostMoney().toString(4);
    problem = QStringLiteral("the %1 %2 is not an amount from -%3 to %3.").arg(m_names.at(i), shown(i), most);
    return false;
}

bool RecordReader::date(int i, QDate* out, bool optional) {
    *out = toDate(m_fields.at(i));
    // An empty optional field succeeds and leaves `out` invalid, which callers take as "no date".
    // Text that is present but cannot be read fails even when the field is optional.
    if (out->isValid() || (optional && dateText(m_fields.at(i)).isEmpty()))
        return true;
    problem = dateText(m_fields.at(i)).isEmpty()
                  ? QStringLiteral("the %1 is missing.").arg(m_names.at(i))
                  : QStringLiteral("the %1 %2 is not a date.").arg(m_names.at(i), shown(i));
    return false;
}

QStringView RecordReader::text(int i) const {
    return toText(m_fields.at(i));
}

QString RecordReader::shown(int i) const {
    QString f = m_fields.at(i).trimmed().toString();
    // A field longer than 40 characters becomes its first 37 plus "...", so the quoted text is at
    // most 40 characters.
    if (f.size() > 40)
        f = f.left(37) + QStringLiteral("...");
    return QLatin1Char('"') + f + QLatin1Char('"');
}

} // namespace importing
