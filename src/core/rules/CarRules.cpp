#include "rules/CarRules.h"

#include "data/Paths.h"
#include "data/Regional.h"
#include "data/StoredCars.h"
#include "data/cCar.h"
#include "rules/DeleteChecks.h"

namespace {

CarRefusal refuse(CarField field, const QString& text) {
    return {field, text};
}

QString duplicateCar(const CarEntry& entry, StoredCars& stored) {
    return stored.labelTaken(entry.raceTypeNmbr.value_or(0), entry.carTypeNmbr, entry.carTxt, entry.carNmbr)
               ? QStringLiteral("Duplicate Car")
               : QString();
}

QString duplicateDriver(const CarEntry& entry, StoredCars& stored) {
    return stored.driverTaken(entry.raceTypeNmbr.value_or(0), entry.carTypeNmbr, entry.driverName, entry.carNmbr)
               ? QStringLiteral("Duplicate Driver")
               : QString();
}

// What the rules read of the stored entries could not be read: the box of the read has told the user,
// and nothing may be stored on an answer that may be wrong.
CarRefusal unread(CarField field) {
    return refuse(field, QString());
}

} // namespace

QString duplicateCarRefusal(const CarEntry& entry) {
    StoredCars stored;
    return duplicateCar(entry, stored);
}

QString duplicateDriverRefusal(const CarEntry& entry) {
    StoredCars stored;
    return duplicateDriver(entry, stored);
}

namespace {

// A car's or driver's number text and driver name, each given and used by no other entry of its race type
// and kind (an entry of no type yet is only asked for both). The Top Bonus entry needs neither: the posting
// names it.
CarRefusal labelAndNameRefusal(const CarEntry& entry, StoredCars& stored) {
    const bool isCar = entry.carTypeNmbr == cCar::CarType;
    const bool isDriver = entry.carTypeNmbr == cCar::DriverType;
    if (entry.carTxt.trimmed().isEmpty())
        return refuse(CarField::CarNumber, QStringLiteral("Car Number is a required field"));
    if (isCar) {
        const QString duplicate = duplicateCar(entry, stored);
        if (stored.failed())
            return unread(CarField::CarNumber);
        if (!duplicate.isEmpty())
            return refuse(CarField::CarNumber, duplicate);
    }
    if (entry.driverName.trimmed().isEmpty())
        return refuse(CarField::Driver, QStringLiteral("Driver is a required field"));
    if (isDriver) {
        const QString duplicate = duplicateDriver(entry, stored);
        if (stored.failed())
            return unread(CarField::Driver);
        if (!duplicate.isEmpty())
            return refuse(CarField::Driver, duplicate);
    }
    return {};
}

// The posting pays every team's bonus through the one entry of the race type.
CarRefusal bonusRefusal(const CarEntry& entry, int raceTypeNmbr, StoredCars& stored) {
    const bool other = stored.otherEntry(raceTypeNmbr, cCar::BonusType, entry.carNmbr);
    if (stored.failed())
        return unread(CarField::RaceType);
    if (other)
        return refuse(CarField::RaceType, QStringLiteral("You can only have one Bonus type per Race Type."));
    return {};
}

// A stored entry that a team holds or held, or that has results, keeps its race type and its kind. Read as
// stored now: the windows may have held the entry since before a team picked it.
CarRefusal storedEntryRefusal(int carNmbr, const CarEntry& entry, int raceTypeNmbr, StoredCars& stored) {
    const std::optional<StoredCars::Entry> was = stored.entry(carNmbr);
    if (stored.failed())
        return unread(CarField::RaceType);
    if (!was)
        return {};
    if (was->raceTypeNmbr != raceTypeNmbr) {
        const QString refusal = raceTypeChangeRefusal(carNmbr, was->raceTypeNmbr);
        if (!refusal.isEmpty())
            return refuse(CarField::RaceType, refusal);
    }
    // A held car turned into a driver or the bonus entry would be scored as one in the teams' postings;
    // its results would stand in a race scored by the other kind.
    if (was->carTypeNmbr != entry.carTypeNmbr) {
        const QString refusal = carTypeChangeRefusal(carNmbr, was->raceTypeNmbr);
        if (!refusal.isEmpty())
            return refuse(CarField::CarType, refusal);
    }
    return {};
}

} // namespace

CarRefusal carStoreRefusal(const CarEntry& entry, StoredCars& stored) {
    if (!entry.raceTypeNmbr)
        return refuse(CarField::RaceType, QStringLiteral("Race Type is a required field"));
    const int raceTypeNmbr = *entry.raceTypeNmbr;
    const bool isCarOrDriver = entry.carTypeNmbr == cCar::CarType || entry.carTypeNmbr == cCar::DriverType;
    const bool isBonus = entry.carTypeNmbr == cCar::BonusType;
    const CarRefusal noType = refuse(CarField::CarType, QStringLiteral("You must define this as a Car or Driver"));
    CarRefusal refusal;
    if (isCarOrDriver || (!isBonus && entry.typeAskedLast))
        refusal = labelAndNameRefusal(entry, stored);
    else if (isBonus)
        refusal = bonusRefusal(entry, raceTypeNmbr, stored);
    if (!refusal.refused() && !isCarOrDriver && !isBonus)
        refusal = noType;
    if (refusal.refused() || !entry.carNmbr)
        return refusal;
    return storedEntryRefusal(*entry.carNmbr, entry, raceTypeNmbr, stored);
}

CarRefusal carRefusal(const CarEntry& entry, const AskUser& ask) {
    StoredCars stored;
    const CarRefusal refusal = carStoreRefusal(entry, stored);
    if (refusal.refused())
        return refusal;
    if (entry.carTypeNmbr == cCar::DriverType && !entry.carNmbr &&
        ask(QStringLiteral("Driver name can not be changed once the Driver is saved.\r\n"
                           "Are you sure the name is spelled correctly?"),
            QString::fromLatin1(kProductName), MsgButtons::YesNoCancel) != AnswerYes)
        return refuse(CarField::Driver, QString());

    if (!entry.salary)
        return refuse(CarField::Salary, salaryRefusal(entry.salaryTyped));
    return {};
}

QString salaryRefusal(const QString& typed) {
    return moneyRefusal(QStringLiteral("Invalid Salary amount"), typed);
}
