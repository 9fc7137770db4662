/*
 * Reads and writes one cars row through the object's own result set, building SQL text with
 * sqlText for texts and plain numbers for the rest. CommitChanges inserts an object whose number
 * is below 1 and updates one that has a number; the import's update writes the same columns minus
 * group and salary. Duplicate checks use a fresh StoredCars each call, so each reads the data file
 * anew. getTopBonusCar loads the race type's bonus entry or creates one.
 */
#include "data/cCar.h"

#include "data/NewNumber.h"
#include "data/StoredCars.h"

void cCar::setGroupNmbr(int groupNmbr) {
    // Negative means no group; 0 is a group, and the default.
    if (groupNmbr < 0)
        m_groupNmbr.reset();
    else
        m_groupNmbr = groupNmbr;
}

void cCar::setGroupNmbr(const QVariant& groupNmbr) {
    bool ok = false;
    // NULL, blank or non-numeric gives -1, no group; " 4 " gives group 4.
    const int n = groupNmbr.isNull() ? -1 : groupNmbr.toString().trimmed().toInt(&ok);
    setGroupNmbr(ok ? n : -1);
}

void cCar::loadFromResultSet(const IDatabase& db) {
    setCarNmbr(db.fields.toInt(QStringLiteral("car_nmbr")));
    setRaceTypeNmbr(db.fields.toInt(QStringLiteral("race_type_nmbr")));
    setCarTypeNmbr(db.fields.toInt(QStringLiteral("car_type_nmbr")));
    setCarTxt(db.fields.toText(QStringLiteral("car_txt")));
    setCarOwner(db.fields.toText(QStringLiteral("car_owner")));
    setDriverName(db.fields.toText(QStringLiteral("driver_name")));
    setCarMake(db.fields.toText(QStringLiteral("car_make")));
    setSponsor(db.fields.toText(QStringLiteral("sponsor")));
    // Read as a variant so that a NULL column becomes no group rather than 0.
    setGroupNmbr(db.fields(QStringLiteral("group_nmbr")));
    setSalary(Currency::fromVariant(db.fields(QStringLiteral("salary"))));
}

// The number goes straight into the SQL; returns 0 when the query fails or finds no row, leaving
// every value as it was.
int cCar::load(int carNmbr) {
    if (!m_db.OpenResultSet(QStringLiteral("SELECT * FROM cars WHERE car_nmbr = ") + QString::number(carNmbr)) ||
        m_db.isEOF())
        return 0;
    loadFromResultSet(m_db);
    return 1;
}

bool cCar::CommitChanges() {
    return m_carNmbr < 1 ? insertRow() : updateRow();
}

// The columns an import writes as well as the editors; the editors add the group and the salary.
QString cCar::updateSql(const QString& extraColumns) const {
    // extraColumns goes just before WHERE and must begin with " ,".
    return QStringLiteral("UPDATE cars  set car_txt = ") + sqlText(m_carTxt) + QStringLiteral(" ,car_owner = ") +
           sqlText(m_carOwner) + QStringLiteral(" ,driver_name = ") + sqlText(m_driverName) +
           QStringLiteral(" ,car_make = ") + sqlText(m_carMake) + QStringLiteral(" ,sponsor = ") + sqlText(m_sponsor) +
           QStringLiteral(" ,race_type_nmbr = ") + QString::number(m_raceTypeNmbr) +
           QStringLiteral(" ,car_type_nmbr = ") + QString::number(m_carTypeNmbr) + extraColumns +
           QStringLiteral(" WHERE car_nmbr = ") + QString::number(m_carNmbr);
}

bool cCar::updateRow() {
    return m_db.execute(
        updateSql(QStringLiteral(" ,group_nmbr = ") + groupSql() + QStringLiteral(" ,salary = ") + m_salary.toSql()));
}

bool cCar::updateImportRow() {
    return m_db.execute(updateSql(QString()));
}

