/*
 * Stores the lines of an import and keeps what the import has learned of the data file.
 * ImportRun::prepare has to run before any line is stored: it opens the connection, prepares the
 * nine statements once for the file, and reads whether any posting exists. The lookups fill caches
 * kept in the run: number lists, races, teams and cars. Each lookup returns false only when a
 * query fails, and gives nullptr or nothing for a row that does not exist. The posting helpers
 * take postings away, record them in run.postingsRemoved, and clear the posted flag of races the
 * run has cached.
 */
#include "exchange/ImportStore.h"

#include "data/Feedback.h"
#include "data/IDatabase.h"
#include "data/cConnection.h"
#include "posting/Scoring.h"
#include "posting/cRaces.h"
#include "posting/cRacesCollection.h"
#include "posting/cResultsCollection.h"

namespace importing {

namespace {

// Each record brings the row under its key to the file's values, or adds it when there is none.
// An existing row keeps the columns the update does not name: a car its group and salary, a result
// its adjustment, a holding its price and locked salary. A new car gets group 0 and salary 0; a
// race, new or not, the status 0; a holding is active.
const QString kInsertCarSql =
    QStringLiteral("INSERT INTO cars (race_type_nmbr, car_type_nmbr, car_txt, car_owner, driver_name, car_make,"
                   " sponsor, car_nmbr, group_nmbr, salary) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
// Each update takes the same values in the same order as the first parameters of its insert, with
// the key last. That lets writeRow bind one set of values to either statement. Here the seven car
// columns come first and car_nmbr is the eighth value.
const QString kUpdateCarSql =
    QStringLiteral("UPDATE cars SET race_type_nmbr = ?, car_type_nmbr = ?, car_txt = ?, car_owner = ?,"
                   " driver_name = ?, car_make = ?, sponsor = ? WHERE car_nmbr = ?");
const QString kInsertRaceSql =
    QStringLiteral("INSERT INTO races (race_name, track_name, race_dt, car_type_nmbr, race_type_nmbr,"
                   " race_status_nmbr, race_nmbr) VALUES (?, ?, ?, ?, ?, 0, ?)");
const QString kUpdateRaceSql =
    QStringLiteral("UPDATE races SET race_name = ?, track_name = ?, race_dt = ?, car_type_nmbr = ?,"
                   " race_type_nmbr = ?, race_status_nmbr = 0 WHERE race_nmbr = ?");
// Binds the status first and the race second. writeRow does not run it, so it is bound on its own.
const QString kRaceStatusSql = QStringLiteral("UPDATE races SET race_status_nmbr = ? WHERE race_nmbr = ?");
// adjustment is the insert's last parameter, index 6, so only bindNewRow binds it. An update
// leaves the stored adjustment as it was.
const QString kInsertResultSql =
    QStringLiteral("INSERT INTO results (place, qualified, fast_qual, laps_led, race_nmbr, car_nmbr, adjustment)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?)");
const QString kUpdateResultSql = QStringLiteral(
    "UPDATE results SET place = ?, qualified = ?, fast_qual = ?, laps_led = ? WHERE race_nmbr = ? AND car_nmbr = ?");
// price and locked_salary are indexes 4 and 5, after the four values the update shares with the
// insert.
const QString kInsertHoldingSql =
    QStringLiteral("INSERT INTO team_car (term_dt, team_nmbr, car_nmbr, efctv_dt, price, locked_salary, active)"
                   " VALUES (?, ?, ?, ?, ?, ?, 1)");
const QString kUpdateHoldingSql =
    QStringLiteral("UPDATE team_car SET term_dt = ?, active = 1 WHERE team_nmbr = ? AND car_nmbr = ? AND efctv_dt = ?");

} // namespace

// A statement that fails to prepare does not stop construction. unprepared() reports it
// afterwards.
ImportStatements::ImportStatements(SqlDatabase& db)
    : insertCar(db, kInsertCarSql), updateCar(db, kUpdateCarSql), insertRace(db, kInsertRaceSql),
      updateRace(db, kUpdateRaceSql), raceStatus(db, kRaceStatusSql), insertResult(db, kInsertResultSql),
      updateResult(db, kUpdateResultSql), insertHolding(db, kInsertHoldingSql), updateHolding(db, kUpdateHoldingSql) {}

// Checks the statements in declaration order and returns the SQL of the first invalid one, so only
// one failure is shown.
QString ImportStatements::unprepared() const {
    for (const SqlStatement* s : {&insertCar, &updateCar, &insertRace, &updateRace, &raceStatus, &insertResult,
                                  &updateResult, &insertHolding, &updateHolding})
        if (!s->isValid())
            return s->sql();
    return QString();
}

bool ImportRun::prepare() {
    db = gConnection->getConnection();
    // emplace destroys any statements from an earlier prepare before making new ones on this
    // connection.
    sql.emplace(*db);
    if (const QString unprepared = sql->unprepared(); !unprepared.isEmpty()) {
        showStatementError(db->lastError(), unprepared);
        return false;
    }
    // EXISTS yields 0 or 1. If this query fails, anyPosting keeps its default of true and prepare
    // returns false.
    IDatabase postings;
    return postings.forEachRow(QStringLiteral("SELECT EXISTS (SELECT 1 FROM team_results)"), {},
                               [&](const SqlRowView& row) { anyPosting = row.integer(0) != 0; });
}

bool ImportRun::exec(SqlStatement& statement) {
    if (statement.exec())
        return true;
    showStatementError(db->lastError(), statement.sql());
    return false;
}

// A null or invalid QDate binds NULL. A valid one binds as yyyy-MM-dd.
void bindDate(SqlStatement& statement, int index, const QDate& date) {
    if (date.isValid())
        statement.bind(index, date.toString(Qt::ISODate));
    else
        statement.bindNull(index);
}

bool listed(NumberList& list, int nmbr, ImportRun& run, LineOutcome* failed) {
    // The whole column is read on the first lookup and kept for the run. If the read fails,
    // numbers stays empty, so the next call tries again.
    if (!list.numbers) {
        IDatabase db;
        const QString column = QLatin1String(list.column);
        if (!db.OpenResultSet(QStringLiteral("SELECT %1 FROM %2").arg(column, QLatin1String(list.table)))) {
            *failed = LineOutcome::StoreFailed;
            return false;
        }
        list.numbers.emplace();
        for (db.MoveFirst(); !db.isEOF(); db.MoveNext())
            list.numbers->insert(db.fields.toInt(column));
    }
    // For raceTypes and the number 7, a miss sets run.problem to "race type 7 does not exist." and
    // refuses the line. *failed is set only when false is returned.
    if (list.numbers->contains(nmbr))
        return true;
    run.problem = QStringLiteral("%1 %2 does not exist.").arg(QLatin1String(list.name)).arg(nmbr);
    *failed = LineOutcome::Refused;
    return false;
}

bool findRace(int raceNmbr, ImportRun& run, RaceFacts** out) {
    auto known = run.races.find(raceNmbr);
    // Races that do not exist are cached too, as an empty optional, so a line naming a missing
    // race does not query again.
    if (known == run.races.end()) {
        IDatabase db;
        if (!db.OpenResultSet(QStringLiteral("SELECT race_status_nmbr, race_type_nmbr, car_type_nmbr,"
                                             " EXISTS (SELECT 1 FROM results WHERE results.race_nmbr = races.race_nmbr)"
                                             " AS has_results, EXISTS (SELECT 1 FROM team_results"
                                             " WHERE team_results.race_nmbr = races.race_nmbr) AS posted"
                                             " FROM races WHERE race_nmbr = ?"),
                              {raceNmbr}))
            return false;
        std::optional<RaceFacts> facts;
        if (!db.isEOF())
            facts = RaceFacts{
                db.fields.toInt(QStringLiteral("race_status_nmbr")), db.fields.toInt(QStringLiteral("race_type_nmbr")),
                db.fields.toInt(QStringLiteral("car_type_nmbr")), db.fields.toInt(QStringLiteral("has_results")) != 0,
                db.fields.toInt(QStringLiteral("posted")) != 0};
        // unordered_map keeps its elements in place through rehashing. The RaceFacts pointer given
        // out therefore stays valid while later races are added, and a line can change the facts
        // through it.
        known = run.races.emplace(raceNmbr, facts).first;
    }
    *out = known->second ? &*known->second : nullptr;
    return true;
}

bool findCar(int carNmbr, ImportRun& run, std::optional<Party>* out) {
    const std::optional<StoredCars::Entry> car = run.cars.entry(carNmbr);
    // StoredCars reports a failing query through failed() rather than through entry's result, so
    // it is checked before the empty result is taken to mean no car.
    if (run.cars.failed())
        return false;
    *out = car ? std::optional<Party>(Party{car->raceTypeNmbr, car->carTypeNmbr, car->groupNmbr}) : std::nullopt;
    return true;
}

bool findTeam(int teamNmbr, ImportRun& run, std::optional<Party>* out) {
    auto found = run.teams.constFind(teamNmbr);
    if (found == run.teams.constEnd()) {
        IDatabase db;
        if (!db.OpenResultSet(QStringLiteral("SELECT race_type_nmbr, car_type_nmbr FROM teams WHERE team_nmbr = ?"),
                              {teamNmbr}))
            return false;
        std::optional<Party> team;
        // A team has no group, so group keeps its default of -1.
        if (!db.isEOF())
            team = Party{db.fields.toInt(QStringLiteral("race_type_nmbr")),
                         db.fields.toInt(QStringLiteral("car_type_nmbr"))};
        found = run.teams.insert(teamNmbr, team);
    }
    *out = *found;
    return true;
}

// Adds to out without clearing it. The adjustment is read as the fifth value.
bool readRaceResults(int raceNmbr, QHash<int, ResultValues>* out) {
    IDatabase db;
    return db.forEachRow(
        QStringLiteral("SELECT car_nmbr, place, qualified, fast_qual, laps_led, adjustment FROM results"
                       " WHERE race_nmbr = ?"),
        {raceNmbr}, [&](const SqlRowView& row) {
            out->insert(int(row.integer(0)), {int(row.integer(1)), int(row.integer(2)), int(row.integer(3)),
                                              int(row.integer(4)), int(row.integer(5))});
        });
}

// *same stays false when no row exists. The adjustment, given[4], is not compared, so a stored row
// with a different adjustment still counts as the same.
bool storedAsGiven(int raceNmbr, int carNmbr, const ResultValues& given, bool* same) {
    IDatabase db;
    *same = false;
    return db.forEachRow(QStringLiteral("SELECT place, qualified, fast_qual, laps_led FROM results"
                                        " WHERE race_nmbr = ? AND car_nmbr = ?"),
                         {raceNmbr, carNmbr}, [&](const SqlRowView& row) {
                             *same = row.integer(0) == given[0] && row.integer(1) == given[1] &&
                                     row.integer(2) == given[2] && row.integer(3) == given[3];
                         });
}

// The file changes what a posting read, the results of a posted race or a race's place in the season: the
// postings unposted names are gone (unpostFrom, unpostForDateMove), each to be named once the file is in. The
// races the import knows keep no posting.
void notePostingsRemoved(const QList<int>& unposted, int changedRaceNmbr, PostingChange change, ImportRun& run) {
    for (int raceNmbr : unposted) {
        run.postingsRemoved.append({raceNmbr, changedRaceNmbr, change});
        // Only races already cached are marked. A race not read yet gets its posted flag fresh
        // from the database when it is first read.
        if (auto known = run.races.find(raceNmbr); known != run.races.end() && known->second)
            known->second->posted = false;
    }
}

// Its posting goes, and with it the postings of the later races that carried their totals from it, as
// the race window's save of its results takes them; else those would go on counting the places the
// file changed.
bool takePostingAway(int raceNmbr, ImportRun& run) {
    cRaces race;
    QList<int> unposted;
    // If loading or unposting fails, nothing is recorded in run.postingsRemoved.
    if (!race.load(raceNmbr) || !unpostFrom(race, &unposted))
        return false;
    notePostingsRemoved(unposted, raceNmbr, PostingChange::Results, run);
    return true;
}

} // namespace importing
