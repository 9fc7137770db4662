/*
 * Builds the names that refusals give entries, races, teams and race types, each from a fresh
 * query on the row's number. A row that is missing, a read that fails or a name that is blank
 * after trimming all fall back to the bare number, so each function always returns some text.
 * otherRaceTypeText joins carAsKnown and raceTypeAsKnown into one sentence.
 */
#include "rules/KnownNames.h"

#include "data/IDatabase.h"
#include "data/cCar.h"

namespace {

// A race or a team (`kind`, which names its table's columns) by its name, with the number the file
// names it by: "race Spring 200 (race number 301)".
QString nameAsKnown(QLatin1String kind, QLatin1String table, int nmbr) {
    IDatabase db;
    QString name;
    // kind is the prefix of both columns: kind "race" with table "races" queries "SELECT race_name
    // FROM races WHERE race_nmbr = ?".
    if (db.OpenResultSet(QStringLiteral("SELECT %1_name FROM %2 WHERE %1_nmbr = ?").arg(kind, table), {nmbr}) &&
        !db.isEOF())
        name = db.fields.toText(kind + QLatin1String("_name")).trimmed();
    if (name.isEmpty())
        return QStringLiteral("%1 %2").arg(kind).arg(nmbr);
    // %1 appears twice, so kind "race", name "Spring 200" and 301 give "race Spring 200 (race
    // number 301)".
    return QStringLiteral("%1 %2 (%1 number %3)").arg(kind, name, QString::number(nmbr));
}

} // namespace

QString carAsKnown(int carNmbr) {
    IDatabase db;
    QString shown;
    bool driver = false;
    if (db.OpenResultSet(QStringLiteral("SELECT car_type_nmbr, car_txt, driver_name FROM cars WHERE car_nmbr = ?"),
                         {carNmbr}) &&
        !db.isEOF()) {
        // Only DriverType is shown by its driver_name and labelled "driver"; every other type, Top
        // Bonus included, is shown by car_txt as a "car".
        driver = db.fields.toInt(QStringLiteral("car_type_nmbr")) == cCar::DriverType;
        shown = db.fields.toText(driver ? QStringLiteral("driver_name") : QStringLiteral("car_txt")).trimmed();
    }
    if (shown.isEmpty())
        return QStringLiteral("car/driver %1").arg(carNmbr);
    return QStringLiteral("%1 %2 (entry number %3)")
        .arg(driver ? QStringLiteral("driver") : QStringLiteral("car"), shown, QString::number(carNmbr));
}

QString raceAsKnown(int raceNmbr) {
    return nameAsKnown(QLatin1String("race"), QLatin1String("races"), raceNmbr);
}

QString teamAsKnown(int teamNmbr) {
    return nameAsKnown(QLatin1String("team"), QLatin1String("teams"), teamNmbr);
}

QString raceTypeAsKnown(int raceTypeNmbr) {
    IDatabase db;
    QString name;
    if (db.OpenResultSet(QStringLiteral("SELECT race_type_name FROM race_type_dm WHERE race_type_nmbr = ?"),
                         {raceTypeNmbr}) &&
        !db.isEOF())
        name = db.fields.toText(QStringLiteral("race_type_name")).trimmed();
    // A blank or unreadable name falls back to the number as text, with no label.
    return name.isEmpty() ? QString::number(raceTypeNmbr) : name;
}

QString otherRaceTypeText(int carNmbr, int carRaceTypeNmbr, const QString& other, int otherRaceTypeNmbr) {
    return QStringLiteral("%1 is of race type %2, %3 of race type %4.")
        .arg(carAsKnown(carNmbr), raceTypeAsKnown(carRaceTypeNmbr), other, raceTypeAsKnown(otherRaceTypeNmbr));
}