bool cCar::insertRow() {
    int nmbr = 0;
    // The new number comes from the largest stored one; when that fails nothing is inserted and
    // the number stays.
    if (!newUserNumber(m_db, QStringLiteral("SELECT MAX(car_nmbr) as max_car_nmbr FROM cars "),
                       QStringLiteral("max_car_nmbr"), &nmbr))
        return false;
    // Kept to undo the new number if the insert fails.
    const int previous = m_carNmbr;
    m_carNmbr = nmbr;
    const bool ok = insert();
    // Without a stored row the object must stay "new", or the next save would update nothing.
    if (!ok)
        m_carNmbr = previous;
    return ok;
}

bool cCar::insert() {
    // Uses the number the object already has; insertRow sets it first.
    return m_db.execute(QStringLiteral("INSERT INTO cars  (car_nmbr, race_type_nmbr, car_type_nmbr, car_txt,"
                                       " car_owner, driver_name, car_make, sponsor, group_nmbr, salary) VALUES (") +
                        QString::number(m_carNmbr) + QLatin1Char(',') + QString::number(m_raceTypeNmbr) +
                        QLatin1Char(',') + QString::number(m_carTypeNmbr) + QLatin1Char(',') + sqlText(m_carTxt) +
                        QLatin1Char(',') + sqlText(m_carOwner) + QLatin1Char(',') + sqlText(m_driverName) +
                        QLatin1Char(',') + sqlText(m_carMake) + QLatin1Char(',') + sqlText(m_sponsor) +
                        QLatin1Char(',') + groupSql() + QLatin1Char(',') + m_salary.toSql() + QLatin1Char(')'));
}

bool cCar::deleteRow() {
    return m_db.execute(QStringLiteral("DELETE FROM cars  WHERE car_nmbr = ") + QString::number(m_carNmbr));
}

std::unique_ptr<cCar> cCar::copy() const {
    // make_unique gives the copy its own default database object; only the ten values are copied.
    auto c = std::make_unique<cCar>();
    c->m_groupNmbr = m_groupNmbr;
    c->m_raceTypeNmbr = m_raceTypeNmbr;
    c->m_salary = m_salary;
    c->m_carTypeNmbr = m_carTypeNmbr;
    c->m_driverName = m_driverName;
    c->m_sponsor = m_sponsor;
    c->m_carMake = m_carMake;
    c->m_carOwner = m_carOwner;
    c->m_carTxt = m_carTxt;
    c->m_carNmbr = m_carNmbr;
    return c;
}

bool cCar::carTxtExists(const QString& carTxt, int carNmbr, int raceTypeNmbr, int carTypeNmbr) {
    // A number of 0 or below excludes nothing, so a new entry is checked against every entry of
    // the race type and kind.
    return StoredCars().labelTaken(raceTypeNmbr, carTypeNmbr, carTxt,
                                   carNmbr > 0 ? std::optional<int>(carNmbr) : std::nullopt);
}

bool cCar::driverExists(const QString& driverName, int carNmbr, int raceTypeNmbr, int carTypeNmbr) {
    return StoredCars().driverTaken(raceTypeNmbr, carTypeNmbr, driverName,
                                    carNmbr > 0 ? std::optional<int>(carNmbr) : std::nullopt);
}

void cCar::getTopBonusCar(int raceTypeNmbr) {
    // Ordered so that a data file that somehow holds two bonus entries always gives the same one.
    if (!m_db.OpenResultSet(QStringLiteral("SELECT * FROM cars  WHERE car_type_nmbr = 3  AND race_type_nmbr = ") +
                            QString::number(raceTypeNmbr) + QStringLiteral(" ORDER BY car_nmbr")))
        return;
    if (!m_db.isEOF()) {
        loadFromResultSet(m_db);
        return;
    }
    // None stored: the object becomes a new bonus entry with the default group and salary, and
    // insertRow numbers and stores it.
    setCarTxt(QStringLiteral("Top Bonus"));
    setDriverName(QStringLiteral("Top Bonus"));
    setCarTypeNmbr(BonusType);
    setRaceTypeNmbr(raceTypeNmbr);
    insertRow();
}
