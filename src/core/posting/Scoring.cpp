#include "posting/Scoring.h"

#include "data/Feedback.h"
#include "data/IDatabase.h"
#include "data/Paths.h"
#include "data/cConnection.h"
#include "data/cLeague.h"
#include "posting/PostingError.h"
#include "posting/PostingMemory.h"
#include "posting/RacePostingEngine.h"
#include "posting/SqlScript.h"
#include "posting/cRaces.h"
#include "posting/cRacesCollection.h"
#include "posting/cResultsCollection.h"
#include "posting/cTeamResults.h"
#include "posting/cTeamResultsSummary.h"

#include <exception>

namespace {

// The connection, when the work about to begin is a transaction of its own: then the rows it writes
// are all that its commit writes.
cConnection* ownTransaction() {
    SqlDatabase* db = gConnection ? gConnection->getConnection() : nullptr;
    return db && !db->inTransaction() ? gConnection.get() : nullptr;
}

// Inside the caller's transaction: the postings of the race and of the later races. memory, when given,
// forgets what it knew of the races whose rows went; unposted gets the races that had a posting.
bool removePostings(int raceNmbr, const QList<int>& later, PostingMemory* memory, QList<int>* unposted) {
    cResultsCollection results;
    const auto remove = [&](int nmbr) {
        if (!results.deleteTeamResultsSummary(nmbr) || !results.deleteTeamResults(nmbr))
            return false;
        if (unposted && results.rowsDeleted() > 0)
            unposted->append(nmbr);
        if (memory)
            memory->forgetRace(nmbr);
        return true;
    };
    if (!remove(raceNmbr))
        return false;
    for (int next : later)
        if (!remove(next))
            return false;
    return true;
}

QList<int> raceNumbers(const cRacesCollection& races) {
    QList<int> numbers;
    for (const cRaces& race : races)
        numbers << race.raceNmbr();
    return numbers;
}

bool removePostings(const cRaces& race, const cRacesCollection& later, PostingMemory& memory) {
    return removePostings(race.raceNmbr(), raceNumbers(later), &memory, nullptr);
}

} // namespace

bool deleteRacePosting(const cRaces& race) {
    return deleteRacePostings(race, cRacesCollection());
}

bool deleteRacePostings(const cRaces& race, const cRacesCollection& later) {
    cConnection* own = ownTransaction();
    PostingMemory memory = own ? PostingMemory::take(*own) : PostingMemory();
    Transaction tx;
    if (!tx.begun() || !removePostings(race, later, memory) || !tx.commit())
        return false;
    if (own)
        PostingMemory::put(*own, std::move(memory));
    return true;
}

namespace {

// True when a statement ended the posting's transaction and with it took back the whole posting.
bool postingEnded() {
    return gConnection && gConnection->getWorkSpace().ended();
}

// later: the races whose postings go in the same transaction.
bool post(const cRaces& race, const cRacesCollection& later, bool allLeaguesAtOnce, const SqlScript& script,
          const WriteFailureScope& writes) {
    // A posting that is a transaction of its own keeps what it leaves for the next up to date.
    cConnection* own = ownTransaction();
    PostingMemory memory = own ? PostingMemory::take(*own) : PostingMemory();
    Transaction tx;
    if (!tx.begun())
        return false;
    // Once a write has failed, whatever followed it went on without rows that were never written: the
    // posting is given up whole rather than committed as the league-by-league steps left it.
    const auto written = [&] { return writes.failure() == SqlDatabase::WriteFailure::None; };
    if (!removePostings(race, later, memory))
        return false;
    cLeagueCollection leagues;
    leagues.load(race.raceTypeNmbr());
    if (allLeaguesAtOnce) {
        bool stopped = false;
        if (postRaceAllLeagues(race, leagues, script, &stopped, own ? &memory : nullptr)) {
            if (!written() || !tx.commit())
                return false;
            if (own)
                PostingMemory::put(*own, std::move(memory));
            return true;
        }
        if (stopped || !written())
            return false; // its box is shown, or is the caller's to show, and the race is as it was
    }
    if (postingEnded()) {
        // A write of the engine's ended the transaction; it shows nothing, so the chain posts the race
        // afresh and shows what stops it.
        tx.rollback();
        return post(race, later, false, script, writes);
    }
    try {
        for (const cLeague& league : leagues) {
            postRaceForLeague(league, race, script);
            // The statement that ended the transaction has shown its box, and the race is as it was
            // before: the next league must not be posted on top of the old posting.
            if (postingEnded() || !written())
                return false;
        }
    } catch (const PostingStopped&) {
        return false;
    }
    return tx.commit();
}

bool post(const cRaces& race, const cRacesCollection& later, bool allLeaguesAtOnce, bool* hadPostingOut = nullptr) {
    setStatus(QStringLiteral("Posting Results ") + race.raceName());
    // Asked before anything is touched: a posting given up keeps it, and its box says so.
    const bool hadPosting = racePosted(race.raceNmbr());
    if (hadPostingOut)
        *hadPostingOut = hadPosting;
    // Read once for the race, before anything is touched: one that cannot be read fails the posting.
    SqlScript script;
    if (!script.read(QStringLiteral("scoring.qv"), race.raceName(), hadPosting))
        return false;
    // A full disk fails every statement after the first that could not write: one box says so, not a
    // box for each of them and for the COMMIT.
    const WriteFailureScope writes(gConnection ? gConnection->getConnection() : nullptr);
    if (post(race, later, allLeaguesAtOnce, script, writes))
        return true;
    if (writes.failure() != SqlDatabase::WriteFailure::None)
        showWriteFailure(QStringLiteral("post ") + race.raceName(), postingGivenUpText(hadPosting));
    return false;
}

} // namespace

