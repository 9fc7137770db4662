#include "rules/ResultRules.h"

#include "data/StoredCars.h"
#include "data/cCar.h"
#include "posting/cResultsCollection.h"
#include "rules/KnownNames.h"

namespace {

QString scoredBy(int carTypeNmbr) {
    switch (carTypeNmbr) {
    case cCar::CarType:
        return QStringLiteral("cars");
    case cCar::DriverType:
        return QStringLiteral("drivers");
    default:
        return QStringLiteral("car type %1").arg(carTypeNmbr);
    }
}

} // namespace

QString resultRefusal(const ResultEntry& result, int raceTypeNmbr, int scoreBy, StoredCars& cars) {
    const std::optional<StoredCars::Entry> car = cars.entry(result.carNmbr);
    if (cars.failed())
        return QString();
    // The file gives the entry's number in the data file, which is not the number the car carries on
    // the track.
    if (!car)
        return QStringLiteral("car/driver %1 does not exist.").arg(result.carNmbr);
    if (car->raceTypeNmbr != raceTypeNmbr)
        return otherRaceTypeText(result.carNmbr, car->raceTypeNmbr, raceAsKnown(result.raceNmbr), raceTypeNmbr);
    // The posting would score it as a finisher, and every team's bonus would be paid through it.
    if (car->carTypeNmbr == cCar::BonusType)
        return QStringLiteral("%1 is the Top Bonus entry, which has no results of its own.")
            .arg(carAsKnown(result.carNmbr));
    if (car->carTypeNmbr != scoreBy)
        return QStringLiteral("%1 cannot have results in %2, which is scored by %3.")
            .arg(carAsKnown(result.carNmbr), raceAsKnown(result.raceNmbr), scoredBy(scoreBy));
    if (result.fastQual != 0 && result.fastQual != 1)
        return QStringLiteral("the fastest qualifier is 1 (yes) or 0 (no), not %1.").arg(result.fastQual);
    return QString();
}

QString resultsRefusal(const cResultsCollection& results, int raceTypeNmbr, int scoreBy) {
    StoredCars cars;
    QString refusals;
    for (const cResults& r : results) {
        const QString refusal = resultRefusal({r.raceNmbr(), r.carNmbr(), r.fastQual()}, raceTypeNmbr, scoreBy, cars);
        if (cars.failed())
            return QStringLiteral("The Cars/Drivers of the results could not be read.\r\n");
        if (!refusal.isEmpty())
            refusals += refusal + QStringLiteral("\r\n");
    }
    return refusals;
}
