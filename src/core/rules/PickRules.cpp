/*
 * Judges team picks: what counts toward a team's salary, which entries are offered, and whether a
 * pick's dates, the leagues' salary caps and a group's limit allow it. Dates are compared as
 * "yyyy/MM/dd" strings, where an invalid date becomes an empty string that sorts before every real
 * date. The cap and group checks load the team's leagues at each call, and openPickRefusal runs
 * both in the pick editor's order, asking for the team salary only when it needs it. termDtRefusal
 * and holdingOverlapRefusal read the team's rows of the car, passing over the row named by
 * ownStoredEfctvDt.
 */
#include "rules/PickRules.h"

#include "data/cCar.h"
#include "data/cCarCollection.h"
#include "data/cGroup.h"
#include "data/cLeague.h"
#include "data/cTeam.h"
#include "data/cTeamCar.h"
#include "posting/cRacesCollection.h"
#include "posting/cTeamResultsCollection.h"

#include <optional>

namespace {
// Dates are compared in this form throughout the holdings rules.
QString sortableDate(const QDate& d) {
    // An invalid date gives "", so sortableDate(invalid) > sortableDate(today) is always false.
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

bool capRefuses(const cLeague& league, Currency teamSalary, Currency adding) {
    // availableSalary gives 0 for a league without a cap, so without the cap test every positive
    // amount would be refused. With a cap of 1000 and 800 spent, adding 200 passes and adding 201
    // is refused.
    return adding > availableSalary(league, teamSalary) && league.salaryCap() > Currency();
}

QString capRefusal() {
    return QStringLiteral("Adding this Car/Driver will exceed at least one Leagues salary Cap.");
}

// The group's limit for a team known to play in a league.
QString groupRefusal(int teamNmbr, int groupNmbr, int added) {
    cGroup group;
    group.load(groupNmbr);
    // A negative maxNmbr sets no limit here.
    if (group.maxNmbr() < 0)
        return QString();
    cTeamCarCollection inGroup;
    // added counts picks that are not in the data file yet: with a limit of 2 and a count of 2
    // from loadGroup, added 1 refuses and added 0 passes.
    if (inGroup.loadGroup(teamNmbr, groupNmbr) + added <= group.maxNmbr())
        return QString();
    return QStringLiteral("Adding this Car/Driver will exceed the number of Cars/Drivers for Group ") +
           group.groupName() + QLatin1Char('.');
}
} // namespace

bool pickCountsInSalary(const cTeamCar& pick, const QDate& today) {
    // A termination date equal to today gives equal strings, so that pick no longer counts.
    return !pick.termDt().isValid() || sortableDate(pick.termDt()) > sortableDate(today);
}

Currency teamSalary(int teamNmbr, const QDate& today) {
    cTeamCarCollection picks;
    picks.loadNoBonus(teamNmbr);
    return teamSalary(picks, today);
}

Currency teamSalary(const cTeamCarCollection& picks, const QDate& today) {
    Currency total;
    for (const cTeamCar& pick : picks)
        if (pickCountsInSalary(pick, today))
            total += Currency::fromDouble(pick.LockedSalary());
    return total;
}

Currency availableSalary(const cLeague& league, Currency teamSalary) {
    // With no cap (zero) the result is 0, not an unlimited amount, and capRefuses relies on its
    // own cap test for that case. A cap of 1000 with 1200 spent gives -200.
    return league.salaryCap() == Currency() ? Currency() : league.salaryCap() - teamSalary;
}

QString carDisplay(const cCar& car) {
    return car.carTypeNmbr() == cCar::DriverType ? car.driverName() : car.carTxt();
}

PickEntryFit pickEntryFit(int teamRaceTypeNmbr, int teamCarTypeNmbr, int carRaceTypeNmbr, int carTypeNmbr) {
    // The race type is tested first, so a bonus entry of another race type reports OtherRaceType.
    if (carRaceTypeNmbr != teamRaceTypeNmbr)
        return PickEntryFit::OtherRaceType;
    if (carTypeNmbr == cCar::BonusType)
        return PickEntryFit::BonusEntry;
    if (carTypeNmbr != teamCarTypeNmbr)
        return PickEntryFit::OtherKind;
    return PickEntryFit::Offered;
}

int loadPickChoices(cCarCollection& cars, const cTeam& team) {
    cars.load(team.raceTypeNmbr(), team.carTypeNmbr());
    // Walks from the last position down to 1, so removing an entry never shifts a position that is
    // still to be visited.
    for (int position = cars.Count(); position >= 1; --position) {
        const cCar& car = *cars.Item(position);
        // The loaded list is filtered again through pickEntryFit, so it holds exactly what the
        // editors offer, with bonus entries dropped.
        if (pickEntryFit(team.raceTypeNmbr(), team.carTypeNmbr(), car.raceTypeNmbr(), car.carTypeNmbr()) !=
            PickEntryFit::Offered)
            cars.Remove(position);
    }
    return cars.Count();
}

QString efctvDtRefusal(int raceTypeNmbr, const QDate& efctvDt) {
    cRacesCollection races;
    races.loadMostCurrentRaceWithPostedResults(raceTypeNmbr);
    // Any posted race dated on or after efctvDt refuses, so a date equal to that race's date is
    // refused too.
    for (const cRaces& race : races)
        if (sortableDate(race.raceDate()) >= sortableDate(efctvDt))
            return QStringLiteral("Results have been posted for races after this date.") + QLatin1Char('\n') +
                   QStringLiteral("This Car/Driver must be made effective after ") + shortDate(race.raceDate()) +
                   QLatin1Char('.');
    return QString();
}

QString termDtRefusal(int teamNmbr, int carNmbr, const QDate& termDt, const QDate& efctvDt,
                      const QDate& ownStoredEfctvDt) {
    // The races from the next pick of the car on were scored under that pick.
    QDate nextPick;
    // A next pick is looked for only when there is an effective date. The first row, in
    // loadTeamCar's order, that starts later and is not this pick's stored row ends the search.
    if (efctvDt.isValid()) {
        cTeamCarCollection held;
        held.loadTeamCar(teamNmbr, carNmbr);
        for (const cTeamCar& row : held) {
            if (row.efctvDt() > efctvDt && row.efctvDt() != ownStoredEfctvDt) {
                nextPick = row.efctvDt();
                break;
            }
        }
    }
    cTeamResultsCollection results;
    // The scored-race test comes before the order test, so a date that fails both gets the
    // scored-race message.
    if (results.resultsForCarExistsAfterDate(teamNmbr, carNmbr, termDt, nextPick))
        return QStringLiteral("Car has been scored for this Team beyond this date.") + QLatin1Char('\n') +
               QStringLiteral("Termination date must be set beyond latest scored race.");
    // Equal dates refuse, so a holding must last at least one day. An invalid efctvDt becomes "",
    // which no valid termDt sorts at or before.
    if (sortableDate(termDt) <= sortableDate(efctvDt))
        return QStringLiteral("Termination Date must be greater then Effective Date");
    return QString();
}

bool holdingsOverlap(const QDate& efctvA, const QDate& termA, const QDate& efctvB, const QDate& termB) {
    const auto endsAfter = [](const QDate& term, const QDate& day) {
        return !term.isValid() || sortableDate(term) > sortableDate(day);
    };
    // A holding is in force from its effective date up to the day before its termination, so if A
    // ends on the day B starts, endsAfter(termA, efctvB) is false and the two do not overlap.
    return endsAfter(termA, efctvB) && endsAfter(termB, efctvA);
}

QString holdingOverlapRefusal(int teamNmbr, int carNmbr, const QDate& efctvDt, const QDate& termDt,
                              const QDate& ownStoredEfctvDt) {
    cTeamCarCollection held;
    held.loadTeamCar(teamNmbr, carNmbr);
    for (const cTeamCar& row : held) {
        // The row is skipped only when a stored effective date is given, so a new pick is judged
        // against every row.
        if (ownStoredEfctvDt.isValid() && row.efctvDt() == ownStoredEfctvDt)
            continue;
        if (holdingsOverlap(efctvDt, termDt, row.efctvDt(), row.termDt()))
            return QStringLiteral("This Car/Driver is already held by this Team for these dates.");
    }
    return QString();
}

bool exceedsSalaryCap(int teamNmbr, Currency teamSalary, Currency adding) {
    cLeagueCollection leagues;
    leagues.loadForTeam(teamNmbr);
    // A single league that refuses is enough.
    for (const cLeague& league : leagues)
        if (capRefuses(league, teamSalary, adding))
            return true;
    return false;
}

QString groupLimitRefusal(int teamNmbr, int groupNmbr, int added) {
    cLeagueCollection leagues;
    // A team in no league has no group limit, so the group is not even read.
    return leagues.loadForTeam(teamNmbr) < 1 ? QString() : groupRefusal(teamNmbr, groupNmbr, added);
}

QString openPickRefusal(int teamNmbr, int groupNmbr, Currency salary, const std::function<Currency()>& teamSalary,
                        int added) {
    cLeagueCollection leagues;
    leagues.loadForTeam(teamNmbr);
    std::optional<Currency> spent;
    bool groupJudged = false;
    for (const cLeague& league : leagues) {
        // The salary is fetched once, at the first league with a cap; a team whose leagues have no
        // cap never calls teamSalary.
        if (league.salaryCap() > Currency() && !spent)
            spent = teamSalary();
        // spent may come from an earlier capped league, but capRefuses still passes a later league
        // that has no cap.
        if (spent && capRefuses(league, *spent, salary))
            return capRefusal();
        // The pick editor judges the group after each league's cap; its answer is the same each time.
        if (!groupJudged) {
            // The group is judged once, after the first league's cap, and later leagues test only
            // their caps. With no league the loop never runs, so nothing is refused.
            groupJudged = true;
            if (const QString group = groupRefusal(teamNmbr, groupNmbr, added); !group.isEmpty())
                return group;
        }
    }
    return QString();
}
