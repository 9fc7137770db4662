/*
 * Keeps, for one report request, what its pages read from the database, so that repeated reads of
 * the same key reuse the first result. A ReportRunScope calls begin and end. Between them,
 * current() hands out the single state held by the static in currentRequest; outside them it
 * throws. Each getter looks up its own member by code, league or (league, race), queries through
 * QueryRows or IDatabase only on a miss, stores the result and returns a reference to the stored
 * copy. The points getters build on pointsByRace: pointsOver sums it over chosen races, and
 * seasonPoints and standings go through pointsOver.
 */
#include "reports/generators/ReportRequestState.h"

#include "data/Regional.h"
#include "posting/RaceOrder.h"
#include "reports/framework/CommonReportCode.h"
#include "reports/generators/StoredValues.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The request in progress, held by a function-local static; it is null between requests.
std::unique_ptr<ReportRequestState>& currentRequest() {
    static std::unique_ptr<ReportRequestState> request;
    return request;
}

} // namespace

// The whole result is read here. A refused query throws ReportReadingFailed, so a QueryRows that
// exists has its rows.
QueryRows::QueryRows(const QString& sql, const QVariantList& params) {
    if (!m_db.OpenResultSet(sql, params))
        throw ReportReadingFailed{};
}

// Cells come from the rows stored at construction; row and column are positions in that result,
// with column numbers following the SELECT list.
QVariant QueryRows::value(qsizetype row, int column) const {
    const StoredRows& rows = m_db.storedRows();
    return rows.variant(rows.at(row, column));
}

// Throws std::logic_error when called outside begin and end, so the getters can only be reached
// while a ReportRunScope holds a request.
ReportRequestState& ReportRequestState::current() {
    if (!currentRequest())
        throw std::logic_error("no report request in progress");
    return *currentRequest();
}

bool ReportRequestState::inProgress() {
    return currentRequest() != nullptr;
}

// Replaces any state still held, which drops everything an earlier request had read.
void ReportRequestState::begin() {
    currentRequest().reset(new ReportRequestState);
}

// Destroys the state and all its caches; inProgress is false again afterwards.
void ReportRequestState::end() {
    currentRequest().reset();
}

// ---- the reports' set-up ----

int ReportRequestState::fileNumber(const QString& code) {
    // A Setup is created on the first use of a code (std::map operator[]), with all three parts
    // empty.
    Setup& s = setup(code);
    // Asked for once per code and request; later calls return the stored handle.
    if (!s.fileNumber)
        s.fileNumber = getReportFileHandle(code);
    return *s.fileNumber;
}

const QList<int>& ReportRequestState::columns(const QString& code) {
    Setup& s = setup(code);
    // Read once per code: the report's chosen column numbers, in column_order. If the query cannot
    // be opened, the empty list is stored and returned for this code for the rest of the request.
    if (!s.columns) {
        QList<int> chosen;
        IDatabase db;
        if (db.OpenResultSet(QStringLiteral("SELECT A.* FROM report_columns A, report B "
                                            " WHERE B.report_id = ? AND A.report_nmbr = B.report_nmbr"
                                            " ORDER BY column_order"),
                             {code}))
            for (; !db.isEOF(); db.MoveNext())
                chosen.append(db.fields.toInt(QStringLiteral("column_nmbr")));
        s.columns = chosen;
    }
    return *s.columns;
}

cReportAttributesCollection& ReportRequestState::attributes(const QString& code) {
    Setup& s = setup(code);
    if (!s.attributes) {
        // Created and loaded from the code once per request. Every caller gets a reference to the
        // same collection, so any change made through it lasts until end().
        s.attributes = std::make_unique<cReportAttributesCollection>();
        s.attributes->loadReportCd(code);
    }
    return *s.attributes;
}

// ---- what the league's pages show ----

