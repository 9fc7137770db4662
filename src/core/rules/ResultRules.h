#pragma once

// What a result must be before it is stored: the rules the results grid of the race window and the
// import of series files both keep. (No two entries on one place but 0 is checked over a race's whole
// result: placeClashes, which cResultsCollection::validateData and the import once the file is in ask.)

#include <QString>
#include <QStringView>

#include <optional>

class StoredCars;
class cResultsCollection;

// One entry's result in a race, as a grid row or an import line gives it.
struct ResultEntry {
    int raceNmbr = 0;
    int carNmbr = 0;
    int fastQual = 0;
};

// The refusal of the result in a race of that race type and Score By (as the race stands), or "": an
// entry that is stored, of the race's race type and of the kind the race is scored by (never the Top
// Bonus entry, which carries the teams' bonuses); fastest qualifier 1 (yes) or 0 (no). The entries as
// `cars` has them. "" too when a read failed and cars.failed() says so.
QString resultRefusal(const ResultEntry& result, int raceTypeNmbr, int scoreBy, StoredCars& cars);

// The refusals of a race's results about to be stored, one line each (ended by CR LF), as
// cResultsCollection::validateData gives its own; empty when every result may be stored.
QString resultsRefusal(const cResultsCollection& results, int raceTypeNmbr, int scoreBy);

// The numbers of a result, by the names the results grid gives them.
enum class ResultNumber { Place, LapsLed, Qualified, Adjustment };

// The refusal of a result's number, or "": each is a whole number its 16-bit column keeps, and a place,
// a count of laps led and a qualifying position are never below 0. `typed` is the number as it was
// typed or read, which the refusal shows (cut short when long); no value: it is no number at all.
QString resultNumberRefusal(ResultNumber which, std::optional<double> value, QStringView typed);
