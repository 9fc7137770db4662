/*
 * Stores one race result row and answers season counts for a car. CommitChanges chooses between
 * insertRow and updateRow by car number; those two and deleteRow each build a complete statement
 * with the values written in as decimal text and run it on the object's own database handle. The
 * counts (wins, top5s, top10s and poles) all go through countResults, which keeps only results of
 * races whose race type is the league's and then appends a caller's filter. placeClashes works
 * only on plain (place, car) pairs and touches no database.
 */
#include "posting/cResults.h"

namespace {
// Decimal text of a value, used to write numbers straight into the statements.
QString num(int v) {
    return QString::number(v);
}
} // namespace

// A car number below 1 (0 by default) goes to insertRow; any positive car number goes to
// updateRow, which matches the row by car and race.
bool cResults::CommitChanges() {
    return m_carNmbr < 1 ? insertRow() : updateRow();
}

bool cResults::updateRow() {
    const QString sql = QStringLiteral("UPDATE results ") + QStringLiteral(" set place = ") + num(m_place) +
                        QStringLiteral(" ,qualified = ") + num(m_qualified) + QStringLiteral(" ,fast_qual = ") +
                        num(m_fastQual) + QStringLiteral(" ,laps_led = ") + num(m_lapsLead) +
                        QStringLiteral(" WHERE car_nmbr = ") + num(m_carNmbr) + QStringLiteral(" AND race_nmbr = ") +
                        num(m_raceNmbr);
    return m_db.execute(sql);
}

// The column list and the value list are in the same order, and unlike updateRow this writes the
// adjustment too.
bool cResults::insertRow() {
    const QString sql = QStringLiteral("INSERT INTO results ") + QStringLiteral(" (car_nmbr,") +
                        QStringLiteral(" race_nmbr,") + QStringLiteral(" place,") + QStringLiteral(" qualified,") +
                        QStringLiteral(" fast_qual,") + QStringLiteral(" laps_led,") + QStringLiteral(" adjustment)") +
                        QStringLiteral(" VALUES ") + QLatin1Char('(') + num(m_carNmbr) + QLatin1Char(',') +
                        num(m_raceNmbr) + QLatin1Char(',') + num(m_place) + QLatin1Char(',') + num(m_qualified) +
                        QLatin1Char(',') + num(m_fastQual) + QLatin1Char(',') + num(m_lapsLead) + QLatin1Char(',') +
                        num(m_adjustment) + QLatin1Char(')');
    return m_db.execute(sql);
}

bool cResults::deleteRow() {
    const QString sql = QStringLiteral("DELETE FROM results ") + QStringLiteral(" WHERE race_nmbr = ") +
                        num(m_raceNmbr) + QStringLiteral(" AND car_nmbr = ") + num(m_carNmbr);
    return m_db.execute(sql);
}

// Copies field by field because the copy constructor is deleted; the new object gets its own
// default-constructed database handle, not this one's.
std::unique_ptr<cResults> cResults::copy() const {
    auto c = std::make_unique<cResults>();
    c->m_adjustment = m_adjustment;
    c->m_lapsLead = m_lapsLead;
    c->m_fastQual = m_fastQual;
    c->m_place = m_place;
    c->m_qualified = m_qualified;
    c->m_carNmbr = m_carNmbr;
    c->m_raceNmbr = m_raceNmbr;
    return c;
}

int cResults::currentRaceNmbr(int raceTypeNmbr) {
    // Two races of the type on the latest date: the one with the higher number is the later one.
    const QString sql = QStringLiteral("SELECT r1.race_nmbr") + QStringLiteral(" FROM races r1") +
                        QStringLiteral(" WHERE r1.race_type_nmbr = ") + num(raceTypeNmbr) +
                        QStringLiteral(" AND r1.race_nmbr IN (SELECT distinct(race_nmbr) FROM results)") +
                        QStringLiteral(" ORDER BY r1.race_dt DESC, r1.race_nmbr DESC LIMIT 1");
    // 0 when the statement fails or no race of the type has any results row.
    if (!m_db.OpenResultSet(sql) || m_db.isEOF())
        return 0;
    return m_db.fields.toInt(QStringLiteral("race_nmbr"));
}

// The condition is appended right after the car clause, so it must start with its own "and".
int cResults::countResults(int leagueNmbr, int carNmbr, const QString& condition) {
    const QString sql =
        QStringLiteral(" SELECT count(*) as count ") + QStringLiteral(" FROM results ") +
        QStringLiteral(" WHERE results.race_nmbr in ( ") + QStringLiteral("       SELECT races.race_nmbr ") +
        QStringLiteral("       FROM races,leagues ") + QStringLiteral("       WHERE leagues.league_nmbr = ") +
        num(leagueNmbr) + QStringLiteral("         AND leagues.race_type_nmbr = races.race_type_nmbr) ") +
        QStringLiteral(" AND results.car_nmbr =  ") + num(carNmbr) + condition;
    // A statement that cannot run counts nothing, rather than whatever the previous query left.
    if (!m_db.OpenResultSet(sql) || m_db.isEOF())
        return 0;
    return m_db.fields.toInt(QStringLiteral("Count"));
}

int cResults::wins(int leagueNmbr, int carNmbr) {
    return countResults(leagueNmbr, carNmbr, QStringLiteral(" and Place = 1 "));
}
// A result without a finishing place (place 0) is no top finish.
int cResults::top5s(int leagueNmbr, int carNmbr) {
    return countResults(leagueNmbr, carNmbr, QStringLiteral(" and Place <= 5 and Place > 0 "));
}
int cResults::top10s(int leagueNmbr, int carNmbr) {
    return countResults(leagueNmbr, carNmbr, QStringLiteral(" and Place <= 10 and Place > 0 "));
}
int cResults::poles(int leagueNmbr, int carNmbr) {
    return countResults(leagueNmbr, carNmbr, QStringLiteral(" and qualified = 1 "));
}

// Checks every pair i < j once, so three cars on place 2 give three clashes: (first, second),
// (first, third), (second, third). A pair whose first entry has place 0 is skipped, and a later
// entry with place 0 can never match a place other than 0.
QList<PlaceClash> placeClashes(const QList<std::pair<int, int>>& placedCars) {
    QList<PlaceClash> clashes;
    for (qsizetype i = 0; i < placedCars.size(); ++i) {
        const auto [place, car] = placedCars.at(i);
        if (place == 0)
            continue;
        for (qsizetype j = i + 1; j < placedCars.size(); ++j)
            if (placedCars.at(j).first == place)
                clashes.append(PlaceClash{place, {car, placedCars.at(j).second}});
    }
    return clashes;
}