const std::vector<TeamResult>& ReportRequestState::raceResults(int leagueNmbr, int raceNmbr) {
    // Cached per (league, race): a second call returns the same vector without querying.
    const auto known = m_raceResults.constFind({leagueNmbr, raceNmbr});
    if (known != m_raceResults.constEnd())
        return *known;
    // The league's index gives them by team, each team's in the order they were stored.
    const QueryRows rows(QStringLiteral("SELECT team_nmbr, car_nmbr, place, laps_led_bonus, most_laps_led_bonus,"
                                        " fast_qual_bonus, points, total_points, current_status, qual_points,"
                                        " adjustment FROM team_results WHERE league_nmbr = ? AND race_nmbr = ?"
                                        " ORDER BY team_nmbr, rowid"),
                         {leagueNmbr, raceNmbr});
    std::vector<TeamResult> results;
    results.reserve(size_t(rows.count()));
    for (qsizetype r = 0; r < rows.count(); ++r) {
        // Team and car must both be whole numbers; a row failing either is left out rather than
        // given a zero number.
        const std::optional<int> team = wholeNumber(rows.value(r, 0)), car = wholeNumber(rows.value(r, 1));
        if (!team || !car)
            continue;
        results.push_back({.teamNmbr = *team,
                           .carNmbr = *car,
                           .place = rows.value(r, 2),
                           .lapsLedBonus = rows.value(r, 3),
                           .mostLapsLedBonus = rows.value(r, 4),
                           .fastQualBonus = rows.value(r, 5),
                           .points = rows.value(r, 6),
                           .totalPoints = rows.value(r, 7),
                           .currentStatus = rows.value(r, 8),
                           .qualPoints = rows.value(r, 9),
                           .adjustment = rows.value(r, 10)});
    }
    // emplace moves the local vector in and returns an iterator to the stored one, whose reference
    // is returned.
    return *m_raceResults.emplace(QPair<int, int>(leagueNmbr, raceNmbr), std::move(results));
}

const QHash<int, CarOnFile>& ReportRequestState::carsOnFile() {
    // Read once per request, for every league alike.
    if (!m_cars) {
        const QueryRows rows(QStringLiteral("SELECT car_nmbr, car_txt, driver_name, sponsor, car_type_nmbr FROM cars"));
        QHash<int, CarOnFile> cars;
        // A row whose car number is no whole number is dropped. A repeated number keeps the last
        // row read, since insert replaces.
        for (qsizetype r = 0; r < rows.count(); ++r)
            if (const std::optional<int> car = wholeNumber(rows.value(r, 0)))
                cars.insert(*car, {rows.text(r, 1), rows.text(r, 2), rows.text(r, 3), rows.value(r, 4)});
        m_cars = std::move(cars);
    }
    return *m_cars;
}

const QHash<TeamAndCar, Holding>& ReportRequestState::latestHoldings(int leagueNmbr) {
    const auto known = m_holdings.constFind(leagueNmbr);
    if (known != m_holdings.constEnd())
        return *known;
    // By start within each team and car (the key's order): the last one read is the latest.
    const QueryRows rows(QStringLiteral("SELECT team_nmbr, car_nmbr, efctv_dt, term_dt FROM team_car"
                                        " WHERE team_nmbr IN (SELECT team_nmbr FROM team_results_summary"
                                        " WHERE league_nmbr = ?) ORDER BY team_nmbr, car_nmbr, efctv_dt"),
                         {leagueNmbr});
    QHash<TeamAndCar, Holding> held;
    for (qsizetype r = 0; r < rows.count(); ++r) {
        const std::optional<int> team = wholeNumber(rows.value(r, 0)), car = wholeNumber(rows.value(r, 1));
        // insert replaces an earlier holding of the same team and car. For example, two holdings
        // of team 3 and car 7 leave only the one read second.
        if (team && car)
            held.insert({*team, *car}, {rows.value(r, 2), rows.value(r, 3)});
    }
    return *m_holdings.emplace(leagueNmbr, std::move(held));
}

namespace {

// Each team's points in each race of the league's race type (?1 the league) that the races test passes,
// from the league's key: a team's line of a race is one row of it, so that grouped in the key's order
// the rows need no sorting.
QString pointsByRaceSql(const QString& racesTest, const QString& teamTest) {
    // racesTest is pasted inside the races subquery and teamTest after the league test, so each
    // must be empty or begin with its own " AND ". ?1 appears twice and binds the same league both
    // times.
    return QStringLiteral("SELECT S.race_nmbr, S.team_nmbr, sum(S.points) FROM team_results_summary S, teams"
                          " WHERE S.league_nmbr = ?1") +
           teamTest +
           QStringLiteral(" AND teams.team_nmbr = S.team_nmbr AND S.race_nmbr IN (SELECT races.race_nmbr"
                          " FROM races, leagues WHERE leagues.league_nmbr = ?1"
                          " AND races.race_type_nmbr = leagues.race_type_nmbr") +
           racesTest + QStringLiteral(") GROUP BY S.race_nmbr, S.team_nmbr");
}

} // namespace

