/*
 * Checks race results before they are stored and words the refusal shown for each bad one.
 * resultNumberRefusal checks one typed number against its column's range. resultRefusal checks one
 * entry against the entries `cars` gives, in this order: read failure, existence, race type, Top
 * Bonus entry, Score By kind, fastest qualifier. resultsRefusal runs resultRefusal over a race's
 * results with one shared StoredCars.
 */
#include "rules/ResultRules.h"

#include "data/StoredCars.h"
#include "data/cCar.h"
#include "posting/cResultsCollection.h"
#include "rules/KnownNames.h"

#include <cmath>

namespace {

// Any car type other than cars or drivers is shown by its number, e.g. 5 gives "car type 5".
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

QString numberName(ResultNumber which) {
    switch (which) {
    case ResultNumber::Place:
        return QStringLiteral("Place");
    case ResultNumber::LapsLed:
        return QStringLiteral("Laps Led");
    case ResultNumber::Qualified:
        return QStringLiteral("Qualified");
    // Adjustment leaves the switch and shares the final return with any value outside the enum.
    case ResultNumber::Adjustment:
        break;
    }
    return QStringLiteral("Adjustment");
}

} // namespace

QString resultNumberRefusal(ResultNumber which, std::optional<double> value, QStringView typed) {
    // An adjustment takes points away as well as giving them.
    const int least = which == ResultNumber::Adjustment ? -32768 : 0;
    const int most = 32767;
    // Example: 3.5 fails the whole-number test; -1 fails as a Place (least 0) but passes as an
    // Adjustment (least -32768). No value at all is always refused.
    if (value && *value == std::trunc(*value) && *value >= least && *value <= most)
        return QString();
    QString shown = typed.trimmed().toString();
    // A longer text is cut to 37 characters plus "...", 40 in all.
    if (shown.size() > 40)
        shown = shown.left(37) + QStringLiteral("...");
    return QStringLiteral("%1 \"%2\" is not a whole number from %3 to %4.")
        .arg(numberName(which), shown, QString::number(least), QString::number(most));
}

QString resultRefusal(const ResultEntry& result, int raceTypeNmbr, int scoreBy, StoredCars& cars) {
    const std::optional<StoredCars::Entry> car = cars.entry(result.carNmbr);
    // An empty refusal here does not mean the result passed, so callers must ask cars.failed() as
    // well.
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
        // A read failure replaces every refusal collected so far with this single line.
        if (cars.failed())
            return QStringLiteral("The Cars/Drivers of the results could not be read.\r\n");
        if (!refusal.isEmpty())
            refusals += refusal + QStringLiteral("\r\n");
    }
    return refusals;
}
