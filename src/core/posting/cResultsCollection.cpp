/*
 * Fills the list from results queries and writes a race's results back. Every load goes through
 * loadQuery and loadFromResultSet, which add the rows of the current result set to whatever the
 * list already holds and return the new count. insertResults replaces a race's stored results
 * inside a Transaction by first calling deleteResults, which removes team_results_summary rows,
 * then team_results rows, then results rows. validateData runs on the list in memory before a save
 * and passes its (place, car) pairs to placeClashes.
 */
#include "posting/cResultsCollection.h"

#include "data/SqlText.h"
#include "data/cCar.h"
#include "data/cConnection.h"
#include "posting/cRaces.h"

namespace {
QString num(int v) {
    return QString::number(v);
}
} // namespace

// The new result is handed to the list, which owns it; the returned pointer stays usable only
// while the list holds it.
cResults* cResultsCollection::Add(int raceNmbr, int carNmbr, int place, int fastQual, int lapsLead, int qualified,
                                  int adjustment, const QString& key) {
    auto result = std::make_unique<cResults>();
    result->setRaceNmbr(raceNmbr);
    result->setCarNmbr(carNmbr);
    result->setPlace(place);
    result->setFastQual(fastQual);
    result->setLapsLead(lapsLead);
    result->setQualified(qualified);
    result->setAdjustment(adjustment);
    return append(std::move(result), key);
}

// Reads the open result set to its end; the count returned includes items that were in the list
// before this load.
int cResultsCollection::loadFromResultSet() {
    while (!m_db.isEOF()) {
        Add(m_db.fields.toInt(QStringLiteral("race_nmbr")), m_db.fields.toInt(QStringLiteral("car_nmbr")),
            m_db.fields.toInt(QStringLiteral("place")), m_db.fields.toInt(QStringLiteral("fast_qual")),
            m_db.fields.toInt(QStringLiteral("laps_led")), m_db.fields.toInt(QStringLiteral("qualified")),
            m_db.fields.toInt(QStringLiteral("adjustment")));
        m_db.MoveNext();
    }
    return Count();
}

// A statement that cannot run adds nothing, and the unchanged count is returned.
int cResultsCollection::loadQuery(const QString& sql) {
    if (m_db.OpenResultSet(sql))
        loadFromResultSet();
    return Count();
}

int cResultsCollection::load(std::optional<int> raceNmbr) {
    QString sql = QStringLiteral("SELECT *") + QStringLiteral(" FROM results");
    if (raceNmbr)
        sql += QStringLiteral(" WHERE race_nmbr = ") + num(*raceNmbr);
    sql += QStringLiteral(" order by place");
    return loadQuery(sql);
}

// previousRaceNmbr gives 0 when there is no earlier race, and the list is then left as it was.
int cResultsCollection::loadPrevious(const cRaces& race) {
    // The results of the race's previous race for its own race type and car type.
    const int previous = cRaces::previousRaceNmbr(race.raceTypeNmbr(), race.carTypeNmbr(), race.raceNmbr());
    if (previous == 0)
        return Count();
    return loadQuery(QStringLiteral("SELECT *") + QStringLiteral(" FROM results") +
                     QStringLiteral(" WHERE race_nmbr = ") + num(previous) + QStringLiteral(" order by place"));
}

// The table is loaded only when the list is empty, so a list that already holds one race's results
// is searched without reloading; if the load finds no rows the answer is false.
bool cResultsCollection::raceExists(int raceNmbr) {
    if (isEmpty())
        load();
    for (const cResults& r : *this)
        if (r.raceNmbr() == raceNmbr)
            return true;
    return false;
}

bool cResultsCollection::carExists(int carNmbr) {
    if (isEmpty())
        load();
    for (const cResults& r : *this)
        if (r.carNmbr() == carNmbr)
            return true;
    return false;
}

// Returning before commit leaves the transaction uncommitted. Item is 1-based, and only the first
// item's race is cleared before every held item is inserted.
bool cResultsCollection::insertResults() {
    Transaction tx;
    if (!tx.begun())
        return false;
    if (!isEmpty() && !deleteResults(Item(1)->raceNmbr()))
        return false;
    for (cResults& r : *this)
        if (!r.insertRow())
            return false;
    return tx.commit();
}

