/*
 * Loads rows of the races table into the collection through SQL queries, each picking races by
 * type, by results or postings, or by place in the season order. Every load method builds its
 * query and passes it to loadQuery, which opens a result set on m_db; loadFromResultSet then turns
 * each row into a cRaces through Add. Nothing here empties the collection first, so repeated loads
 * add to what it already holds, and the counts returned are the collection's whole size.
 */
#include "posting/cRacesCollection.h"

#include "data/SqlText.h"
#include "posting/RaceOrder.h"

// Builds a cRaces from the given fields and hands its ownership to append under key; the pointer
// returned is whatever append returns.
cRaces* cRacesCollection::Add(int raceNmbr, const QString& raceName, const QString& trackName, const QDate& raceDate,
                              int raceTypeNmbr, int carTypeNmbr, int raceStatusNmbr, const QString& key) {
    auto race = std::make_unique<cRaces>();
    race->setRaceNmbr(raceNmbr);
    race->setRaceName(raceName);
    race->setTrackName(trackName);
    race->setRaceDate(raceDate);
    race->setRaceTypeNmbr(raceTypeNmbr);
    race->setCarTypeNmbr(carTypeNmbr);
    race->setRaceStatusNmbr(raceStatusNmbr);
    return append(std::move(race), key);
}

// Reads from the current row of m_db to its end and adds each row with no key. The count returned
// includes races that were already in the collection.
int cRacesCollection::loadFromResultSet() {
    while (!m_db.isEOF()) {
        Add(m_db.fields.toInt(QStringLiteral("race_nmbr")), m_db.fields.toText(QStringLiteral("race_name")),
            m_db.fields.toText(QStringLiteral("track_name")), m_db.fields.toDate(QStringLiteral("race_dt")),
            m_db.fields.toInt(QStringLiteral("race_type_nmbr")), m_db.fields.toInt(QStringLiteral("car_type_nmbr")),
            m_db.fields.toInt(QStringLiteral("race_status_nmbr")));
        m_db.MoveNext();
    }
    return Count();
}

int cRacesCollection::loadQuery(const QString& sql, const QVariantList& params) {
    // When the query cannot be opened nothing is added, yet the collection's current count is
    // still returned.
    if (m_db.OpenResultSet(sql, params))
        loadFromResultSet();
    return Count();
}

int cRacesCollection::load(std::optional<int> raceTypeNmbr, std::optional<int> carTypeNmbr) {
    QString sql = QStringLiteral("SELECT *") + QStringLiteral(" FROM races");
    // sqlTypeFilter adds a filter for each type number that is given. No season order is added
    // here, so the rows come in whatever order the engine returns them.
    sql += sqlTypeFilter(raceTypeNmbr, carTypeNmbr);
    return loadQuery(sql);
}

int cRacesCollection::loadRacesWithResults(std::optional<int> raceTypeNmbr, std::optional<int> carTypeNmbr) {
    // The subquery keeps only races with at least one row in results; the optional type filters
    // follow, then the season order.
    QString sql = QStringLiteral("SELECT * ") + QStringLiteral(" FROM races") +
                  QStringLiteral(" WHERE races.race_nmbr in ") + QStringLiteral("   (SELECT distinct(race_nmbr) ") +
                  QStringLiteral("   FROM results) ");
    if (raceTypeNmbr)
        sql += QStringLiteral(" AND race_type_nmbr = ") + QString::number(*raceTypeNmbr);
    if (carTypeNmbr)
        sql += QStringLiteral(" AND car_type_nmbr = ") + QString::number(*carTypeNmbr);
    sql += seasonOrder(QStringLiteral("races"));
    return loadQuery(sql);
}

