/*
 * Checks a race before it is stored: its own fields in the window's order, a free date for a new
 * race, and whether a stored race with results may change its race type or Score By. What is known
 * of a stored race comes from one query in readStoredRace. A read that fails refuses: with an
 * empty text in raceDateRefusal, and with the locked message in raceSeriesChangeRefusal.
 */
#include "rules/RaceRules.h"

#include "data/IDatabase.h"

namespace {

// The longest name and track the race window's boxes take; reports lay their columns out for it.
constexpr int kMostRaceTextLength = 50;

RaceRefusal refuse(RaceField field, const QString& text) {
    return {field, text};
}

QString lockedRefusal(RaceField field) {
    // Every field other than RaceType gets the Scoring By text.
    return field == RaceField::RaceType ? QStringLiteral("Can not change Race Type while Results exist for the Race")
                                        : QStringLiteral("Can not change Scoring By while Results exist for the Race");
}

} // namespace

bool readStoredRace(int raceNmbr, std::optional<StoredRace>* out) {
    IDatabase db;
    // out is cleared first, so a failed read or a missing race leaves it empty.
    out->reset();
    // The EXISTS subquery returns hasResults in the same row as the race's types, as 0 or 1.
    return db.forEachRow(QStringLiteral("SELECT race_type_nmbr, car_type_nmbr, EXISTS (SELECT 1 FROM results"
                                        " WHERE results.race_nmbr = races.race_nmbr) FROM races WHERE race_nmbr = ?"),
                         {raceNmbr}, [&](const SqlRowView& row) {
                             *out = StoredRace{int(row.integer(0)), int(row.integer(1)), row.integer(2) != 0};
                         });
}

RaceRefusal raceRefusal(const RaceEntry& race, const std::optional<StoredRace>& stored) {
    // A name of spaces alone is refused as empty, while the length limit counts the untrimmed
    // text, spaces included.
    if (race.raceName.trimmed().isEmpty())
        return refuse(RaceField::RaceName, QStringLiteral("Race Name is a required field"));
    if (race.raceName.size() > kMostRaceTextLength)
        return refuse(RaceField::RaceName,
                      QStringLiteral("Race Name can not be longer than %1 characters").arg(kMostRaceTextLength));
    if (race.trackName.size() > kMostRaceTextLength)
        return refuse(RaceField::TrackName,
                      QStringLiteral("Track Name can not be longer than %1 characters").arg(kMostRaceTextLength));
    if (!race.raceTypeNmbr)
        return refuse(RaceField::RaceType, QStringLiteral("Race Type is a required field"));
    if (!race.carTypeNmbr)
        return refuse(RaceField::ScoreBy, QStringLiteral("Scoring By is a required field"));
    // The results name entries of the race type and Score By the race had when they were stored.
    if (stored && stored->hasResults) {
        if (*race.raceTypeNmbr != stored->raceTypeNmbr)
            return refuse(RaceField::RaceType, lockedRefusal(RaceField::RaceType));
        if (*race.carTypeNmbr != stored->carTypeNmbr)
            return refuse(RaceField::ScoreBy, lockedRefusal(RaceField::ScoreBy));
    }
    return {};
}

RaceRefusal raceDateRefusal(const RaceEntry& race, bool raceStored) {
    // A stored race skips the date check entirely.
    if (raceStored)
        return {};
    IDatabase db;
    bool taken = false;
    if (!db.forEachRow(
            QStringLiteral("SELECT 1 FROM races WHERE race_type_nmbr = ? AND car_type_nmbr = ?"
                           " AND race_dt = ? LIMIT 1"),
            {race.raceTypeNmbr.value_or(0), race.carTypeNmbr.value_or(0), race.raceDate.toString(Qt::ISODate)},
            [&](const SqlRowView&) { taken = true; }))
        return refuse(RaceField::RaceDate, QString());
    if (taken)
        return refuse(RaceField::RaceDate,
                      QStringLiteral("A Race already exists for this Date.\r\n"
                                     "Only one Race can exist per date per Race Type and Scoring By."));
    return {};
}

QString raceSeriesChangeRefusal(int raceNmbr, RaceField field) {
    std::optional<StoredRace> stored;
    // A race whose results cannot be read is treated as locked, and so is refused.
    if (!readStoredRace(raceNmbr, &stored))
        return lockedRefusal(field); // what cannot be read cannot be let through
    return stored && stored->hasResults ? lockedRefusal(field) : QString();
}