// Rows that depend on the race's results go first: the summaries, then the team rows, and the
// results last.
bool cResultsCollection::deleteResults(int raceNmbr) {
    if (!deleteTeamResultsSummary(raceNmbr) || !deleteTeamResults(raceNmbr))
        return false;
    return m_db.execute(QStringLiteral("DELETE FROM results where race_nmbr = ") + num(raceNmbr));
}

bool cResultsCollection::deletePosting(int raceNmbr) {
    if (!deleteTeamResultsSummary(raceNmbr))
        return false;
    return deleteTeamResults(raceNmbr);
}

bool cResultsCollection::deleteTeamResults(int raceNmbr) {
    return m_db.execute(QStringLiteral("DELETE FROM team_results where race_nmbr = ") + num(raceNmbr));
}

bool cResultsCollection::deleteTeamResultsSummary(int raceNmbr) {
    return m_db.execute(QStringLiteral("DELETE FROM team_results_summary where race_nmbr = ") + num(raceNmbr));
}

// Searches in list order, so the first result held for the car wins.
int cResultsCollection::getPlace(int carNmbr) const {
    for (const cResults& r : *this)
        if (r.carNmbr() == carNmbr)
            return r.place();
    return 0;
}

// If the maximum cannot be read, nothing is loaded. A race with no results gives a NULL maximum,
// which becomes 0. For laps led of 0, 12 and 12 the maximum is 12, so the two results that led 12
// laps are loaded.
int cResultsCollection::loadMostLapsLed(int raceNmbr) {
    if (!m_db.OpenResultSet(QStringLiteral(" SELECT max(laps_led) as max_laps_led ") +
                            QStringLiteral(" FROM results ") + QStringLiteral(" WHERE race_nmbr = ") + num(raceNmbr)))
        return Count();
    int most = 0;
    if (!m_db.isEOF() && !m_db.fields.isNull(QStringLiteral("max_laps_led")))
        most = m_db.fields.toInt(QStringLiteral("max_laps_led"));
    return loadQuery(QStringLiteral(" select *") + QStringLiteral(" FROM results ") +
                     QStringLiteral(" WHERE race_nmbr = ") + num(raceNmbr) + QStringLiteral(" AND laps_led = ") +
                     num(most));
}

int cResultsCollection::loadFastQualifier(int raceNmbr) {
    return loadQuery(QStringLiteral(" select *") + QStringLiteral(" FROM results ") +
                     QStringLiteral(" WHERE race_nmbr = ") + num(raceNmbr) + QStringLiteral(" AND fast_Qual = 1"));
}

int cResultsCollection::loadLapsLed(int raceNmbr) {
    return loadQuery(QStringLiteral(" select *") + QStringLiteral(" FROM results ") +
                     QStringLiteral(" WHERE race_nmbr = ") + num(raceNmbr) + QStringLiteral(" AND laps_led > 0 "));
}

// Each pair of results with the same car adds one line, so a car listed three times adds three
// lines. Every item's place, including 0, goes into the pairs, and placeClashes drops the zeros.
QString cResultsCollection::validateData() const {
    QString message;
    QList<std::pair<int, int>> placedCars;
    const int n = Count();
    for (int i = 1; i <= n; ++i) {
        const cResults* a = Item(i);
        placedCars.append({a->place(), a->carNmbr()});
        for (int j = i + 1; j <= n; ++j) {
            if (a->carNmbr() != Item(j)->carNmbr())
                continue;
            // A new car object is made and loaded for each duplicate pair, so the car's row is
            // read once per line written.
            cCar car; // a number without a cars row leaves the text empty
            car.load(a->carNmbr());
            message += QStringLiteral("Car Number ") + car.carTxt() + QStringLiteral(" exists more than once.\r\n");
        }
    }
    for (const PlaceClash& clash : placeClashes(placedCars))
        message +=
            QStringLiteral(" Place ") + QString::number(clash.place) + QStringLiteral(" exists more than once.\r\n");
    return message;
}
