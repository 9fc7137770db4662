/*
 * Answers the delete commands' dependency questions by reading the tables afresh at each call,
 * either through a collection's load and an exists test or through a direct query. The car/driver
 * change refusals share storedEntryChangeRefusal, which asks anyRow first about team holdings and
 * then about results, and stops at the first answer. A read that fails ends that check with a bare
 * refusal. The race type delete check tries leagues, races, teams and cars/drivers in that order
 * and names only the first user it finds. Every refusal joins its lines with CR LF.
 */
#include "rules/DeleteChecks.h"

#include "data/IDatabase.h"
#include "data/cCarCollection.h"
#include "data/cLeague.h"
#include "data/cLeagueTeams.h"
#include "data/cTeam.h"
#include "data/cTeamCar.h"
#include "posting/cRacesCollection.h"
#include "posting/cResultsCollection.h"
#include "posting/cTeamResultsSummaryCollection.h"

#include <optional>

namespace {
// The line break every refusal of this file puts between its sentences.
const QString kCrLf = QStringLiteral("\r\n");

// A user's race types and groups are numbered from 500 on.
constexpr int kFirstUserNumber = 500;

// user is the singular of the first sentence and users the plural of the second: ("League",
// "Leagues", "Race Type", "Oval") gives "At least one League is using this Race Type." then "You
// must remove Race Type Oval from all Leagues before Race Type can be deleted." name is joined
// with + rather than arg, so a name holding "%1" is shown as typed.
QString inUseRefusal(const QString& user, const QString& users, const QString& kind, const QString& name) {
    return QStringLiteral("At least one %1 is using this %2.").arg(user, kind) + kCrLf +
           QStringLiteral("You must remove %1 ").arg(kind) + name +
           QStringLiteral(" from all %1 before %2 can be deleted.").arg(users, kind);
}

// Whether the query finds a row; none when it could not be read (its box has been shown).
std::optional<bool> anyRow(const QString& sql, const QVariantList& params) {
    IDatabase db;
    bool found = false;
    // Any row sets found; a false return means the read failed, which the caller must tell apart
    // from finding no row.
    if (!db.forEachRow(sql, params, [&](const SqlRowView&) { found = true; }))
        return std::nullopt;
    return found;
}

// The refusal of changing `what` of a stored car/driver that a team of its race type holds or held, or
// that has results, or "". One that cannot be told is refused without a reason: the box of the read
// that failed has said why.
QString storedEntryChangeRefusal(int carNmbr, int raceTypeNmbr, const QString& what) {
    // Alone, this line is the refusal when a read fails, since that read's box has already said
    // why.
    const QString cannot = QStringLiteral("Can not change %1.").arg(what);
    // The join counts a holding only while the car's stored row has raceTypeNmbr; the team's own
    // race type is not read here.
    const std::optional<bool> held =
        anyRow(QStringLiteral("SELECT 1 FROM team_car JOIN cars ON cars.car_nmbr = team_car.car_nmbr"
                              " WHERE team_car.car_nmbr = ? AND cars.race_type_nmbr = ? LIMIT 1"),
               {carNmbr, raceTypeNmbr});
    if (!held)
        return cannot;
    if (*held)
        return cannot + kCrLf + QStringLiteral("This Car is a member of at least one Team for the current Race Type.");
    // Results are asked about only once no holding was found, so a car that is both held and raced
    // is refused with the team reason. They are searched by car number alone, under any race type.
    const std::optional<bool> raced =
        anyRow(QStringLiteral("SELECT 1 FROM results WHERE car_nmbr = ? LIMIT 1"), {carNmbr});
    if (!raced)
        return cannot;
    if (*raced)
        return cannot + kCrLf + QStringLiteral("This Car has Results for at least one Race.");
    return QString();
}

} // namespace

bool carHeldByAnyTeam(int carNmbr) {
    cTeamCarCollection holdings;
    // load reads the holdings of every team in every period before carExists tests the number.
    holdings.load();
    return holdings.carExists(carNmbr);
}

