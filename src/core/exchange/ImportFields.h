#pragma once

// Reading an import file's lines: a line's fields, and the fields of a known record type read one by
// one into numbers, texts and dates, each refusal in the words of the line's box.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <optional>

namespace importing {

constexpr int CarRecord = 11;
constexpr int RaceRecord = 12;
constexpr int ResultRecord = 13;
constexpr int HoldingRecord = 14;

// No record comes near this; a longer line is not read, so that a file without line ends is never
// held whole.
constexpr qsizetype kMaxLineBytes = 10000;

// The fields of each record type, in file order, by the names the messages use.
const QStringList& fieldNames(int recordType);

// The fields of one line, pointing into the line: nothing is copied before it is needed. Room for
// every record's fields without an allocation.
using LineFields = QVarLengthArray<QStringView, 12>;
LineFields splitFields(const QString& line);

// Whole numbers are 16-bit, as the files have always been written.
std::optional<int> toInt16(QStringView field);

// The fields of one line of a known record type, read one by one; the first that cannot be read
// leaves its reason in `problem`.
class RecordReader {
public:
    RecordReader(int type, const LineFields& fields);

    bool hasAllFields();
    bool integer(int i, int* out);
    // A number the rules judge, or nothing when the field is no number.
    std::optional<double> number(int i) const;
    bool number(int i, double* out);
    // An amount a money box holds, as the windows show and total it.
    bool money(int i, double* out);
    // An empty field is no date; with `optional` that is allowed.
    bool date(int i, QDate* out, bool optional);
    // The field as the file has it.
    QStringView field(int i) const { return m_fields.at(i); }
    // A text field without the delimiter at each end.
    QStringView text(int i) const;
    // The field as the file has it, quoted, and cut short when long.
    QString shown(int i) const;

    QString problem;

private:
    int m_type;
    const LineFields& m_fields;
    const QStringList& m_names;
};

} // namespace importing
