/*
 * Loads, saves and deletes rows of the leagues table, one league at a time through cLeague and in
 * sets through cLeagueCollection. Each cLeague keeps its own IDatabase, and copying a league
 * copies only its field values. CommitChanges treats a league number below 1 as not yet stored: it
 * inserts under a new number taken from the largest one in the table, and otherwise it updates the
 * row. Deleting removes the league's rows in four dependent tables before the league row, all
 * inside one Transaction. The collection appends one cLeague per result row, and its existence
 * checks load every league first when the collection is empty.
 */
#include "data/cLeague.h"

#include "data/NewNumber.h"
#include "data/SqlText.h"
#include "data/cConnection.h"

namespace {

// The cap as plain decimal text without trailing zeros (750, 1234.5), independent of the locale.
QString capText(Currency cap) {
    // Trailing zeros go first, then a dot left bare: text 1234.50 becomes 1234.5, and 750.00
    // becomes 750. and then 750.
    QString s = cap.toSql();
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace

// ---- cLeague ----

cLeague::cLeague() : m_db(std::make_unique<IDatabase>()) {}

// The copy gets an IDatabase of its own instead of sharing the other's, so two leagues never share
// one result set.
cLeague::cLeague(const cLeague& other)
    : m_db(std::make_unique<IDatabase>()), m_leagueNmbr(other.m_leagueNmbr), m_leagueName(other.m_leagueName),
      m_leagueShortName(other.m_leagueShortName), m_scoringTypeNmbr(other.m_scoringTypeNmbr),
      m_raceTypeNmbr(other.m_raceTypeNmbr), m_scoringOptionNmbr(other.m_scoringOptionNmbr),
      m_salaryCap(other.m_salaryCap), m_dropLowest(other.m_dropLowest), m_carTypeNmbr(other.m_carTypeNmbr) {}

// Only the field values are taken; m_db stays this object's own.
cLeague& cLeague::operator=(const cLeague& other) {
    if (this != &other) {
        m_leagueNmbr = other.m_leagueNmbr;
        m_leagueName = other.m_leagueName;
        m_leagueShortName = other.m_leagueShortName;
        m_scoringTypeNmbr = other.m_scoringTypeNmbr;
        m_raceTypeNmbr = other.m_raceTypeNmbr;
        m_scoringOptionNmbr = other.m_scoringOptionNmbr;
        m_salaryCap = other.m_salaryCap;
        m_dropLowest = other.m_dropLowest;
        m_carTypeNmbr = other.m_carTypeNmbr;
    }
    return *this;
}

cLeague::~cLeague() = default;

// Reads the row the cursor is on, by column name, and leaves the cursor where it is; callers that
// loop advance it themselves.
void cLeague::loadFromResultSet(const IDatabase& db) {
    m_leagueNmbr = db.fields.toInt(QStringLiteral("league_nmbr"));
    m_leagueName = db.fields.toText(QStringLiteral("league_name"));
    m_leagueShortName = db.fields.toText(QStringLiteral("league_short_name"));
    m_scoringTypeNmbr = db.fields.toInt(QStringLiteral("scoring_type_nmbr"));
    m_raceTypeNmbr = db.fields.toInt(QStringLiteral("race_type_nmbr"));
    m_scoringOptionNmbr = db.fields.toInt(QStringLiteral("scoring_option_nmbr"));
    m_salaryCap = Currency::fromVariant(db.fields(QStringLiteral("salary_cap")));
    m_dropLowest = db.fields.toInt(QStringLiteral("drop_lowest"));
    m_carTypeNmbr = db.fields.toInt(QStringLiteral("car_type_nmbr"));
}

// Returns 1 after reading the row. It returns 0 when the query fails or no league has that number,
// and the fields then keep their earlier values.
int cLeague::load(int leagueNmbr) {
    const QString sql = QStringLiteral("SELECT *") + QStringLiteral(" FROM leagues") +
                        QStringLiteral(" WHERE league_nmbr = ") + QString::number(leagueNmbr);
    if (!m_db->OpenResultSet(sql) || m_db->isEOF())
        return 0;
    loadFromResultSet(*m_db);
    return 1;
}

// A new league has no number yet (below 1), so it is inserted; any other number is updated in
// place.
bool cLeague::CommitChanges() {
    return m_leagueNmbr < 1 ? insertRow() : updateRow();
}

// Every column but league_nmbr is rewritten. Names pass through sqlText and the cap through
// capText, so no locale's decimal separator reaches the statement.
bool cLeague::updateRow() {
    const QString sql =
        QStringLiteral("UPDATE leagues ") + QStringLiteral(" set league_name = ") + sqlText(m_leagueName) +
        QStringLiteral(" ,league_short_name = ") + sqlText(m_leagueShortName) + QStringLiteral(" ,race_type_nmbr = ") +
        QString::number(m_raceTypeNmbr) + QStringLiteral(" ,scoring_option_nmbr = ") +
        QString::number(m_scoringOptionNmbr) + QStringLiteral(" ,scoring_type_nmbr = ") +
        QString::number(m_scoringTypeNmbr) + QStringLiteral(" ,salary_cap = ") + capText(m_salaryCap) +
        QStringLiteral(" ,drop_lowest = ") + QString::number(m_dropLowest) + QStringLiteral(" ,car_type_nmbr = ") +
        QString::number(m_carTypeNmbr) + QStringLiteral(" WHERE league_nmbr = ") + QString::number(m_leagueNmbr);
    return m_db->execute(sql);
}

// The number held before is kept so that a failed INSERT can restore it.
bool cLeague::insertRow() {
    const int previous = m_leagueNmbr;
    if (!newUserNumber(*m_db,
                       QStringLiteral("SELECT MAX(league_nmbr) as max_league_nmbr") + QStringLiteral(" FROM leagues "),
                       QStringLiteral("max_league_nmbr"), &m_leagueNmbr))
        return false;
    const QString sql =
        QStringLiteral("INSERT INTO leagues ") + QStringLiteral(" (league_nmbr,") + QStringLiteral(" league_name,") +
        QStringLiteral(" league_short_name,") + QStringLiteral(" race_type_nmbr,") +
        QStringLiteral(" scoring_option_nmbr,") + QStringLiteral(" scoring_type_nmbr,") +
        QStringLiteral(" salary_cap,") + QStringLiteral(" drop_lowest,") + QStringLiteral(" car_type_nmbr)") +
        QStringLiteral(" VALUES ") + QLatin1Char('(') + QString::number(m_leagueNmbr) + QLatin1Char(',') +
        sqlText(m_leagueName) + QLatin1Char(',') + sqlText(m_leagueShortName) + QLatin1Char(',') +
        QString::number(m_raceTypeNmbr) + QLatin1Char(',') + QString::number(m_scoringOptionNmbr) + QLatin1Char(',') +
        QString::number(m_scoringTypeNmbr) + QLatin1Char(',') + capText(m_salaryCap) + QLatin1Char(',') +
        QString::number(m_dropLowest) + QLatin1Char(',') + QString::number(m_carTypeNmbr) + QLatin1Char(')');
    if (m_db->execute(sql))
        return true;
    // Without this, the object would keep a number with no row behind it, and its next
    // CommitChanges would take the update path for a row that is not there.
    m_leagueNmbr = previous;
    return false;
}

// Rows that refer to the league go before the league row. Any failed statement returns early, and
// the Transaction's destructor then rolls back every delete made so far. When a transaction is
// already open, this one nests as a savepoint.
bool cLeague::deleteRow() {
    const QString where = QStringLiteral(" WHERE league_nmbr = ") + QString::number(m_leagueNmbr);
    Transaction tx;
    if (!tx.begun())
        return false;
    for (const char* table : {"league_teams", "team_results", "team_results_summary", "race_head_head"})
        if (!m_db->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table) + where))
            return false;
    if (!m_db->execute(QStringLiteral("DELETE FROM leagues ") + where))
        return false;
    return tx.commit();
}

