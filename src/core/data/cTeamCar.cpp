/*
 * Reads and writes team_car rows, each a team's holding of one car from an effective date, with a
 * termination date that stays NULL while the holding is open. Team, car and effective date
 * together pick out one holding, and holdingWhere builds that condition for the single-holding
 * statements. cTeamCar saves one holding by checking first whether its key exists, then updating
 * or inserting. It also finds another team whose open holdings include all of a team's open cars.
 * cTeamCarCollection loads holdings by team, car, car group or race, replaces all of a team's rows
 * in one transaction, and ends a team's open holdings on a given day.
 */
#include "data/cTeamCar.h"

#include "data/SqlText.h"
#include "data/cCar.h"
#include "data/cConnection.h"
#include "data/cLeague.h"

#include <QStringList>

namespace {

// The date as it is stored: quoted ISO text, NULL for none.
QString dateValue(const QDate& d) {
    return sqlDate(d);
}

// The row's identity, as every single-holding statement selects it.
QString holdingWhere(int teamNmbr, int carNmbr, const QDate& efctvDt) {
    return QStringLiteral(" WHERE team_nmbr = ") + QString::number(teamNmbr) + QStringLiteral(" AND car_nmbr = ") +
           QString::number(carNmbr) + QStringLiteral(" AND efctv_dt = ") + dateValue(efctvDt);
}

// All seven columns are written, with price and locked salary passed through sqlDouble. insertRow
// and insertNew both build their INSERT here.
QString insertStatement(const cTeamCar& h) {
    return QStringLiteral("INSERT INTO team_car ") + QStringLiteral(" (team_nmbr,") + QStringLiteral(" car_nmbr,") +
           QStringLiteral(" efctv_dt,") + QStringLiteral(" term_dt,") + QStringLiteral(" price,") +
           QStringLiteral(" locked_salary,") + QStringLiteral(" active)") + QStringLiteral(" VALUES ") +
           QLatin1Char('(') + QString::number(h.teamNmbr()) + QLatin1Char(',') + QString::number(h.carNmbr()) +
           QLatin1Char(',') + dateValue(h.efctvDt()) + QLatin1Char(',') + dateValue(h.termDt()) + QLatin1Char(',') +
           sqlDouble(h.price()) + QLatin1Char(',') + sqlDouble(h.LockedSalary()) + QLatin1Char(',') +
           QString::number(h.active()) + QLatin1Char(')');
}

// The numbers of a "(n,n,...)" team list, rebuilt from its digits so that nothing else reaches
// the statement; items that are not numbers are dropped.
QStringList teamListNumbers(const QString& teamList) {
    // Trace: "(12, 7,x)" loses its parentheses to give "12, 7,x". It splits into "12", " 7" and
    // "x", which yields "12" and "7", and x is dropped. The list "()" yields an empty list.
    QString inner = teamList.trimmed();
    if (inner.startsWith(QLatin1Char('(')))
        inner.remove(0, 1);
    if (inner.endsWith(QLatin1Char(')')))
        inner.chop(1);
    QStringList numbers;
    for (const QString& item : inner.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        if (ok)
            numbers.append(QString::number(n));
    }
    return numbers;
}

} // namespace

// ---- cTeamCar ----

cTeamCar::cTeamCar() : m_db(std::make_unique<IDatabase>()) {}

// The copy gets its own IDatabase first; operator= then copies the field values and leaves that
// IDatabase in place.
cTeamCar::cTeamCar(const cTeamCar& other) : m_db(std::make_unique<IDatabase>()) {
    *this = other;
}

cTeamCar& cTeamCar::operator=(const cTeamCar& other) {
    if (this != &other) {
        m_active = other.m_active;
        m_lockedSalary = other.m_lockedSalary;
        m_price = other.m_price;
        m_termDt = other.m_termDt;
        m_efctvDt = other.m_efctvDt;
        m_carNmbr = other.m_carNmbr;
        m_teamNmbr = other.m_teamNmbr;
    }
    return *this;
}

