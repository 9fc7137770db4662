#pragma once

// Storing an import file's lines: the statements every line runs, prepared once a file, and what the
// import knows of the stored rows its lines name, read once and kept as the lines write them.

#include "data/StoredCars.h"
#include "platform/SqlDatabase.h"
#include "posting/Scoring.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <unordered_map>

namespace importing {

// What became of one line.
enum class LineOutcome { Imported, Refused, StoreFailed };

// What the import knows of a stored race. Kept where it was read, and changed there by the line that
// changes the race.
struct RaceFacts {
    int status = 0;
    int raceType = 0;
    int carType = 0; // Score By
    bool hasResults = false;
    bool posted = false; // it has team result rows
};

// What the import knows of a stored car/driver or team: its race type, its car type (an entry's kind,
// a team's Score By) and an entry's group.
struct Party {
    int raceType = 0;
    int carType = 0;
    int group = -1;
};

// One of the lists the windows take the names of numbers from. A number it does not have is one
// that no window can show or choose.
struct NumberList {
    const char* table;
    const char* column;
    const char* name; // of a number, in the refusal
    std::optional<QSet<int>> numbers;
};

// The statements each record runs, prepared once for the whole file; the values of each line are
// bound to them in turn.
struct ImportStatements {
    explicit ImportStatements(SqlDatabase& db);
    // The SQL of the first statement that could not be prepared, or nothing.
    QString unprepared() const;

    SqlStatement insertCar, updateCar, insertRace, updateRace, raceStatus, insertResult, updateResult, insertHolding,
        updateHolding;
};

// What a result line writes of a result: place, qualified, fastest qualifier, laps led, and adjustment
// (which only a new row takes).
using ResultValues = std::array<int, 5>;

// The posted race whose results a results file replaces, with its results as they were (by car) and
// the cars whose lines have given them as they were so far.
struct ReplacedPostedRace {
    int raceNmbr = 0;
    QHash<int, ResultValues> before;
    QSet<int> givenAsBefore;
};

struct ImportRun {
    QString problem;             // why a line was refused
    bool replaceResults = false; // the line is the first of a results file
    // The races and teams the file has named so far (nothing for one that does not exist), and the
    // cars/drivers as the car rules judge them, so that the lines do not read them again and again.
    // Only this import writes them while it runs (teams it never writes). A race's facts stay where
    // they were read (the map keeps each in place), so that the line that changes the race changes them.
    std::unordered_map<int, std::optional<RaceFacts>> races;
    StoredCars cars;
    QHash<int, std::optional<Party>> teams;
    NumberList raceTypes{"race_type_dm", "race_type_nmbr", "race type", {}};
    NumberList carTypes{"car_type_dm", "car_type_nmbr", "car type", {}};
    NumberList raceStatuses{"race_status_dm", "race_status_nmbr", "race status", {}};
    // The races this file brought results for: their places are checked once the file is read.
    QSet<int> resultRaces;
    // The race of the latest run of result lines, and the cars/drivers that run wrote. When the
    // race had no results as the run began (runFresh), a car not in runCars has none either.
    int runRace = 0;
    bool runFresh = false;
    QSet<int> runCars;
    // A results file's first race, when it was posted: it keeps its posting while every line gives a
    // result as it was, and once the file is in, when no result of it is missing.
    std::optional<ReplacedPostedRace> replacedPosted;
    // The races whose postings the file's results took away, in file order: each with the race whose results
    // changed (itself, or an earlier race it carried its totals from).
    struct RemovedPosting {
        int raceNmbr = 0;
        int changedRaceNmbr = 0;
        PostingChange change = PostingChange::Results;
    };
    QList<RemovedPosting> postingsRemoved;
    SqlDatabase* db = nullptr;
    std::optional<ImportStatements> sql;

    // Whether the data file holds a posting as the import begins. An import takes postings away but
    // never adds one: without one, no race is posted before a pick starts.
    bool anyPosting = true;

    // Prepares the statements for the file and reads what it keeps of the data file; false, after the
    // store's box, when either fails.
    bool prepare();
    // Runs one of the statements; a failure shows the store's box, as every statement does.
    bool exec(SqlStatement& statement);
};

// Whether the row under a record's key is stored, as far as the import knows.
enum class Stored { Yes, No, Unknown };

// The update runs on a row that is stored or may be, with the values bindValues gives (those of
// its SET, then of its WHERE); the insert runs on a row that is not, or when the update found
// none, with the same values and after them those bindNewRow gives.
template <typename BindValues, typename BindNewRow>
bool writeRow(ImportRun& run, Stored stored, SqlStatement& update, SqlStatement& insert, const BindValues& bindValues,
              const BindNewRow& bindNewRow) {
    if (stored != Stored::No) {
        bindValues(update);
        if (!run.exec(update))
            return false;
        if (stored == Stored::Yes || update.changes() > 0)
            return true;
    }
    bindValues(insert);
    bindNewRow(insert);
    return run.exec(insert);
}

inline void noNewRowValues(SqlStatement&) {}

// A date as the data file keeps it; NULL for none.
void bindDate(SqlStatement& statement, int index, const QDate& date);

// Whether the list has the number, read once a file; a number it lacks refuses the line.
bool listed(NumberList& list, int nmbr, ImportRun& run, LineOutcome* failed);

// The stored race as the import knows it, read once: nullptr for a race that does not exist, and
// false after a failing query.
bool findRace(int raceNmbr, ImportRun& run, RaceFacts** out);
// The stored car/driver, as the car rules read it; false after a failing query.
bool findCar(int carNmbr, ImportRun& run, std::optional<Party>* out);
// A stored team's race type and kind, read once; nothing for a team that does not exist, and false
// after a failing query.
bool findTeam(int teamNmbr, ImportRun& run, std::optional<Party>* out);

// The race's results as stored, by car; false after a failing query.
bool readRaceResults(int raceNmbr, QHash<int, ResultValues>* out);
// Whether the line's result is stored as it gives it (its adjustment aside, which a stored row keeps);
// false after a failing query.
bool storedAsGiven(int raceNmbr, int carNmbr, const ResultValues& given, bool* same);
// The file changed the results of a posted race: its posting goes, and with it the postings of the later
// races that carried their totals from it.
bool takePostingAway(int raceNmbr, ImportRun& run);
// The postings named in unposted are gone because of changedRaceNmbr's change: noted for their boxes, and
// the races the import knows no longer posted.
void notePostingsRemoved(const QList<int>& unposted, int changedRaceNmbr, PostingChange change, ImportRun& run);

} // namespace importing