bool postRace(const cRaces& race) {
    return post(race, cRacesCollection(), true);
}

bool postRaceUnpostingLater(const cRaces& race, const cRacesCollection& later, bool* hadPosting) {
    return post(race, later, true, hadPosting);
}

bool postRaceLeagueByLeague(const cRaces& race) {
    return post(race, cRacesCollection(), false);
}

bool postRaceForLeague(const cLeague& league, const cRaces& race, const SqlScript& script) {
    Transaction savepoint;
    if (!savepoint.begun())
        return false;
    if (league.scoringOptionNmbr() == 1 || league.scoringOptionNmbr() == 2) {
        if (scoreLeagueRace(league, race, script))
            return savepoint.commit();
        return false;
    }
    showQuorvantiBox(QStringLiteral("Invalid Scoring Method"));
    return false;
}

bool laterRacesDependOn(const cRaces& race) {
    cLeagueCollection leagues;
    return leagues.load(race.raceTypeNmbr(), race.carTypeNmbr()) > 0;
}

bool racePosted(int raceNmbr) {
    IDatabase db;
    return db.OpenResultSet(QStringLiteral("SELECT 1 FROM team_results WHERE race_nmbr = ? LIMIT 1"), {raceNmbr}) &&
           !db.isEOF();
}

bool unpostFrom(const cRaces& race, QList<int>* unposted) {
    cRacesCollection later;
    loadRacesCarryingFrom(race.raceNmbr(), later);
    return removePostings(race.raceNmbr(), raceNumbers(later), nullptr, unposted);
}

bool unpostForDateMove(int raceNmbr, const QDate& newDate, QList<int>* unposted) {
    // A race the postings count from: one with results, or with a posting.
    static const QString counts =
        QStringLiteral("(EXISTS (SELECT 1 FROM results x WHERE x.race_nmbr = %1.race_nmbr)"
                       " OR EXISTS (SELECT 1 FROM team_results t WHERE t.race_nmbr = %1.race_nmbr))");
    // The races of its type after the earlier of its two places, in season order (by date, then number: both
    // places have its number), each with whether it lies before the later place too, so that the move passes
    // it, and whether it counts.
    static const QString sql =
        QStringLiteral("SELECT p.race_nmbr, p.race_dt < max(m.race_dt, ?2) OR (p.race_dt = max(m.race_dt, ?2)"
                       " AND p.race_nmbr < m.race_nmbr), %1, %2 FROM races m, races p WHERE m.race_nmbr = ?1"
                       " AND p.race_type_nmbr = m.race_type_nmbr AND p.race_nmbr <> m.race_nmbr"
                       " AND (p.race_dt > min(m.race_dt, ?2) OR (p.race_dt = min(m.race_dt, ?2)"
                       " AND p.race_nmbr > m.race_nmbr)) ORDER BY p.race_dt, p.race_nmbr")
            .arg(counts.arg(QStringLiteral("p")), counts.arg(QStringLiteral("m")));
    IDatabase db;
    QList<int> later;
    bool passes = false;
    if (!db.forEachRow(sql, {raceNmbr, newDate.toString(Qt::ISODate)}, [&](const SqlRowView& row) {
            later << int(row.integer(0));
            passes = passes || (row.integer(1) != 0 && row.integer(2) != 0 && row.integer(3) != 0);
        }))
        return false;
    return !passes || removePostings(raceNmbr, later, nullptr, unposted);
}