cTeamCar::~cTeamCar() = default;

void cTeamCar::setTermDt(const QString& v) {
    m_termDt = parseDate(v);
}

void cTeamCar::setEfctvDt(const QString& v) {
    m_efctvDt = parseDate(v);
}

// The stored active value keeps only its low eight bits.
void cTeamCar::loadFromResultSet(const IDatabase& db) {
    m_teamNmbr = db.fields.toInt(QStringLiteral("team_nmbr"));
    m_carNmbr = db.fields.toInt(QStringLiteral("car_nmbr"));
    m_efctvDt = db.fields.toDate(QStringLiteral("efctv_dt"));
    m_termDt = db.fields.toDate(QStringLiteral("term_dt"));
    m_price = db.fields.toDouble(QStringLiteral("price"));
    m_lockedSalary = db.fields.toDouble(QStringLiteral("locked_salary"));
    m_active = db.fields.toInt(QStringLiteral("active")) & 0xFF;
}

// The effective date is part of the row's key, so without a valid one the row can be neither found
// nor written. Otherwise the existence of the full key decides between update and insert.
bool cTeamCar::CommitChanges() {
    if (!m_efctvDt.isValid())
        return false;
    return teamCarExists(m_teamNmbr, m_carNmbr, m_efctvDt) ? updateRow() : insertRow();
}

// The key's effective date is written back unchanged, so in effect only term_dt and active change;
// price and locked salary are left as stored.
bool cTeamCar::updateRow() {
    if (!m_efctvDt.isValid())
        return false;
    const QString sql = QStringLiteral("UPDATE team_car ") + QStringLiteral(" set efctv_dt = ") + dateValue(m_efctvDt) +
                        QStringLiteral(" ,term_dt = ") + dateValue(m_termDt) + QStringLiteral(" ,active = ") +
                        QString::number(m_active) + holdingWhere(m_teamNmbr, m_carNmbr, m_efctvDt);
    return m_db->execute(sql);
}

bool cTeamCar::insertRow() {
    if (!m_efctvDt.isValid())
        return false;
    return m_db->execute(insertStatement(*this));
}

// Removes only the holding with this team, car and effective date; the team's other holdings of
// the same car stay.
bool cTeamCar::deleteRow() {
    return m_db->execute(QStringLiteral("DELETE FROM team_car ") + holdingWhere(m_teamNmbr, m_carNmbr, m_efctvDt));
}

// Runs on this object's own IDatabase, so it replaces whatever result set that database had open.
bool cTeamCar::teamCarExists(int teamNmbr, int carNmbr, const QDate& efctvDt) {
    const QString sql =
        QStringLiteral("SELECT *") + QStringLiteral(" FROM team_car") + holdingWhere(teamNmbr, carNmbr, efctvDt);
    return m_db->OpenResultSet(sql) && !m_db->isEOF();
}

// Takes the first row the engine returns for the team and car, of any effective date. The
// statement has no ORDER BY, so when there are several holdings it does not fix which one is read.
int cTeamCar::load(int teamNmbr, int carNmbr) {
    const QString sql = QStringLiteral("SELECT *") + QStringLiteral(" FROM team_car") +
                        QStringLiteral(" WHERE team_nmbr = ") + QString::number(teamNmbr) +
                        QStringLiteral(" AND car_nmbr = ") + QString::number(carNmbr);
    if (!m_db->OpenResultSet(sql) || m_db->isEOF())
        return 0;
    loadFromResultSet(*m_db);
    return 1;
}

