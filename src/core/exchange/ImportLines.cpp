#include "exchange/ImportLines.h"

#include "data/IDatabase.h"
#include "data/cCar.h"
#include "data/cTeamCar.h"
#include "platform/Clock.h"
#include "posting/cResultsCollection.h"
#include "rules/CarRules.h"
#include "rules/KnownNames.h"
#include "rules/PickRules.h"
#include "rules/RaceRules.h"
#include "rules/ResultRules.h"

namespace importing {

namespace {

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
    RaceFacts* stored = nullptr;
    if (!findRace(raceNmbr, run, &stored))
        return LineOutcome::StoreFailed;
    // As the race window judges it, against what the lines above stored.
    const RaceEntry race{raceNmbr, r.text(2).toString(), r.text(3).toString(), raceType, carType, date};
    RaceRefusal refusal = raceRefusal(
        race, stored ? std::optional(StoredRace{stored->raceType, stored->carType, stored->hasResults}) : std::nullopt);
    if (!refusal.refused())
        refusal = raceDateRefusal(race, stored != nullptr);
    if (refusal.refused())
        return refusedBy(refusal.text, run);
    // A stored race moved past another of its season takes away the postings the new order changes, as the race
    // window's save of its date does.
    if (stored && run.anyPosting) {
        QList<int> unposted;
        if (!unpostForDateMove(raceNmbr, date, &unposted))
            return LineOutcome::StoreFailed;
        notePostingsRemoved(unposted, raceNmbr, PostingChange::Date, run);
    }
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
    run.races[raceNmbr] = RaceFacts{0, raceType, carType, stored && stored->hasResults, stored && stored->posted};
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

// A finishing place, qualifying position, count of laps led or adjustment as the results grid would
// store it (resultNumberRefusal).
bool resultNumber(RecordReader& r, int i, ResultNumber which, int* out, ImportRun& run) {
    const std::optional<double> value = r.number(i);
    run.problem = resultNumberRefusal(which, value, r.field(i));
    if (!run.problem.isEmpty())
        return false;
    *out = int(*value);
    return true;
}

// In file order.
bool readResult(RecordReader& r, ResultLine* out, ImportRun& run) {
    return r.integer(1, &out->raceStatus) && r.integer(2, &out->raceNmbr) && r.integer(3, &out->carNmbr) &&
           resultNumber(r, 4, ResultNumber::Place, &out->place, run) &&
           resultNumber(r, 5, ResultNumber::Qualified, &out->qualified, run) && r.integer(6, &out->fastQual) &&
           resultNumber(r, 7, ResultNumber::LapsLed, &out->lapsLed, run) &&
           resultNumber(r, 8, ResultNumber::Adjustment, &out->adjustment, run);
}

// Whether the result may be stored (Imported), as the results grid would store it: of a race status the
// data file has, for a race that exists, of an entry the grid offers for it, against what the lines above
// stored. The race as the import knows it goes into `race`.
LineOutcome judgeResult(const ResultLine& result, ImportRun& run, RaceFacts** race) {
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

// Whether the line gives a posted race's result as the race had it; false after a failing query.
bool givenAsItWas(const ResultLine& result, ImportRun& run, bool* same) {
    const ResultValues given{result.place, result.qualified, result.fastQual, result.lapsLed, result.adjustment};
    if (!run.replacedPosted || run.replacedPosted->raceNmbr != result.raceNmbr)
        return storedAsGiven(result.raceNmbr, result.carNmbr, given, same);
    // The results file wrote the race's results afresh: its lines are held against the results it replaced.
    const auto before = run.replacedPosted->before.constFind(result.carNmbr);
    *same = before != run.replacedPosted->before.constEnd() && *before == given;
    if (*same)
        run.replacedPosted->givenAsBefore.insert(result.carNmbr);
    return true;
}

// What goes before the result is stored; false after a failing statement.
bool clearForResult(const ResultLine& result, RaceFacts& race, ImportRun& run) {
    // A results file brings the whole result of its first race: the old one goes. A posted race's stays
    // to be held against the file's, and its posting with it for now.
    if (run.replaceResults) {
        if (race.posted) {
            run.replacedPosted.emplace();
            run.replacedPosted->raceNmbr = result.raceNmbr;
            if (!readRaceResults(result.raceNmbr, &run.replacedPosted->before) ||
                !IDatabase().execute(QStringLiteral("DELETE FROM results WHERE race_nmbr = ?"), {result.raceNmbr}))
                return false;
        } else if (!cResultsCollection().deleteResults(result.raceNmbr)) {
            return false;
        }
        race.hasResults = false;
    }
    // A result that changes a posted race's results takes the posting made from the old ones away, as the
    // race window's save of its results does; one given as it was keeps it.
    if (race.posted) {
        bool same = false;
        if (!givenAsItWas(result, run, &same))
            return false;
        if (!same && !takePostingAway(result.raceNmbr, run))
            return false;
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
    race.hasResults = true;
    return true;
}

LineOutcome importResult(RecordReader& r, ImportRun& run) {
    ResultLine result;
    if (!readResult(r, &result, run))
        return LineOutcome::Refused;
    RaceFacts* race = nullptr;
    if (const LineOutcome judged = judgeResult(result, run, &race); judged != LineOutcome::Imported)
        return judged;
    if (!clearForResult(result, *race, run) || !storeResult(result, *race, run))
        return LineOutcome::StoreFailed;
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

} // namespace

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

bool finishReplacedResults(ImportRun& run) {
    if (!run.replacedPosted)
        return true;
    const ReplacedPostedRace& replaced = *run.replacedPosted;
    RaceFacts* race = nullptr;
    if (!findRace(replaced.raceNmbr, run, &race))
        return false;
    if (!race || !race->posted || replaced.givenAsBefore.size() == replaced.before.size())
        return true;
    return takePostingAway(replaced.raceNmbr, run);
}

} // namespace importing