void tellPostingRemoved(const QString& raceName, const QString& changedRaceName, PostingChange change) {
    const QString what = change == PostingChange::Date ? QStringLiteral("date") : QStringLiteral("results");
    const QString because =
        changedRaceName.isEmpty()
            ? QStringLiteral(" was removed because its ") + what + QStringLiteral(" changed.")
            : QStringLiteral(" was removed because the ") + what +
                  (change == PostingChange::Date ? QStringLiteral(" of ") : QStringLiteral(" for ")) + changedRaceName +
                  QStringLiteral(" changed.");
    ui().messageBox(QStringLiteral("The posting for ") + raceName + because +
                        QStringLiteral("\r\nThe Race must be posted again."),
                    QString::fromLatin1(kProductName), MsgIcon::None, MsgButtons::Ok);
}

void tellPostingRemoved(int raceNmbr, int changedRaceNmbr, PostingChange change) {
    cRaces unposted, changed;
    if (!unposted.load(raceNmbr))
        return;
    if (changedRaceNmbr == raceNmbr)
        tellPostingRemoved(unposted.raceName(), QString(), change);
    else if (changed.load(changedRaceNmbr))
        tellPostingRemoved(unposted.raceName(), changed.raceName(), change);
}

int loadRacesCarryingFrom(int raceNmbr, cRacesCollection& later) {
    cRaces race;
    if (!race.load(raceNmbr) || !laterRacesDependOn(race))
        return later.Count();
    return later.loadFutureRaces(raceNmbr);
}

namespace {

bool runScript(const cLeague& league, const cRaces& race, const SqlScript& script) {
    const int leagueNmbr = league.leagueNmbr();
    const int raceNmbr = race.raceNmbr();
    bool stopped = false;
    const bool ran = script.run(leagueNmbr, raceNmbr, &stopped);
    if (stopped)
        throw PostingStopped{};
    return ran;
}

// The chain from step 1, with the script at step 5, or (without a script) from step 6.
bool score(const cLeague& league, const cRaces& race, const SqlScript* script) {
    cTeamResults rows;
    cTeamResultsSummary summary;
    // After each step that ran the bar moves once, before its result is looked at.
    auto ran = [](bool ok) {
        stepProgress();
        return ok;
    };
    try {
        if (script) {
            if (!ran(rows.postForLeague(league, race))) // 1
                return false;
            if (!ran(rows.setFastQualBonus(league, race))) // 2
                return false;
            if (!ran(rows.setMostLapsLedBonus(league, race))) // 3
                return false;
            if (!ran(rows.setLapsLedBonus(league, race))) // 4
                return false;
            // The site script sees the bonuses and can still change what qualifying points and
            // points are worked out from.
            if (!ran(runScript(league, race, *script))) // 5
                return false;
        }
        if (!ran(rows.setQualPointsBonus(league, race))) // 6
            return false;
        if (!ran(rows.setPoints(league, race))) // 7
            return false;
        if (!ran(rows.setTopBonus(league, race))) // 8
            return false;
        if (!ran(rows.insertDNQDrivers(league, race))) // 9
            return false;
        if (league.scoringOptionNmbr() == 2 && !ran(rows.dropLowestFinishers(league, race))) // 10
            return false;
        if (!ran(rows.dropInactiveDrivers(league, race))) // 11
            return false;
        if (!ran(rows.setTotalPoints(league, race))) // 12
            return false;
        if (!ran(rows.insertDroppedDrivers(league, race))) // 13
            return false;
        if (!ran(summary.postForLeague(league, race))) // 14
            return false;
        return ran(summary.setPlace(league, race)); // 15
    } catch (const std::exception& e) {
        setMousePointer(PointerDefault);
        // The error's own description in a plain box under the program's title.
        ui().messageBox(QString::fromStdString(e.what()), QString::fromLatin1(kProductName), MsgIcon::None,
                        MsgButtons::Ok);
        return false;
    }
}

} // namespace

bool scoreLeagueRace(const cLeague& league, const cRaces& race, const SqlScript& script) {
    return score(league, race, &script);
}

bool finishLeagueRace(const cLeague& league, const cRaces& race) {
    return score(league, race, nullptr);
}