// ---- cLeagueCollection ----

cLeague* cLeagueCollection::Add(int leagueNmbr, const QString& leagueName, const QString& leagueShortName,
                                int scoringTypeNmbr, int raceTypeNmbr, int scoringOptionNmbr, Currency salaryCap,
                                int dropLowest, int carTypeNmbr, const QString& sKey) {
    // Builds a league from the values alone; nothing is read from or written to the database, and
    // sKey is passed on to append.
    auto league = std::make_unique<cLeague>();
    league->setLeagueNmbr(leagueNmbr);
    league->setLeagueName(leagueName);
    league->setLeagueShortName(leagueShortName);
    league->setScoringTypeNmbr(scoringTypeNmbr);
    league->setRaceTypeNmbr(raceTypeNmbr);
    league->setScoringOptionNmbr(scoringOptionNmbr);
    league->setSalaryCap(salaryCap);
    league->setDropLowest(dropLowest);
    league->setCarTypeNmbr(carTypeNmbr);
    return append(std::move(league), sKey);
}

// Each row becomes a new league appended with an empty key. Items already held are kept, so
// loading twice adds the rows again.
void cLeagueCollection::loadFromResultSet() {
    while (!m_db.isEOF()) {
        auto league = std::make_unique<cLeague>();
        league->loadFromResultSet(m_db);
        append(std::move(league), QString());
        m_db.MoveNext();
    }
}

// sqlTypeFilter narrows the query to the race type and car type given, if any. The count returned
// includes any leagues held before the call.
int cLeagueCollection::load(std::optional<int> raceTypeNmbr, std::optional<int> carTypeNmbr) {
    QString sql = QStringLiteral("SELECT *") + QStringLiteral(" FROM leagues");
    sql += sqlTypeFilter(raceTypeNmbr, carTypeNmbr);
    if (m_db.OpenResultSet(sql))
        loadFromResultSet();
    return Count();
}

int cLeagueCollection::loadForTeam(int teamNmbr) {
    // Asked for every pick an import brings: a statement kept prepared.
    const QString sql = QStringLiteral("SELECT leagues.* FROM leagues,league_teams"
                                       " WHERE leagues.league_nmbr = league_teams.league_nmbr"
                                       " AND league_teams.team_nmbr = ?");
    if (m_db.OpenResultSet(sql, {teamNmbr}))
        loadFromResultSet();
    return Count();
}

// Every league is loaded only when the collection is empty. A collection already loaded by a
// filter is searched as it stands.
bool cLeagueCollection::raceTypeNmbrExists(int raceTypeNmbr) {
    if (Count() == 0)
        load();
    for (const cLeague& league : *this)
        if (league.raceTypeNmbr() == raceTypeNmbr)
            return true;
    return false;
}

// Same rule as raceTypeNmbrExists: an empty collection is loaded first, and a filled one is
// searched as it is.
bool cLeagueCollection::scoringTypeNmbrExists(int scoringTypeNmbr) {
    if (Count() == 0)
        load();
    for (const cLeague& league : *this)
        if (league.scoringTypeNmbr() == scoringTypeNmbr)
            return true;
    return false;
}