const QHash<int, QHash<int, qint64>>& ReportRequestState::pointsByRace(int leagueNmbr) {
    const auto known = m_pointsByRace.constFind(leagueNmbr);
    if (known != m_pointsByRace.constEnd())
        return *known;
    // With both tests empty the query covers every race of the league's race type and every team.
    const QueryRows rows(pointsByRaceSql(QString(), QString()), {leagueNmbr});
    QHash<int, QHash<int, qint64>> byRace;
    for (qsizetype r = 0; r < rows.count(); ++r)
        byRace[rows.value(r, 0).toInt()].insert(rows.value(r, 1).toInt(), rows.value(r, 2).toLongLong());
    return *m_pointsByRace.emplace(leagueNmbr, std::move(byRace));
}

QHash<int, qint64> ReportRequestState::pointsOver(int leagueNmbr, const QString& racesTest) {
    // The league's points race by race, summed over the races counted: a request that writes a page for
    // each race reads the season's points once, not once a race.
    const QHash<int, QHash<int, qint64>>& byRace = pointsByRace(leagueNmbr);
    // Here racesTest is a bare condition after WHERE, unlike in pointsByRaceSql, and this query
    // runs on every call.
    const QueryRows counted(QStringLiteral("SELECT races.race_nmbr FROM races WHERE ") + racesTest);
    QHash<int, qint64> points;
    for (qsizetype r = 0; r < counted.count(); ++r) {
        // A counted race missing from byRace gives an empty hash and adds nothing. For example,
        // team 5 with 10 points in race 1 and 12 in race 2, both counted, ends at 22. A team with
        // no points in the counted races gets no entry.
        const QHash<int, qint64> race = byRace.value(counted.value(r, 0).toInt());
        for (auto team = race.constBegin(); team != race.constEnd(); ++team)
            points[team.key()] += team.value();
    }
    return points;
}

const QHash<int, qint64>& ReportRequestState::seasonPoints(int leagueNmbr, int raceNmbr) {
    const auto known = m_seasonPoints.constFind({leagueNmbr, raceNmbr});
    if (known != m_seasonPoints.constEnd())
        return *known;
    // Cached per (league, race). The race test is raceUpToCondition on the races table, with the
    // race number written into it.
    return *m_seasonPoints.emplace(QPair<int, int>(leagueNmbr, raceNmbr),
                                   pointsOver(leagueNmbr, raceUpToCondition(QStringLiteral("races"), raceNmbr)));
}

qint64 ReportRequestState::teamSeasonPoints(int leagueNmbr, int raceNmbr, int teamNmbr) {
    // Summed race by race, as the league's lines are.
    const QueryRows races(
        pointsByRaceSql(QStringLiteral(" AND ") + raceUpToCondition(QStringLiteral("races"), QStringLiteral("?2")),
                        QStringLiteral(" AND S.team_nmbr = ?3")),
        {leagueNmbr, raceNmbr, teamNmbr});
    // Nothing is cached, so each call queries. A team with no lines in the counted races gets 0.
    qint64 points = 0;
    for (qsizetype r = 0; r < races.count(); ++r)
        points += races.value(r, 2).toLongLong();
    return points;
}