// Trace: team 5 holds open cars 3 and 8. The first pass finds other teams with car 3 open, say
// (7,9), and the second keeps those with car 8 open, say (9), so 9 is returned. The team found
// holds at least these cars and may hold more. The result is -1 when the query fails, when the
// team has no open holding, or when no other team qualifies.
int cTeamCar::duplicateTeam(int teamNmbr) {
    const QString sql = QStringLiteral("SELECT car_nmbr ") + QStringLiteral(" FROM team_car ") +
                        QStringLiteral(" WHERE team_nmbr = ") + QString::number(teamNmbr) +
                        QStringLiteral(" AND term_dt is NULL");
    if (!m_db->OpenResultSet(sql))
        return -1;
    QList<int> cars;
    for (; !m_db->isEOF(); m_db->MoveNext())
        cars.append(m_db->fields.toInt(QStringLiteral("car_nmbr")));
    if (cars.isEmpty())
        return -1;
    // Narrow the candidates car by car: after the last car only teams holding all of them remain.
    QString teamList;
    for (int car : cars) {
        teamList = getTeamsForCar(teamNmbr, car, teamList);
        // Once no candidate is left, later cars cannot bring one back, so the search stops.
        if (teamList == QLatin1String("()"))
            return -1;
    }
    const QStringList numbers = teamListNumbers(teamList);
    // The first team in the order the engine returned them.
    return numbers.isEmpty() ? -1 : numbers.first().toInt();
}