bool teamHasPostedSummaries(int teamNmbr) {
    cTeamResultsSummaryCollection summaries;
    // Only this team's summaries are read, so teamExists finds the team when it has at least one.
    summaries.loadTeam(teamNmbr);
    return summaries.teamExists(teamNmbr);
}

bool teamIsLeagueMember(int teamNmbr) {
    cLeagueTeamsCollection memberships;
    memberships.load();
    return memberships.teamExists(teamNmbr);
}

bool scoringMethodInUse(int scoringTypeNmbr) {
    cLeagueCollection leagues;
    leagues.load();
    return leagues.scoringTypeNmbrExists(scoringTypeNmbr);
}

QString raceTypeChangeRefusal(int carNmbr, int raceTypeNmbr) {
    return storedEntryChangeRefusal(carNmbr, raceTypeNmbr, QStringLiteral("Race Type"));
}

QString carTypeChangeRefusal(int carNmbr, int raceTypeNmbr) {
    return storedEntryChangeRefusal(carNmbr, raceTypeNmbr, QStringLiteral("Car Type"));
}

bool carHasResults(int carNmbr) {
    cResultsCollection results;
    results.load();
    return results.carExists(carNmbr);
}

QString carHeldRefusal(const QString& carTxt) {
    return QStringLiteral("Car is a member of at least one Team.") + kCrLf + QStringLiteral("You must remove Car ") +
           carTxt.trimmed() + QStringLiteral(" from all Teams before car can be deleted");
}

QString carResultsRefusal(const QString& carTxt) {
    return QStringLiteral("Results have been posted for at least one Race for this Car.") + kCrLf +
           QStringLiteral("You must clear results for all Races with this Car (") + carTxt.trimmed() +
           QStringLiteral(") before Car can be deleted");
}

QString shippedRaceTypeRefusal(int raceTypeNmbr, const QString& name) {
    // Shipped types are numbered below kFirstUserNumber: 499 is refused and 500 passes. The name
    // is appended after the text as given.
    return raceTypeNmbr < kFirstUserNumber ? QStringLiteral("Can't delete system generated Race Type ") + name
                                           : QString();
}

QString shippedGroupRefusal(int groupNmbr, const QString& name) {
    return groupNmbr < kFirstUserNumber ? QStringLiteral("Can't delete system generated Group ") + name : QString();
}

QString raceTypeInUseRefusal(int raceTypeNmbr, const QString& name) {
    const QString kind = QStringLiteral("Race Type");
    cLeagueCollection leagues;
    leagues.load();
    // The first user found decides the message, so a type used by a league and by cars is refused
    // for the league only.
    if (leagues.raceTypeNmbrExists(raceTypeNmbr))
        return inUseRefusal(QStringLiteral("League"), QStringLiteral("Leagues"), kind, name);
    cRacesCollection races;
    races.load();
    if (races.raceTypeNmbrExists(raceTypeNmbr))
        return inUseRefusal(QStringLiteral("Race"), QStringLiteral("Races"), kind, name);
    cTeamCollection teams;
    // load takes the race type and returns how many teams it read; any count above zero is a user.
    if (teams.load(raceTypeNmbr) > 0)
        return inUseRefusal(QStringLiteral("Team"), QStringLiteral("Teams"), kind, name);
    cCarCollection cars;
    if (cars.load(raceTypeNmbr) > 0)
        return inUseRefusal(QStringLiteral("Car/Driver"), QStringLiteral("Cars/Drivers"), kind, name);
    return QString();
}

QString groupInUseRefusal(int groupNmbr, const QString& name) {
    cCarCollection cars;
    // Every car/driver is loaded, whatever its race type, before groupNmbrExists tests the group.
    cars.load();
    return cars.groupNmbrExists(groupNmbr) ? inUseRefusal(QStringLiteral("Car/Driver"), QStringLiteral("Cars/Drivers"),
                                                          QStringLiteral("Group"), name)
                                           : QString();
}
