#include "exchange/Import.h"

#include "data/Feedback.h"
#include "data/IDatabase.h"
#include "data/Paths.h"
#include "data/Regional.h"
#include "data/StoredCars.h"
#include "data/TextFiles.h"
#include "data/cCar.h"
#include "data/cConnection.h"
#include "data/cTeamCar.h"
#include "exchange/FtpTransfer.h"
#include "platform/Clock.h"
#include "platform/TextLines.h"
#include "posting/Scoring.h"
#include "posting/cRaces.h"
#include "posting/cRacesCollection.h"
#include "posting/cResultsCollection.h"
#include "rules/CarRules.h"
#include "rules/KnownNames.h"
#include "rules/PickRules.h"
#include "rules/RaceRules.h"
#include "rules/ResultRules.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int CarRecord = 11;
constexpr int RaceRecord = 12;
constexpr int ResultRecord = 13;
constexpr int HoldingRecord = 14;

// The fields of each record type, in file order, by the names the messages use.
const QStringList& fieldNames(int recordType) {
    static const QStringList car = {"record type", "car number", "car type", "race type",  "car text",
                                    "car owner",   "car make",   "sponsor",  "driver name"};
    static const QStringList race = {"record type", "race number", "race name", "track name",
                                     "race date",   "race type",   "car type"};
    static const QStringList result = {"record type",       "race status",     "race number",
                                       "car number",        "finishing place", "qualified",
                                       "fastest qualifier", "laps led",        "adjustment"};
    static const QStringList holding = {"record type",      "team number", "car number",   "effective date",
                                        "termination date", "price",       "locked salary"};
    switch (recordType) {
    case CarRecord:
        return car;
    case RaceRecord:
        return race;
    case ResultRecord:
        return result;
    default:
        return holding;
    }
}

QString recordName(int recordType) {
    switch (recordType) {
    case CarRecord:
        return QStringLiteral("car/driver record");
    case RaceRecord:
        return QStringLiteral("race record");
    case ResultRecord:
        return QStringLiteral("result record");
    default:
        return QStringLiteral("team car record");
    }
}

// The fields of one line, pointing into the line: nothing is copied before it is needed. Room for
// every record's fields without an allocation.
using LineFields = QVarLengthArray<QStringView, 12>;

LineFields splitFields(const QString& line) {
    LineFields fields;
    for (const QStringView field : QStringView(line).tokenize(u';'))
        fields.append(field);
    if (fields.isEmpty()) // an empty line is one empty field
        fields.append(QStringView(line));
    return fields;
}

// Whole numbers are 16-bit, as the files have always been written.
std::optional<int> toInt16(QStringView field) {
    // Plain digits, as nearly every field holds, are read here; anything else as the platform reads it.
    if (!field.isEmpty() && field.size() <= 5) {
        int n = 0;
        bool digits = true;
        for (const QChar c : field) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            n = n * 10 + (c.unicode() - u'0');
        }
        if (digits && n <= 32767)
            return n;
    }
    bool ok = false;
    const int n = field.trimmed().toInt(&ok);
    if (!ok || n < -32768 || n > 32767)
        return std::nullopt;
    return n;
}

// Text fields carry a delimiter at each end. A one-character field has nothing between them.
QStringView toText(QStringView field) {
    return field.size() < 2 ? QStringView() : field.mid(1, field.size() - 2);
}

// A date field without the delimiters it may carry.
QStringView dateText(QStringView field) {
    QStringView t = field.trimmed();
    if (t.size() >= 2 && !t.front().isLetterOrNumber() && !t.back().isLetterOrNumber())
        t = t.mid(1, t.size() - 2).trimmed();
    return t;
}