// An empty teamList puts no limit on the teams. A list that holds no numbers returns "()" without
// a query, so the caller reads it as no team found.
QString cTeamCar::getTeamsForCar(int teamNmbr, int carNmbr, const QString& teamList) {
    QString sql = QStringLiteral("SELECT team_nmbr") + QStringLiteral(" FROM team_car") +
                  QStringLiteral(" WHERE car_nmbr = ") + QString::number(carNmbr) +
                  QStringLiteral(" AND team_nmbr <> ") + QString::number(teamNmbr);
    if (!teamList.trimmed().isEmpty()) {
        const QStringList numbers = teamListNumbers(teamList);
        if (numbers.isEmpty())
            return QStringLiteral("()");
        sql += QStringLiteral(" AND team_nmbr in (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    sql += QStringLiteral(" AND term_dt is NULL");
    QStringList found;
    if (m_db->OpenResultSet(sql))
        for (; !m_db->isEOF(); m_db->MoveNext())
            found.append(QString::number(m_db->fields.toInt(QStringLiteral("team_nmbr"))));
    // A failed query also gives "()". A team with two open holdings of the car appears twice.
    return QLatin1Char('(') + found.join(QLatin1Char(',')) + QLatin1Char(')');
}

// ---- cTeamCarCollection ----

cTeamCar* cTeamCarCollection::Add(int teamNmbr, int carNmbr, const QDate& efctvDt, const QDate& termDt, double price,
                                  double LockedSalary, int active, const QString& key) {
    // Builds a holding from the values alone, with no database access.
    auto holding = std::make_unique<cTeamCar>();
    holding->setTeamNmbr(teamNmbr);
    holding->setCarNmbr(carNmbr);
    holding->setEfctvDt(efctvDt);
    holding->setTermDt(termDt);
    holding->setPrice(price);
    holding->setLockedSalary(LockedSalary);
    holding->setActive(active);
    return append(std::move(holding), key);
}

// Appends one holding per row, keeping the items already held.
void cTeamCarCollection::loadFromResultSet() {
    while (!m_db.isEOF()) {
        auto holding = std::make_unique<cTeamCar>();
        holding->loadFromResultSet(m_db);
        append(std::move(holding), QString());
        m_db.MoveNext();
    }
}

int cTeamCarCollection::load(std::optional<int> teamNmbr) {
    QString sql = QStringLiteral("SELECT *") + QStringLiteral(" FROM team_car");
    if (teamNmbr)
        sql += QStringLiteral(" WHERE team_nmbr = ") + QString::number(*teamNmbr);
    if (m_db.OpenResultSet(sql))
        loadFromResultSet();
    return Count();
}

// Keeps only holdings whose car has car_type_nmbr 1 or 2, optionally for one team.
int cTeamCarCollection::loadNoBonus(std::optional<int> teamNmbr) {
    QString sql = QStringLiteral("SELECT team_car.*") + QStringLiteral(" FROM team_car, cars") +
                  QStringLiteral(" WHERE team_car.car_nmbr = cars.car_nmbr") +
                  QStringLiteral(" AND car_type_nmbr in (1,2)");
    if (teamNmbr)
        sql += QStringLiteral(" AND team_nmbr = ") + QString::number(*teamNmbr);
    if (m_db.OpenResultSet(sql))
        loadFromResultSet();
    return Count();
}

int cTeamCarCollection::loadCar(int carNmbr) {
    const QString sql = QStringLiteral("SELECT *") + QStringLiteral(" FROM team_car") +
                        QStringLiteral(" WHERE car_nmbr = ") + QString::number(carNmbr);
    if (m_db.OpenResultSet(sql))
        loadFromResultSet();
    return Count();
}

// Ordered by effective date, so the holdings of the pair come earliest first.
int cTeamCarCollection::loadTeamCar(int teamNmbr, int carNmbr) {
    // Asked once a pick line by the import: a statement kept prepared, found by the table's key.
    if (m_db.OpenResultSet(QStringLiteral("SELECT * FROM team_car WHERE team_nmbr = ? AND car_nmbr = ?"
                                          " ORDER BY efctv_dt"),
                           {teamNmbr, carNmbr}))
        loadFromResultSet();
    return Count();
}

// Only open holdings (term_dt NULL) of the team whose cars belong to the group.
int cTeamCarCollection::loadGroup(int teamNmbr, int groupNmbr) {
    const QString sql = QStringLiteral("SELECT A.* ") + QStringLiteral(" FROM team_car A, cars B ") +
                        QStringLiteral(" WHERE A.car_nmbr = B.car_nmbr ") + QStringLiteral(" AND B.group_nmbr = ") +
                        QString::number(groupNmbr) + QStringLiteral(" AND A.team_nmbr = ") + QString::number(teamNmbr) +
                        QStringLiteral(" AND A.term_dt is NULL ");
    if (m_db.OpenResultSet(sql))
        loadFromResultSet();
    return Count();
}

// Replaces every team_car row of the team with the items held here. Each inserted row takes its
// team from the item, not from teamNmbr. A failed statement returns early, and the Transaction's
// destructor rolls back the delete as well, so the old rows stay.
bool cTeamCarCollection::insertNew(int teamNmbr) {
    Transaction tx;
    if (!tx.begun())
        return false;
    if (!m_db.execute(QStringLiteral("DELETE FROM team_car ") + QStringLiteral(" WHERE team_nmbr = ") +
                      QString::number(teamNmbr)))
        return false;
    for (const cTeamCar& h : *this)
        if (!m_db.execute(insertStatement(h)))
            return false;
    return tx.commit();
}

// Loads every holding first when the collection is empty; a filled collection is searched as it
// is.
bool cTeamCarCollection::carExists(int carNmbr) {
    if (Count() == 0)
        load();
    for (const cTeamCar& h : *this)
        if (h.carNmbr() == carNmbr)
            return true;
    return false;
}

// Does nothing once items are held. Otherwise a team number wins over a car number, and with
// neither given every holding is loaded.
void cTeamCarCollection::loadForTypeCheck(std::optional<int> teamNmbr, std::optional<int> carNmbr) {
    if (Count() != 0)
        return;
    if (teamNmbr)
        load(teamNmbr);
    else if (!carNmbr)
        load();
    else
        loadCar(*carNmbr);
}

// Reads each holding's car row one at a time through a single reused cCar. A car that cannot be
// loaded is skipped.
bool cTeamCarCollection::raceTypeExists(int raceTypeNmbr, std::optional<int> teamNmbr, std::optional<int> carNmbr) {
    loadForTypeCheck(teamNmbr, carNmbr);
    cCar car;
    for (const cTeamCar& h : *this)
        if (car.load(h.carNmbr()) == 1 && car.raceTypeNmbr() == raceTypeNmbr)
            return true;
    return false;
}

bool cTeamCarCollection::carTypeExists(int carTypeNmbr, std::optional<int> teamNmbr, std::optional<int> carNmbr) {
    loadForTypeCheck(teamNmbr, carNmbr);
    cCar car;
    for (const cTeamCar& h : *this)
        if (car.load(h.carNmbr()) == 1 && car.carTypeNmbr() == carTypeNmbr)
            return true;
    return false;
}

// The race's date and race type are read first. With no such race, nothing is loaded and the count
// already held is returned.
int cTeamCarCollection::loadDNQcars(const cLeague& league, int raceNmbr) {
    const QString r = QString::number(raceNmbr);
    if (!m_db.OpenResultSet(QStringLiteral("SELECT race_dt, race_type_nmbr ") + QStringLiteral(" FROM races ") +
                            QStringLiteral(" WHERE race_nmbr = ") + r) ||
        m_db.isEOF())
        return Count();
    // The race date as statement text, used in every date comparison below.
    const QString d = dateValue(m_db.fields.toDate(QStringLiteral("race_dt")));
    const QString rt = QString::number(m_db.fields.toInt(QStringLiteral("race_type_nmbr")));
    // In force on the race day: effective on or before it, and ending after it or not at all.
    const QString sql = QStringLiteral(" SELECT team_car.* ") + QStringLiteral(" FROM team_car, cars, league_teams ") +
                        QStringLiteral(" WHERE team_car.car_nmbr NOT IN (") + QStringLiteral("   SELECT car_nmbr") +
                        QStringLiteral("   FROM results") + QStringLiteral("   WHERE race_nmbr = ") + r +
                        QStringLiteral(")") + QStringLiteral(" AND team_car.team_nmbr = league_teams.team_nmbr ") +
                        QStringLiteral(" AND league_teams.league_nmbr = ") + QString::number(league.leagueNmbr()) +
                        QStringLiteral(" AND team_car.car_nmbr = cars.car_nmbr ") +
                        QStringLiteral(" AND cars.race_type_nmbr = ") + rt +
                        QStringLiteral(" AND team_car.efctv_dt <= ") + d + QStringLiteral(" AND (team_car.term_dt > ") +
                        d + QStringLiteral("  OR team_car.term_dt is null)") +
                        // A holding of the bonus entry from the race day on was given by a bonus of this race: the
                        // entry did not qualify only where the team has that bonus row in the league's race, whatever
                        // the order the leagues were posted in.
                        QStringLiteral(" AND NOT (cars.car_type_nmbr = 3 AND team_car.efctv_dt = ") + d +
                        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM team_results tr WHERE tr.race_nmbr = ") + r +
                        QStringLiteral(" AND tr.league_nmbr = ") + QString::number(league.leagueNmbr()) +
                        QStringLiteral(" AND tr.team_nmbr = team_car.team_nmbr AND tr.car_nmbr = team_car.car_nmbr))") +
                        // Teams by number, each one's holdings by car and date, as the key reads them.
                        QStringLiteral(" ORDER BY team_car.team_nmbr, team_car.car_nmbr, team_car.efctv_dt");
    // Rows come by team, then car, then effective date, as the ORDER BY sets.
    if (m_db.OpenResultSet(sql))
        loadFromResultSet();
    return Count();
}

// An invalid day is refused before anything is written.
bool cTeamCarCollection::TermAll(int teamNmbr, const QDate& termDt) {
    if (!termDt.isValid())
        return false;
    // Trace with day D: an open holding from D-5 is ended on D, while one starting on D stays
    // open, as does one that already has a termination date.
    const QString sql = QStringLiteral(" UPDATE team_car ") + QStringLiteral(" SET term_dt = ") + dateValue(termDt) +
                        QStringLiteral(" WHERE team_nmbr = ") + QString::number(teamNmbr) +
                        QStringLiteral(" AND term_dt is NULL ") +
                        // A holding that starts on or after the day stays open: ending it before it
                        // begins would break the rule every termination date keeps.
                        QStringLiteral(" AND efctv_dt < ") + dateValue(termDt);
    return m_db.execute(sql);
}