int cRacesCollection::loadMostCurrentRaceWithResults(int raceTypeNmbr, int carTypeNmbr) {
    const QString rt = QString::number(raceTypeNmbr);
    // The inner max takes the latest date among races of this race and car type that have results.
    // The outer query returns every race of the race type on that date, whatever its car type, by
    // race number. With no such results max is NULL and no race is loaded.
    const QString sql =
        QStringLiteral("SELECT *") + QStringLiteral(" FROM races") + QStringLiteral(" WHERE race_type_nmbr = ") + rt +
        QStringLiteral(" AND race_dt = ") + QStringLiteral("       (SELECT max(r1.race_dt) ") +
        QStringLiteral("       FROM races r1, results ") +
        QStringLiteral("       WHERE r1.race_nmbr = results.race_nmbr ") +
        QStringLiteral("       AND r1.race_type_nmbr = ") + rt + QStringLiteral("       AND r1.car_type_nmbr = ") +
        QString::number(carTypeNmbr) + QStringLiteral(")") + QStringLiteral(" ORDER BY race_nmbr");
    return loadQuery(sql);
}

int cRacesCollection::loadMostCurrentRaceWithPostedResults(int raceTypeNmbr) {
    // Asked for every pick an import brings, so it costs a step for each posted race, not for each race
    // of the series or each posting row: the posted races are read from the index of team_results one
    // race number after the other (a file of 30,000 races none of which are posted costs nothing).
    const QString sql =
        QStringLiteral("WITH RECURSIVE posted(race_nmbr) AS (SELECT min(race_nmbr) FROM team_results"
                       " UNION ALL SELECT (SELECT min(race_nmbr) FROM team_results WHERE race_nmbr > posted.race_nmbr)"
                       " FROM posted WHERE posted.race_nmbr IS NOT NULL)"
                       " SELECT * FROM races WHERE race_type_nmbr = ?1 AND race_dt ="
                       " (SELECT max(races.race_dt) FROM posted CROSS JOIN races ON races.race_nmbr = posted.race_nmbr"
                       " WHERE races.race_type_nmbr = ?1)"
                       " ORDER BY race_nmbr");
    // Example: with team_results holding race numbers 3, 3 and 7, posted yields 3, then 7, then
    // NULL, and the walk stops at the NULL. That NULL row matches no race in the join, and ?1
    // binds raceTypeNmbr in both places.
    return loadQuery(sql, {raceTypeNmbr});
}

int cRacesCollection::loadFutureRaces(int raceNmbr) {
    // Loads the races after raceNmbr in the season order, of any type.
    const QString sql = QStringLiteral("SELECT *") + QStringLiteral(" FROM races") + QStringLiteral(" WHERE ") +
                        raceAfterCondition(QStringLiteral("races"), raceNmbr) + seasonOrder(QStringLiteral("races"));
    return loadQuery(sql);
}

int cRacesCollection::loadPreviouRacesWithResults(int raceNmbr) {
    // The join keeps only the earlier races that have a first-place result, giving one row for
    // each such result row.
    const QString sql = QStringLiteral("SELECT races.* ") + QStringLiteral(" FROM races, results") +
                        QStringLiteral(" WHERE ") + raceBeforeCondition(QStringLiteral("races"), raceNmbr) +
                        QStringLiteral(" AND races.race_nmbr = results.race_nmbr") +
                        QStringLiteral(" AND results.place = 1") + seasonOrder(QStringLiteral("races"));
    return loadQuery(sql);
}

bool cRacesCollection::raceTypeNmbrExists(int raceTypeNmbr) {
    // All races are loaded only when the collection is empty; a collection already filled by a
    // narrower load is searched as it stands.
    if (isEmpty())
        load();
    for (const cRaces& race : *this)
        if (race.raceTypeNmbr() == raceTypeNmbr)
            return true;
    return false;
}

bool cRacesCollection::carTypeNmbrExists(int carTypeNmbr) {
    // Works the same way as raceTypeNmbrExists, but checks the car type.
    if (isEmpty())
        load();
    for (const cRaces& race : *this)
        if (race.carTypeNmbr() == carTypeNmbr)
            return true;
    return false;
}