// The date forms the files use (month first); invalid when none fits.
QDate toDate(QStringView field) {
    const QString t = dateText(field).toString();
    for (const char* format : {"M/d/yyyy", "yyyy-MM-dd", "M-d-yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid())
            return isStorableDate(d) ? d : QDate(); // "-2026" reads as a year before Christ
    }
    // Two-digit years: 30 to 99 are 1900s, 00 to 29 the 2000s.
    QDate d = QDate::fromString(t, QStringLiteral("M/d/yy"));
    if (d.isValid() && d.year() < 1930)
        d = d.addYears(100);
    return d;
}

// The fields of one line of a known record type, read one by one; the first that cannot be read
// leaves its reason in `problem`.
class RecordReader {
public:
    RecordReader(int type, const LineFields& fields) : m_type(type), m_fields(fields), m_names(fieldNames(type)) {}

    bool hasAllFields() {
        if (m_fields.size() == m_names.size())
            return true;
        problem = QStringLiteral("a %1 has %2 fields, this line has %3.")
                      .arg(recordName(m_type))
                      .arg(m_names.size())
                      .arg(m_fields.size());
        return false;
    }
    bool integer(int i, int* out) {
        const auto n = toInt16(m_fields.at(i));
        if (n) {
            *out = *n;
            return true;
        }
        problem = QStringLiteral("the %1 %2 is not a whole number from -32768 to 32767.").arg(m_names.at(i), shown(i));
        return false;
    }
    // A place or a count of laps: never below 0.
    bool nonNegative(int i, int* out) {
        if (!integer(i, out))
            return false;
        if (*out >= 0)
            return true;
        problem = QStringLiteral("the %1 %2 is not a whole number from 0 to 32767.").arg(m_names.at(i), shown(i));
        return false;
    }
    bool number(int i, double* out) {
        bool ok = false;
        *out = m_fields.at(i).trimmed().toDouble(&ok);
        if (ok && std::isfinite(*out))
            return true;
        problem = QStringLiteral("the %1 %2 is not a number.").arg(m_names.at(i), shown(i));
        return false;
    }
    // An amount a money box holds, as the windows show and total it: rounded to the four decimals a box
    // keeps, so that what is stored is the amount the windows show.
    bool money(int i, double* out) {
        if (!number(i, out))
            return false;
        if (moneyBoxHolds(*out)) {
            *out = Currency::fromDouble(*out).toDouble();
            return true;
        }
        const QString most = mostMoney().toString(4);
        problem = QStringLiteral("the %1 %2 is not an amount from -%3 to %3.").arg(m_names.at(i), shown(i), most);
        return false;
    }
    // An empty field is no date; with `optional` that is allowed.
    bool date(int i, QDate* out, bool optional) {
        *out = toDate(m_fields.at(i));
        if (out->isValid() || (optional && dateText(m_fields.at(i)).isEmpty()))
            return true;
        problem = dateText(m_fields.at(i)).isEmpty()
                      ? QStringLiteral("the %1 is missing.").arg(m_names.at(i))
                      : QStringLiteral("the %1 %2 is not a date.").arg(m_names.at(i), shown(i));
        return false;
    }
    QStringView text(int i) const { return toText(m_fields.at(i)); }
    // The field as the file has it, quoted, and cut short when long.
    QString shown(int i) const {
        QString f = m_fields.at(i).trimmed().toString();
        if (f.size() > 40)
            f = f.left(37) + QStringLiteral("...");
        return QLatin1Char('"') + f + QLatin1Char('"');
    }

    QString problem;

private:
    int m_type;
    const LineFields& m_fields;
    const QStringList& m_names;
};

// What became of one line.
enum class LineOutcome { Imported, Refused, StoreFailed };

// What the import knows of a stored race.
struct RaceFacts {
    int status = 0;
    int raceType = 0;
    int carType = 0; // Score By
    bool hasResults = false;
    bool posted = false; // it has team result rows
};

// Each record brings the row under its key to the file's values, or adds it when there is none.
// An existing row keeps the columns the update does not name: a car its group and salary, a result
// its adjustment, a holding its price and locked salary. A new car gets group 0 and salary 0; a
// race, new or not, the status 0; a holding is active.
const QString kInsertCarSql =
    QStringLiteral("INSERT INTO cars (race_type_nmbr, car_type_nmbr, car_txt, car_owner, driver_name, car_make,"
                   " sponsor, car_nmbr, group_nmbr, salary) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
const QString kUpdateCarSql =
    QStringLiteral("UPDATE cars SET race_type_nmbr = ?, car_type_nmbr = ?, car_txt = ?, car_owner = ?,"
                   " driver_name = ?, car_make = ?, sponsor = ? WHERE car_nmbr = ?");
const QString kInsertRaceSql =
    QStringLiteral("INSERT INTO races (race_name, track_name, race_dt, car_type_nmbr, race_type_nmbr,"
                   " race_status_nmbr, race_nmbr) VALUES (?, ?, ?, ?, ?, 0, ?)");
const QString kUpdateRaceSql =
    QStringLiteral("UPDATE races SET race_name = ?, track_name = ?, race_dt = ?, car_type_nmbr = ?,"
                   " race_type_nmbr = ?, race_status_nmbr = 0 WHERE race_nmbr = ?");
const QString kRaceStatusSql = QStringLiteral("UPDATE races SET race_status_nmbr = ? WHERE race_nmbr = ?");
const QString kInsertResultSql =
    QStringLiteral("INSERT INTO results (place, qualified, fast_qual, laps_led, race_nmbr, car_nmbr, adjustment)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?)");
const QString kUpdateResultSql = QStringLiteral(
    "UPDATE results SET place = ?, qualified = ?, fast_qual = ?, laps_led = ? WHERE race_nmbr = ? AND car_nmbr = ?");
const QString kInsertHoldingSql =
    QStringLiteral("INSERT INTO team_car (term_dt, team_nmbr, car_nmbr, efctv_dt, price, locked_salary, active)"
                   " VALUES (?, ?, ?, ?, ?, ?, 1)");
const QString kUpdateHoldingSql =
    QStringLiteral("UPDATE team_car SET term_dt = ?, active = 1 WHERE team_nmbr = ? AND car_nmbr = ? AND efctv_dt = ?");

// The statements each record runs, prepared once for the whole file; the values of each line are
// bound to them in turn.
struct ImportStatements {
    explicit ImportStatements(SqlDatabase& db)
        : insertCar(db, kInsertCarSql), updateCar(db, kUpdateCarSql), insertRace(db, kInsertRaceSql),
          updateRace(db, kUpdateRaceSql), raceStatus(db, kRaceStatusSql), insertResult(db, kInsertResultSql),
          updateResult(db, kUpdateResultSql), insertHolding(db, kInsertHoldingSql),
          updateHolding(db, kUpdateHoldingSql) {}
    // The SQL of the first statement that could not be prepared, or nothing.
    QString unprepared() const {
        for (const SqlStatement* s : {&insertCar, &updateCar, &insertRace, &updateRace, &raceStatus, &insertResult,
                                      &updateResult, &insertHolding, &updateHolding})
            if (!s->isValid())
                return s->sql();
        return QString();
    }

    SqlStatement insertCar, updateCar, insertRace, updateRace, raceStatus, insertResult, updateResult, insertHolding,
        updateHolding;
};

// One of the lists the windows take the names of numbers from. A number it does not have is one
// that no window can show or choose.
struct NumberList {
    const char* table;
    const char* column;
    const char* name; // of a number, in the refusal
    std::optional<QSet<int>> numbers;
};

// What the import knows of a stored car/driver or team: its race type, its car type (an entry's kind,
// a team's Score By) and an entry's group.
struct Party {
    int raceType = 0;
    int carType = 0;
    int group = -1;
};

struct ImportRun {
    QString problem;             // why a line was refused
    bool replaceResults = false; // the line is the first of a results file
    // The races and teams the file has named so far (nothing for one that does not exist), and the
    // cars/drivers as the car rules judge them, so that the lines do not read them again and again.
    // Only this import writes them while it runs (teams it never writes).
    QHash<int, std::optional<RaceFacts>> races;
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
    // The races whose postings the file's results took away, in file order: each with the race whose results
    // changed (itself, or an earlier race it carried its totals from).
    struct RemovedPosting {
        int raceNmbr = 0;
        int changedRaceNmbr = 0;
    };
    QList<RemovedPosting> postingsRemoved;
    SqlDatabase* db = nullptr;
    std::optional<ImportStatements> sql;

    // Whether the data file holds a posting as the import begins. An import takes postings away but
    // never adds one: without one, no race is posted before a pick starts.
    bool anyPosting = true;

    // Prepares the statements for the file and reads what it keeps of the data file; false, after the
    // store's box, when either fails.
    bool prepare() {
        db = gConnection->getConnection();
        sql.emplace(*db);
        if (const QString unprepared = sql->unprepared(); !unprepared.isEmpty()) {
            showStatementError(db->lastError(), unprepared);
            return false;
        }
        IDatabase postings;
        return postings.forEachRow(QStringLiteral("SELECT EXISTS (SELECT 1 FROM team_results)"), {},
                                   [&](const SqlRowView& row) { anyPosting = row.integer(0) != 0; });
    }

    // Runs one of the statements; a failure shows the store's box, as every statement does.
    bool exec(SqlStatement& statement) {
        if (statement.exec())
            return true;
        showStatementError(db->lastError(), statement.sql());
        return false;
    }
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

void noNewRowValues(SqlStatement&) {}

void bindDate(SqlStatement& statement, int index, const QDate& date) {
    if (date.isValid())
        statement.bind(index, date.toString(Qt::ISODate));
    else
        statement.bindNull(index);
}

// Whether the list has the number, read once a file; a number it lacks refuses the line.
bool listed(NumberList& list, int nmbr, ImportRun& run, LineOutcome* failed) {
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
    if (list.numbers->contains(nmbr))
        return true;
    run.problem = QStringLiteral("%1 %2 does not exist.").arg(QLatin1String(list.name)).arg(nmbr);
    *failed = LineOutcome::Refused;
    return false;
}

// The stored race, read once; nothing for a race that does not exist, and false after a failing query.
bool findRace(int raceNmbr, ImportRun& run, std::optional<RaceFacts>* out) {
    auto known = run.races.constFind(raceNmbr);
    if (known == run.races.constEnd()) {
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
        known = run.races.insert(raceNmbr, facts);
    }
    *out = *known;
    return true;
}

bool findCar(int carNmbr, ImportRun& run, std::optional<Party>* out) {
    const std::optional<StoredCars::Entry> car = run.cars.entry(carNmbr);
    if (run.cars.failed())
        return false;
    *out = car ? std::optional<Party>(Party{car->raceTypeNmbr, car->carTypeNmbr, car->groupNmbr}) : std::nullopt;
    return true;
}

// A stored team's race type and kind, read once; nothing for a team that does not exist, and false
// after a failing query.
bool findTeam(int teamNmbr, ImportRun& run, std::optional<Party>* out) {
    auto found = run.teams.constFind(teamNmbr);
    if (found == run.teams.constEnd()) {
        IDatabase db;
        if (!db.OpenResultSet(QStringLiteral("SELECT race_type_nmbr, car_type_nmbr FROM teams WHERE team_nmbr = ?"),
                              {teamNmbr}))
            return false;
        std::optional<Party> team;
        if (!db.isEOF())
            team = Party{db.fields.toInt(QStringLiteral("race_type_nmbr")),
                         db.fields.toInt(QStringLiteral("car_type_nmbr"))};
        found = run.teams.insert(teamNmbr, team);
    }
    *out = *found;
    return true;
}

// The file changes the results of a posted race: its posting goes, and with it the postings of the later
// races that carried their totals from it, as the race window's save of its results takes them; else those
// would go on counting the places the file changed.
bool takePostingAway(int raceNmbr, ImportRun& run) {
    cRacesCollection later;
    loadRacesCarryingFrom(raceNmbr, later);
    cResultsCollection results;
    if (!results.deletePosting(raceNmbr))
        return false;
    run.postingsRemoved.append({raceNmbr, raceNmbr});
    for (const cRaces& next : later) {
        std::optional<RaceFacts> facts;
        if (!findRace(next.raceNmbr(), run, &facts))
            return false;
        if (!facts || !facts->posted)
            continue;
        if (!results.deletePosting(next.raceNmbr()))
            return false;
        facts->posted = false;
        run.races.insert(next.raceNmbr(), facts);
        run.postingsRemoved.append({next.raceNmbr(), raceNmbr});
    }
    return true;
}

// A line the rules of the editors refuse, with their refusal; one without a reason is refused after
// the box of a read that failed, as a store that failed is.
LineOutcome refusedBy(const QString& refusal, ImportRun& run) {
    if (refusal.isEmpty())
        return LineOutcome::StoreFailed;
    run.problem = refusal;
    return LineOutcome::Refused;
}

LineOutcome importCar(RecordReader& r, ImportRun& run) {
    int carNmbr = 0, carType = 0, raceType = 0;
    if (!r.integer(1, &carNmbr) || !r.integer(2, &carType) || !r.integer(3, &raceType))
        return LineOutcome::Refused;
    LineOutcome refused = LineOutcome::Refused;
    if (!listed(run.carTypes, carType, run, &refused) || !listed(run.raceTypes, raceType, run, &refused))
        return refused;
    // The label without blanks around it, as the car windows store it.
    const CarEntry car{carNmbr, carType, raceType, r.text(4).trimmed().toString(), r.text(8).toString(), {}};
    const std::optional<StoredCars::Entry> stored = run.cars.entry(carNmbr);
    if (run.cars.failed())
        return LineOutcome::StoreFailed;
    // As the car editor and the Cars/Drivers panel judge it, against what the lines above stored.
    if (const CarRefusal refusal = carStoreRefusal(car, run.cars); refusal.refused())
        return refusedBy(refusal.text, run);
    const auto values = [&](SqlStatement& s) {
        s.bind(1, raceType);
        s.bind(2, carType);
        s.bind(3, car.carTxt);
        s.bind(4, r.text(5));
        s.bind(5, car.driverName);
        s.bind(6, r.text(6));
        s.bind(7, r.text(7));
        s.bind(8, carNmbr);
    };
    if (!writeRow(run, stored ? Stored::Yes : Stored::No, run.sql->updateCar, run.sql->insertCar, values,
                  noNewRowValues))
        return LineOutcome::StoreFailed;
    run.cars.noteStored(carNmbr, raceType, carType, car.carTxt, car.driverName);
    return LineOutcome::Imported;
}

LineOutcome importRace(RecordReader& r, ImportRun& run) {
    int raceNmbr = 0, raceType = 0, carType = 0;
    QDate date;
    // Races are ordered by date everywhere (carried totals, standings): a race needs one.
    if (!r.integer(1, &raceNmbr) || !r.date(4, &date, false) || !r.integer(5, &raceType) || !r.integer(6, &carType))
        return LineOutcome::Refused;
    LineOutcome refused = LineOutcome::Refused;
    if (!listed(run.raceTypes, raceType, run, &refused))
        return refused;
    // The race window offers cars and drivers only: the bonus entry has no results to score by.
    if (carType != cCar::CarType && carType != cCar::DriverType) {
        run.problem = QStringLiteral("a race's Score By is 1 (cars) or 2 (drivers), this line has %1.").arg(carType);
        return LineOutcome::Refused;
    }
    std::optional<RaceFacts> stored;
    if (!findRace(raceNmbr, run, &stored))
        return LineOutcome::StoreFailed;
    // As the race window judges it, against what the lines above stored.
    const RaceEntry race{raceNmbr, r.text(2).toString(), r.text(3).toString(), raceType, carType, date};
    RaceRefusal refusal = raceRefusal(
        race, stored ? std::optional(StoredRace{stored->raceType, stored->carType, stored->hasResults}) : std::nullopt);
    if (!refusal.refused())
        refusal = raceDateRefusal(race, stored.has_value());
    if (refusal.refused())
        return refusedBy(refusal.text, run);
    const auto values = [&](SqlStatement& s) {
        s.bind(1, race.raceName);
        s.bind(2, race.trackName);
        bindDate(s, 3, date);
        s.bind(4, carType);
        s.bind(5, raceType);
        s.bind(6, raceNmbr);
    };
    if (!writeRow(run, stored ? Stored::Yes : Stored::No, run.sql->updateRace, run.sql->insertRace, values,
                  noNewRowValues))
        return LineOutcome::StoreFailed;
    run.races.insert(raceNmbr, RaceFacts{0, raceType, carType, stored && stored->hasResults, stored && stored->posted});
    return LineOutcome::Imported;
}

// A result record's fields.
struct ResultLine {
    int raceStatus = 0;
    int raceNmbr = 0;
    int carNmbr = 0;
    int place = 0;
    int qualified = 0;
    int fastQual = 0;
    int lapsLed = 0;
    int adjustment = 0;
};

// In file order; a finishing place, qualifying position or count of laps led is never below 0.
bool readResult(RecordReader& r, ResultLine* out) {
    return r.integer(1, &out->raceStatus) && r.integer(2, &out->raceNmbr) && r.integer(3, &out->carNmbr) &&
           r.nonNegative(4, &out->place) && r.nonNegative(5, &out->qualified) && r.integer(6, &out->fastQual) &&
           r.nonNegative(7, &out->lapsLed) && r.integer(8, &out->adjustment);
}

// Whether the result may be stored (Imported), as the results grid would store it: of a race status the
// data file has, for a race that exists, of an entry the grid offers for it, against what the lines above
// stored. The race as the import knows it goes into `race`.
LineOutcome judgeResult(const ResultLine& result, ImportRun& run, std::optional<RaceFacts>* race) {
    LineOutcome refused = LineOutcome::Refused;
    if (!listed(run.raceStatuses, result.raceStatus, run, &refused))
        return refused;
    if (!findRace(result.raceNmbr, run, race))
        return LineOutcome::StoreFailed;
    // A result belongs to a race; without one it could never be posted or shown.
    if (!*race) {
        run.problem = QStringLiteral("race %1 does not exist.").arg(result.raceNmbr);
        return LineOutcome::Refused;
    }
    const QString refusal = resultRefusal({result.raceNmbr, result.carNmbr, result.fastQual}, (*race)->raceType,
                                          (*race)->carType, run.cars);
    if (run.cars.failed() || !refusal.isEmpty())
        return refusedBy(refusal, run);
    return LineOutcome::Imported;
}

// What goes before the result is stored; false after a failing statement.
bool clearForResult(int raceNmbr, RaceFacts& race, ImportRun& run) {
    // A result on any line changes a posted race's result: the posting made from the old one goes, as the
    // race window's save of its results takes it away.
    if (race.posted) {
        if (!takePostingAway(raceNmbr, run))
            return false;
        race.posted = false;
        run.races.insert(raceNmbr, race);
    }
    // A results file brings the whole result of its first race: the old one goes.
    if (run.replaceResults) {
        if (!cResultsCollection().deleteResults(raceNmbr))
            return false;
        race.hasResults = false;
    }
    return true;
}

// Stores the result, with the race status the line gives its race; false after a failing statement.
bool storeResult(const ResultLine& result, RaceFacts& race, ImportRun& run) {
    if (race.status != result.raceStatus) {
        run.sql->raceStatus.bind(1, result.raceStatus);
        run.sql->raceStatus.bind(2, result.raceNmbr);
        if (!run.exec(run.sql->raceStatus))
            return false;
        race.status = result.raceStatus;
    }
    if (result.raceNmbr != run.runRace) {
        run.runRace = result.raceNmbr;
        run.runFresh = !race.hasResults;
        run.runCars.clear();
    }
    // A results file, or a race line followed by its results, writes new rows without looking for
    // old ones first.
    const Stored stored = run.runFresh && !run.runCars.contains(result.carNmbr) ? Stored::No : Stored::Unknown;
    const auto values = [&](SqlStatement& s) {
        s.bind(1, result.place);
        s.bind(2, result.qualified);
        s.bind(3, result.fastQual);
        s.bind(4, result.lapsLed);
        s.bind(5, result.raceNmbr);
        s.bind(6, result.carNmbr);
    };
    if (!writeRow(run, stored, run.sql->updateResult, run.sql->insertResult, values,
                  [&](SqlStatement& s) { s.bind(7, result.adjustment); }))
        return false;
    if (run.runFresh)
        run.runCars.insert(result.carNmbr);
    return true;
}

LineOutcome importResult(RecordReader& r, ImportRun& run) {
    ResultLine result;
    if (!readResult(r, &result))
        return LineOutcome::Refused;
    std::optional<RaceFacts> race;
    if (const LineOutcome judged = judgeResult(result, run, &race); judged != LineOutcome::Imported)
        return judged;
    if (!clearForResult(result.raceNmbr, *race, run))
        return LineOutcome::StoreFailed;
    const RaceFacts known = *race;
    if (!storeResult(result, *race, run))
        return LineOutcome::StoreFailed;
    race->hasResults = true;
    if (race->status != known.status || !known.hasResults)
        run.races.insert(result.raceNmbr, race);
    run.resultRaces.insert(result.raceNmbr);
    return LineOutcome::Imported;
}

// Why the pick editors do not offer the entry to the team, for a line of a team and entry that exist.
QString pickEntryProblem(PickEntryFit fit, int teamNmbr, const Party& team, int carNmbr, const Party& entry) {
    switch (fit) {
    case PickEntryFit::Offered:
        break;
    case PickEntryFit::OtherRaceType:
        return otherRaceTypeText(carNmbr, entry.raceType, teamAsKnown(teamNmbr), team.raceType);
    case PickEntryFit::BonusEntry:
        return QStringLiteral(
                   "%1 is the Top Bonus entry of its race type, which posting gives a team: no pick holds it.")
            .arg(carAsKnown(carNmbr));
    case PickEntryFit::OtherKind:
        return QStringLiteral("%1 cannot be picked by %2, which scores by %3.")
            .arg(carAsKnown(carNmbr), teamAsKnown(teamNmbr),
                 team.carType == cCar::CarType      ? QStringLiteral("cars")
                 : team.carType == cCar::DriverType ? QStringLiteral("drivers")
                                                    : QStringLiteral("neither cars nor drivers"));
    }
    return QString();
}

// A team car record's fields.
struct PickLine {
    int teamNmbr = 0;
    int carNmbr = 0;
    QDate efctvDt;
    QDate termDt; // invalid: the pick is open
    double price = 0;
    double lockedSalary = 0;
};

// In file order. The effective date is part of the holding's key. A termination date that cannot be read
// must not end up as "still held".
bool readPick(RecordReader& r, PickLine* out) {
    return r.integer(1, &out->teamNmbr) && r.integer(2, &out->carNmbr) && r.date(3, &out->efctvDt, false) &&
           r.date(4, &out->termDt, true) && r.money(5, &out->price) && r.money(6, &out->lockedSalary);
}

// Whether the pick's team and entry exist and the pick editors offer the entry to the team (Imported);
// the two go into `team` and `entry`. A pick stored for a team number nobody has yet would come to the
// next team the user adds.
LineOutcome judgePickEntry(const PickLine& pick, ImportRun& run, Party* team, Party* entry) {
    std::optional<Party> storedTeam, storedEntry;
    if (!findTeam(pick.teamNmbr, run, &storedTeam) || !findCar(pick.carNmbr, run, &storedEntry))
        return LineOutcome::StoreFailed;
    if (!storedTeam) {
        run.problem = QStringLiteral("team %1 does not exist.").arg(pick.teamNmbr);
        return LineOutcome::Refused;
    }
    if (!storedEntry) {
        run.problem = QStringLiteral("car/driver %1 does not exist.").arg(pick.carNmbr);
        return LineOutcome::Refused;
    }
    *team = *storedTeam;
    *entry = *storedEntry;
    const PickEntryFit fit = pickEntryFit(team->raceType, team->carType, entry->raceType, entry->carType);
    if (fit == PickEntryFit::Offered)
        return LineOutcome::Imported;
    run.problem = pickEntryProblem(fit, pick.teamNmbr, *team, pick.carNmbr, *entry);
    return LineOutcome::Refused;
}

// The holding under the pick's key, if the data file has it: the line then changes that pick, which
// keeps its price and locked salary. False after a failing query.
bool findStoredPick(const PickLine& pick, std::optional<cTeamCar>* out) {
    IDatabase db;
    if (!db.OpenResultSet(QStringLiteral("SELECT term_dt, locked_salary FROM team_car WHERE team_nmbr = ? AND"
                                         " car_nmbr = ? AND efctv_dt = ?"),
                          {pick.teamNmbr, pick.carNmbr, pick.efctvDt}))
        return false;
    if (!db.isEOF()) {
        out->emplace();
        (*out)->setTermDt(db.fields.toDate(QStringLiteral("term_dt")));
        (*out)->setLockedSalary(db.fields.toDouble(QStringLiteral("locked_salary")));
    }
    return true;
}

// The pick editor's refusal of the pick, or "", judged on the data file as the earlier lines left it:
// its dates, one holding of the car a day, and for an open pick the caps of the team's leagues and the
// group's limit. A stored pick keeps its effective date however many races were posted since.
QString pickRefusal(const PickLine& pick, const Party& team, const Party& entry, const std::optional<cTeamCar>& stored,
                    const ImportRun& run) {
    const QDate ownEfctvDt = stored ? pick.efctvDt : QDate();
    QString refusal;
    // Asked only where something is posted: bench/import (60,000 picks into a data file without postings)
    // spent about a tenth of its time more on the question than without it.
    if (!stored && run.anyPosting)
        refusal = efctvDtRefusal(team.raceType, pick.efctvDt);
    if (refusal.isEmpty() && pick.termDt.isValid())
        refusal = termDtRefusal(pick.teamNmbr, pick.carNmbr, pick.termDt, pick.efctvDt, ownEfctvDt);
    if (refusal.isEmpty())
        refusal = holdingOverlapRefusal(pick.teamNmbr, pick.carNmbr, pick.efctvDt, pick.termDt, ownEfctvDt);
    if (!refusal.isEmpty() || pick.termDt.isValid())
        return refusal;
    const double salary = stored ? stored->LockedSalary() : pick.lockedSalary;
    const QDate day = today();
    // What the stored pick counts in the team's salary and its group now is not counted twice.
    const Currency own =
        stored && pickCountsInSalary(*stored, day) ? Currency::fromDouble(stored->LockedSalary()) : Currency();
    const int added = stored && !stored->termDt().isValid() ? 0 : 1;
    return openPickRefusal(
        pick.teamNmbr, entry.group, Currency::fromDouble(salary), [&] { return teamSalary(pick.teamNmbr, day) - own; },
        added);
}

// Stores the pick; false after a failing statement.
bool storePick(const PickLine& pick, Stored stored, ImportRun& run) {
    // A holding without a termination date is still held: NULL, not an empty date.
    const auto values = [&](SqlStatement& s) {
        bindDate(s, 1, pick.termDt);
        s.bind(2, pick.teamNmbr);
        s.bind(3, pick.carNmbr);
        bindDate(s, 4, pick.efctvDt);
    };
    const auto newRow = [&](SqlStatement& s) {
        s.bind(5, pick.price);
        s.bind(6, pick.lockedSalary);
    };
    return writeRow(run, stored, run.sql->updateHolding, run.sql->insertHolding, values, newRow);
}

LineOutcome importHolding(RecordReader& r, ImportRun& run) {
    PickLine pick;
    if (!readPick(r, &pick))
        return LineOutcome::Refused;
    Party team, entry;
    if (const LineOutcome judged = judgePickEntry(pick, run, &team, &entry); judged != LineOutcome::Imported)
        return judged;
    std::optional<cTeamCar> stored;
    if (!findStoredPick(pick, &stored))
        return LineOutcome::StoreFailed;
    if (QString refusal = pickRefusal(pick, team, entry, stored, run); !refusal.isEmpty()) {
        // The editors' messages run over two lines; the box gives the line's reason on one.
        run.problem = refusal.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return LineOutcome::Refused;
    }
    return storePick(pick, stored ? Stored::Yes : Stored::No, run) ? LineOutcome::Imported : LineOutcome::StoreFailed;
}

bool importSeriesFile(const char* name) {
    return downloadAndImport(QLatin1String(name));
}

// The progress bar over the bytes of the file read so far, taken away however the import ends.
class ImportProgress {
public:
    explicit ImportProgress(qint64 fileSize) : m_size(std::max<qint64>(fileSize, 1)) {}
    ~ImportProgress() { ui().showProgress(-1); }
    void show(qint64 bytesRead) {
        const int percent = int(bytesRead * 100 / m_size);
        if (percent != m_shown) {
            ui().showProgress(percent);
            m_shown = percent;
        }
    }

private:
    qint64 m_size;
    int m_shown = -1;
};

// No record comes near this; a longer line is not read, so that a file without line ends is never
// held whole.
constexpr qsizetype kMaxLineBytes = 10000;

// Two entries on one place of a race (other than place 0, which any number may share): the race
// window could never save that race's results again.
struct PlaceClash {
    int race = 0;
    int place = 0;
    int cars[2] = {};
};

// The clashes in the races the file brought results for; false after a failing query.
bool findPlaceClashes(const QSet<int>& races, QList<PlaceClash>* out) {
    SqlDatabase* db = gConnection->getConnection();
    const QString sql = QStringLiteral("SELECT place, car_nmbr FROM results WHERE race_nmbr = ? AND place <> 0");
    // (place, car) of one race, read in place rather than as rows of values: a large file brings
    // results for thousands of races.
    std::vector<std::pair<qint64, qint64>> places;
    for (const int race : races) {
        places.clear();
        if (!db->forEachRow(sql, {race},
                            [&](const SqlRowView& row) { places.emplace_back(row.integer(0), row.integer(1)); })) {
            showStatementError(db->lastError(), sql);
            return false;
        }
        std::sort(places.begin(), places.end());
        for (size_t i = 1; i < places.size(); ++i)
            if (places[i].first == places[i - 1].first)
                out->append(PlaceClash{race, int(places[i].first), {int(places[i - 1].second), int(places[i].second)}});
    }
    return true;
}

QString placeClashProblem(const PlaceClash& clash, int carOfLine) {
    const int other = clash.cars[0] == carOfLine ? clash.cars[1] : clash.cars[0];
    return QStringLiteral("%1 would share place %2 of %3 with %4.")
        .arg(carAsKnown(carOfLine), QString::number(clash.place), raceAsKnown(clash.race), carAsKnown(other));
}

// The line that made a clash: the later of the two results the file wrote, or the one it wrote
// when the other was stored before. Of several clashes, the one the file made first. 0 when the
// file wrote none of them (they were stored so before).
qint64 lineOfClash(QFile* file, const QList<PlaceClash>& clashes, QString* problem) {
    // (race, car) -> the clashes it is part of
    QHash<quint32, QList<int>> involved;
    const auto key = [](int race, int car) { return (quint32(quint16(race)) << 16) | quint16(car); };
    for (int i = 0; i < clashes.size(); ++i)
        for (const int car : clashes.at(i).cars)
            involved[key(clashes.at(i).race, car)].append(i);
    if (!file->seek(0))
        return 0;
    TextLineReader reader(file, kMaxLineBytes);
    QList<qint64> lastLine(clashes.size(), 0);
    QList<int> lastCar(clashes.size(), 0);
    QString line;
    while (reader.next(&line)) {
        const LineFields fields = splitFields(line);
        if (fields.size() != fieldNames(ResultRecord).size() || toInt16(fields.at(0)) != ResultRecord)
            continue;
        const auto race = toInt16(fields.at(2)), car = toInt16(fields.at(3));
        if (!race || !car)
            continue;
        for (const int i : involved.value(key(*race, *car))) {
            lastLine[i] = reader.lineNumber();
            lastCar[i] = *car;
        }
    }
    qint64 first = 0;
    for (int i = 0; i < clashes.size(); ++i) {
        if (lastLine.at(i) != 0 && (first == 0 || lastLine.at(i) < first)) {
            first = lastLine.at(i);
            *problem = placeClashProblem(clashes.at(i), lastCar.at(i));
        }
    }
    return first;
}

// Nothing of the file is kept, and one box names the line and why.
ImportOutcome refuseLine(Transaction& tx, qint64 lineNumber, const QString& problem) {
    tx.rollback();
    exchangeMessage(QStringLiteral("Line %1 cannot be imported: %2\r\nNothing was imported from this file.")
                        .arg(lineNumber)
                        .arg(problem));
    return ImportOutcome::Refused;
}

// The line of the first place two entries share in a race the file brought results for, with why in
// `problem`: the places are judged once the whole file is in, since a file may move a car to a place
// another car leaves further down. 0 when there is none; false after a failing query.
bool findPlaceClashLine(QFile* file, const QSet<int>& resultRaces, qint64* lineNumber, QString* problem) {
    *lineNumber = 0;
    QList<PlaceClash> clashes;
    if (!findPlaceClashes(resultRaces, &clashes))
        return false;
    if (!clashes.isEmpty())
        *lineNumber = lineOfClash(file, clashes, problem);
    return true;
}

LineOutcome importRecord(int type, RecordReader& record, ImportRun& run) {
    if (!record.hasAllFields())
        return LineOutcome::Refused;
    switch (type) {
    case CarRecord:
        return importCar(record, run);
    case RaceRecord:
        return importRace(record, run);
    case ResultRecord:
        return importResult(record, run);
    default:
        return importHolding(record, run);
    }
}

// One box for each race that lost its posting, once the file is in.
void tellPostingsRemoved(const ImportRun& run) {
    for (const ImportRun::RemovedPosting& removed : run.postingsRemoved) {
        cRaces unposted, changed;
        if (!unposted.load(removed.raceNmbr))
            continue;
        if (removed.changedRaceNmbr == removed.raceNmbr)
            tellPostingRemoved(unposted.raceName());
        else if (changed.load(removed.changedRaceNmbr))
            tellPostingRemoved(unposted.raceName(), changed.raceName());
    }
}

// Reads and stores the lines of the file one after the other, each judged after the lines above it;
// Imported once the last line is read, and whether any line was a record in `recordSeen`.
ImportOutcome importEachLine(TextLineReader& reader, ImportProgress& progress, ImportRun& run, Transaction& tx,
                             bool* recordSeen) {
    bool unknownTypeShown = false;
    QString line;
    while (reader.next(&line)) {
        progress.show(reader.bytesRead());
        // No text field can hold it, and the statements would end their text there.
        if (line.contains(QChar(0)))
            return refuseLine(tx, reader.lineNumber(), QStringLiteral("the line holds a NUL character."));
        const LineFields fields = splitFields(line);
        const auto type = toInt16(fields.at(0));
        if (!type || *type < CarRecord || *type > HoldingRecord) {
            // Blank lines and lines without a field separator carry no record.
            if (fields.size() >= 2 && !unknownTypeShown) {
                exchangeMessage(
                    QStringLiteral("Invalid file format.\r\nDo you have the most current version of Quorvanti?"));
                unknownTypeShown = true;
            }
            continue;
        }
        *recordSeen = true;
        RecordReader record(*type, fields);
        run.problem.clear();
        // Only the first line decides whether the file replaces a race's results.
        run.replaceResults = reader.lineNumber() == 1 && *type == ResultRecord;
        const LineOutcome outcome = importRecord(*type, record, run);
        if (outcome == LineOutcome::StoreFailed) // the store has shown its box
            return ImportOutcome::Failed;
        if (outcome == LineOutcome::Refused)
            return refuseLine(tx, reader.lineNumber(), run.problem.isEmpty() ? record.problem : run.problem);
    }
    return ImportOutcome::Imported;
}

} // namespace

bool importFile(const QString& path) {
    return importFileOutcome(path) == ImportOutcome::Imported;
}

namespace {

ImportOutcome importLines(const QString& path) {
    constexpr ImportOutcome failed = ImportOutcome::Failed;
    // A file that is not there has nothing to import: that is no success.
    const OpenedTextFile input(path);
    if (!input.isOpen())
        return failed;
    TextLineReader reader(input.file(), kMaxLineBytes);
    ImportProgress progress(input.file()->size());

    // All or nothing: every line is written inside one transaction, which is committed only when
    // the last line has been read and stored.
    Transaction tx;
    if (!tx.begun())
        return failed;
    ImportRun run;
    if (!run.prepare())
        return failed;
    bool recordSeen = false;
    if (const ImportOutcome read = importEachLine(reader, progress, run, tx, &recordSeen);
        read != ImportOutcome::Imported)
        return read;
    if (reader.lineTooLong())
        return refuseLine(tx, reader.lineNumber(),
                          QStringLiteral("the line is longer than %1 bytes.").arg(kMaxLineBytes));
    if (reader.failed()) {
        tx.rollback();
        reportReadFailure(input.number());
        return failed;
    }
    // Any file opens, a letter or a picture saved under the extension too: importing nothing from
    // it is no import.
    if (!recordSeen) {
        tx.rollback();
        exchangeMessage(QStringLiteral("This file holds no series records: no line is a car/driver, race, result"
                                       " or team car record.\r\nNothing was imported from this file."));
        return ImportOutcome::Refused;
    }
    qint64 clashLine = 0;
    QString clash;
    if (!findPlaceClashLine(input.file(), run.resultRaces, &clashLine, &clash))
        return failed;
    if (clashLine > 0)
        return refuseLine(tx, clashLine, clash);
    if (!tx.commit())
        return failed;
    tellPostingsRemoved(run);
    return ImportOutcome::Imported;
}

} // namespace

ImportOutcome importFileOutcome(const QString& path) {
    // A data file that cannot be written is said once, in words, whichever statement met it (the COMMIT, as often
    // as not); the statements after it show no box of their own.
    const WriteFailureScope writes(gConnection ? gConnection->getConnection() : nullptr);
    const ImportOutcome outcome = importLines(path);
    if (outcome != ImportOutcome::Failed || writes.failure() == SqlDatabase::WriteFailure::None)
        return outcome;
    showWriteFailure(QStringLiteral("import ") + QDir::toNativeSeparators(path),
                     QStringLiteral("nothing was imported"));
    return ImportOutcome::Refused;
}

bool downloadAndImport(const QString& fileName) {
    if (!downloadFile(fileName))
        return false;
    return importFile(QDir(importsDir()).filePath(fileName));
}

bool importWcCars() {
    return importSeriesFile("wccars.qvi");
}
bool importWcDrivers() {
    return importSeriesFile("wcdrivers.qvi");
}
bool importF1Cars() {
    return importSeriesFile("f1cars.qvi");
}
bool importF1Drivers() {
    return importSeriesFile("f1drivers.qvi");
}

QString raceScheduleFileName(int raceTypeNmbr, int carTypeNmbr) {
    const bool drivers = carTypeNmbr == cCar::DriverType;
    if (carTypeNmbr != cCar::CarType && !drivers)
        return QString();
    if (raceTypeNmbr == 1)
        return drivers ? QStringLiteral("wcdriverraces.qvi") : QStringLiteral("wccarraces.qvi");
    if (raceTypeNmbr == 6)
        return drivers ? QStringLiteral("f1driverraces.qvi") : QStringLiteral("f1carraces.qvi");
    return QString();
}

QString resultsFileName(int carTypeNmbr, const QDate& raceDate) {
    return (carTypeNmbr == cCar::DriverType ? QStringLiteral("wcd") : QStringLiteral("wcc")) +
           raceDate.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".qvi");
}

bool importRaceResults(int carTypeNmbr, const QDate& raceDate) {
    const bool listOk = carTypeNmbr == cCar::DriverType ? importWcDrivers() : importWcCars();
    if (!listOk || !raceDate.isValid())
        return false;
    return downloadAndImport(resultsFileName(carTypeNmbr, raceDate));
}
