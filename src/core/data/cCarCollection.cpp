/*
 * Holds cars rows as cCar objects and answers look-ups over them. load appends the rows matching
 * optional race type and car type filters; the look-ups by number first load rows when the
 * collection is empty. Each search walks the held objects in order.
 */
#include "data/cCarCollection.h"

#include "data/SqlText.h"
#include "data/cGroup.h"

// setCarTxt trims the label, and a negative groupNmbr means no group.
cCar* cCarCollection::Add(int carNmbr, int raceTypeNmbr, const QString& carTxt, const QString& carOwner,
                          const QString& carMake, const QString& sponsor, const QString& driverName, int carTypeNmbr,
                          Currency salary, int groupNmbr, const QString& key) {
    auto car = std::make_unique<cCar>();
    car->setCarNmbr(carNmbr);
    car->setRaceTypeNmbr(raceTypeNmbr);
    car->setCarTxt(carTxt);
    car->setCarOwner(carOwner);
    car->setCarMake(carMake);
    car->setSponsor(sponsor);
    car->setDriverName(driverName);
    car->setCarTypeNmbr(carTypeNmbr);
    car->setSalary(salary);
    car->setGroupNmbr(groupNmbr);
    return append(std::move(car), key);
}

int cCarCollection::load(std::optional<int> raceTypeNmbr, std::optional<int> carTypeNmbr) {
    QString sql = QStringLiteral("SELECT * FROM cars");
    sql += sqlTypeFilter(raceTypeNmbr, carTypeNmbr);
    // Sorted only with a car type: type 1 by label, any other by driver name.
    if (carTypeNmbr) {
        sql += *carTypeNmbr == cCar::CarType ? QStringLiteral(" ORDER BY car_txt")
                                             : QStringLiteral(" ORDER BY driver_name");
    }
    // Rows are appended to what is held; a failed query adds none, and the count returned includes
    // earlier objects.
    if (m_db.OpenResultSet(sql)) {
        for (m_db.MoveFirst(); !m_db.isEOF(); m_db.MoveNext()) {
            auto car = std::make_unique<cCar>();
            car->loadFromResultSet(m_db);
            append(std::move(car));
        }
    }
    return Count();
}

const cCar* cCarCollection::find(int carNmbr) {
    // Loaded only on first need: a collection already holding any objects is searched as it
    // stands.
    if (isEmpty())
        load();
    for (const cCar& car : *this)
        if (car.carNmbr() == carNmbr)
            return &car;
    return nullptr;
}

QString cCarCollection::getCarDisplay(int carNmbr) {
    const cCar* car = find(carNmbr);
    if (!car)
        return QString();
    // Drivers are shown by their name, cars and bonus entries by their label.
    return car->isDriver() ? car->driverName() : car->carTxt();
}

const cCar* cCarCollection::findByTypedText(const QString& text) const {
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return nullptr;
    // Trimmed and case-insensitive on both sides: "  top bonus" matches "Top Bonus".
    const auto names = [&typed](const QString& shown) {
        return QString::compare(shown.trimmed(), typed, Qt::CaseInsensitive) == 0;
    };
    // First pass: the names as shown, driver names for drivers.
    for (const cCar& car : *this)
        if (names(car.isDriver() ? car.driverName() : car.carTxt()))
            return &car;
    // Second pass: labels of every entry, drivers included, only after no shown name matched.
    for (const cCar& car : *this)
        if (names(car.carTxt()))
            return &car;
    return nullptr;
}

Currency cCarCollection::getCarSalary(int carNmbr) {
    const cCar* car = find(carNmbr);
    // A number not held gives a default Currency.
    return car ? car->salary() : Currency();
}

QString cCarCollection::getCarGroupDisplay(int carNmbr) {
    const cCar* car = find(carNmbr);
    if (!car || !car->hasGroup())
        return QString();
    // The group row is read anew for each call.
    cGroup group;
    group.load(car->groupNmbr());
    return group.groupName();
}

bool cCarCollection::groupNmbrExists(int groupNmbr) {
    // Asking for -1 finds any car with no group, since groupNmbr() reads no group as -1.
    if (isEmpty())
        load();
    for (const cCar& car : *this)
        if (car.groupNmbr() == groupNmbr)
            return true;
    return false;
}