std::vector<StandingsLine> ReportRequestState::standings(int leagueNmbr, int raceNmbr, bool highScore, bool previous) {
    // With previous, the races before this one are summed through pointsOver on each call and not
    // stored; the current standings use the cached seasonPoints.
    const QHash<int, qint64> points =
        previous ? pointsOver(leagueNmbr, raceBeforeCondition(QStringLiteral("races"), raceNmbr))
                 : seasonPoints(leagueNmbr, raceNmbr);
    auto names = m_teamNames.constFind(leagueNmbr);
    // Names and owners are read once per league, for the teams with a summary line in it.
    if (names == m_teamNames.constEnd()) {
        const QueryRows rows(QStringLiteral("SELECT team_nmbr, team_name, team_owner FROM teams WHERE team_nmbr IN"
                                            " (SELECT team_nmbr FROM team_results_summary WHERE league_nmbr = ?)"),
                             {leagueNmbr});
        QHash<int, std::pair<QString, QString>> byTeam;
        for (qsizetype r = 0; r < rows.count(); ++r)
            byTeam.insert(rows.value(r, 0).toInt(), {rows.text(r, 1), rows.text(r, 2)});
        names = m_teamNames.emplace(leagueNmbr, std::move(byTeam));
    }
    std::vector<StandingsLine> lines;
    for (auto it = points.constBegin(); it != points.constEnd(); ++it) {
        // A team with points but no name row gets an empty name and owner from value().
        const std::pair<QString, QString> team = names->value(it.key());
        lines.push_back({it.key(), team.first, team.second, it.value()});
    }
    // For example, points {2: 30, 1: 30, 4: 10} give teams 1, 2, 4 with highScore and 4, 1, 2
    // without it. The tie break on team number makes the order independent of the hash's order.
    std::sort(lines.begin(), lines.end(), [&](const StandingsLine& a, const StandingsLine& b) {
        if (a.points != b.points)
            return highScore ? a.points > b.points : a.points < b.points;
        return a.teamNmbr < b.teamNmbr;
    });
    return lines;
}

const QHash<TeamAndCar, BonusSums>& ReportRequestState::seasonBonuses(int leagueNmbr, int raceNmbr) {
    const auto known = m_seasonBonuses.constFind({leagueNmbr, raceNmbr});
    if (known != m_seasonBonuses.constEnd())
        return *known;
    // The league's rows of the season come from its index race by race and are summed as they come:
    // the engine's GROUP BY, which sorts the season by team and car, made the team detail page of a big
    // league three fifths slower, and keeping the rows to sum them after a fifth (bench/reports).
    struct Sums {
        // Running sums, one per bonus. Each StoredSum takes the stored values one at a time, and
        // total() yields the sum placed in BonusSums.
        StoredSum fastQual, lapsLed, mostLapsLed, qual;
    };
    QHash<TeamAndCar, Sums> sums;
    IDatabase season;
    const bool read = season.forEachRow(
        QStringLiteral("SELECT team_nmbr, car_nmbr, fast_qual_bonus, laps_led_bonus, most_laps_led_bonus,"
                       " qual_points FROM team_results WHERE league_nmbr = ?1 AND race_nmbr IN (SELECT r1.race_nmbr"
                       " FROM races r1, leagues G WHERE G.league_nmbr = ?1 AND r1.race_type_nmbr = G.race_type_nmbr"
                       " AND ") +
            raceUpToCondition(QStringLiteral("r1"), QStringLiteral("?2")) + QStringLiteral(")"),
        {leagueNmbr, raceNmbr}, [&](const SqlRowView& row) {
            // The six selected columns in SELECT order; values fills the array for the current
            // row.
            SqlValue v[6];
            row.values(v);
            const std::optional<int> team = wholeNumber(v[0]), car = wholeNumber(v[1]);
            // Rows without a whole team and car number are skipped, as in raceResults.
            if (!team || !car)
                return;
            Sums& s = sums[{*team, *car}];
            s.fastQual.add(v[2]);
            s.lapsLed.add(v[3]);
            s.mostLapsLed.add(v[4]);
            s.qual.add(v[5]);
        });
    // A failed read throws after the callback may already have summed some rows. Those partial
    // sums are dropped and nothing is cached.
    if (!read)
        throw ReportReadingFailed{};
    QHash<TeamAndCar, BonusSums> totals;
    for (auto it = sums.constBegin(); it != sums.constEnd(); ++it)
        totals.insert(it.key(), {it->fastQual.total(), it->lapsLed.total(), it->mostLapsLed.total(), it->qual.total()});
    return *m_seasonBonuses.emplace(QPair<int, int>(leagueNmbr, raceNmbr), std::move(totals));
}

// ---- texts ----

const QString& ReportRequestState::dateText(const QDate& date) {
    // Keyed by Julian day, so each calendar day is formatted by shortDate once per request.
    auto it = m_dateTexts.constFind(date.toJulianDay());
    if (it == m_dateTexts.constEnd())
        it = m_dateTexts.insert(date.toJulianDay(), shortDate(date));
    return *it;
}
