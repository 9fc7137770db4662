/*
 * Writes a league's Team Cars or Team Drivers HTML report: for each team, its cars or drivers with
 * their dates and salaries, closed by a salary total row. createTeamCarsReport opens a
 * ReportRunScope and reads the active-only attribute and the race once into a TeamCarsRun. It then
 * writes one page, for one team or the whole league, or with separate one page per league member.
 * Each page runs teamCarsQuery, whose ordering keeps each team's rows together. writeReportPage
 * walks the rows once, closing one table and opening the next whenever the team number changes.
 */
#include "reports/generators/TeamCarsReport.h"

#include "data/IDatabase.h"
#include "data/Regional.h"
#include "data/SqlText.h"
#include "data/cGroup.h"
#include "data/cLeagueTeams.h"
#include "posting/cRaces.h"
#include "reports/generators/HoldingColumns.h"
#include "reports/generators/ReportPipeline.h"
#include "reports/generators/ReportRequestState.h"

namespace {

// The report code passed to runReport and used to fetch the request's attributes.
const QString kCode = QStringLiteral("TC");

// What one run knows before its pages are written; a run without a race holds none, whatever an
// earlier run held.
struct TeamCarsRun {
    // Set from the report's attributes; when true and a race is given, rows not in force on the
    // race day are skipped.
    bool activeOnly = false;
    bool hasRace = false;
    QString raceKey; // the race day as stored text; empty when the race has no date
    // Shown in the subtitle; used only when hasRace is set.
    QDate raceDate;
    QString raceName;
};

// The numbers are bound (?1 the league, ?2 the team), so that the statement is prepared once for all
// the team pages of a run.
QString teamCarsQuery(bool allInOne) {
    // Cars without a group stay in (the group join is an outer one).
    QString sql = QStringLiteral(
        "SELECT car_txt, teams.team_name, efctv_dt, term_dt, driver_name, team_owner, locked_salary, salary, "
        "teams.team_nmbr, phone, email, league_name, group_name, cars.group_nmbr, leagues.car_type_nmbr"
        " FROM teams INNER JOIN league_teams ON teams.team_nmbr = league_teams.team_nmbr"
        " INNER JOIN leagues ON leagues.league_nmbr = league_teams.league_nmbr"
        " INNER JOIN team_car ON teams.team_nmbr = team_car.team_nmbr"
        " INNER JOIN cars ON cars.car_nmbr = team_car.car_nmbr"
        " LEFT JOIN group_dm ON group_dm.group_nmbr = cars.group_nmbr"
        " WHERE leagues.league_nmbr = ?1 AND cars.car_type_nmbr in (1,2) ");
    // A single team's page binds both numbers and the all-in-one page binds only the league, so
    // the bound list must follow the same choice.
    if (!allInOne)
        sql += QStringLiteral(" AND teams.team_nmbr = ?2");
    // Team name comes first, then team number, so two teams of the same name keep their rows
    // apart. Within a team, rows go by group, then end date, then highest salary, then car text.
    return sql +
           QStringLiteral(
               " ORDER BY teams.team_name, teams.team_nmbr, group_name, team_car.term_dt, salary desc, cars.car_txt");
}

// Compared by calendar day: a holding ending on the race day is still in force.
bool isRowActive(const TeamCarsRun& run, const IDatabase& db) {
    // With the filter off or no race, every row counts.
    if (!run.activeOnly || !run.hasRace)
        return true;
    const QString term = dateKey(db.fields(QStringLiteral("term_dt")));
    // An empty end key is treated as a holding not yet ended.
    if (!term.isEmpty() && term < run.raceKey)
        return false;
    // A holding starting after the race day is left out. When the race has no date, raceKey is
    // empty, so any row with a non-empty start key compares greater and is left out.
    return !(dateKey(db.fields(QStringLiteral("efctv_dt"))) > run.raceKey);
}

void writeTeamHeader(ReportPage& page, const IDatabase& db) {
    QString text = cellText(db.fields(QStringLiteral("team_name")));
    // A team without a name is headed by its owner.
    if (text.isEmpty())
        text = cellText(db.fields(QStringLiteral("team_owner")));
    const QString email = emailAddress(cellText(db.fields(QStringLiteral("email"))));
    const QString phone = cellText(db.fields(QStringLiteral("phone")));
    // Email and phone are added only when their columns are chosen, in the order the columns
    // appear.
    for (int column : page.columns()) {
        if (column == ColEmail && !email.isEmpty())
            text +=
                QStringLiteral("<BR><A href='mailto:") + email + QStringLiteral("'>") + email + QStringLiteral("</A>");
        else if (column == ColPhone && !phone.isEmpty())
            text += QStringLiteral("<BR>") + phone;
    }
    // On the page, above the table: in the page's (title) colour.
    int size = page.titleTextSize() - 4;
    // The text is four sizes smaller than the title text and centred.
    page.writeLine(fontParagraph(size, page.titleTextColor(), text, QStringLiteral("center")));
}

void writeTeamTotals(ReportPage& page, Currency lockedSum, Currency currentSum) {
    // Each chosen column named in the switch gets one cell; any other column gets no cell in this
    // row.
    page.writeLine(rowTag(page.headingBackColor()));
    const int size = page.headingTextSize();
    const QString color = page.headingTextColor();
    const QString noColor = QStringLiteral("0");
    for (int column : page.columns()) {
        switch (column) {
        case ColLockedSalary:
        case ColSalary: {
            const Currency sum = column == ColLockedSalary ? lockedSum : currentSum;
            // Each sum is written bold and right-aligned under its own column. That column's
            // presence is also the only case in which writeReportPage adds to the sum.
            page.writeLine(dataCell(size, color, QStringLiteral("<B>") + moneyText(sum) + QStringLiteral("</B>"),
                                    QStringLiteral("right"), QStringLiteral("1")));
            break;
        }
        case ColCarTxt:
        case ColDriverName:
        case ColEfctvDt:
        case ColTermDt:
            // Empty cells keep the total row aligned under the text and date columns.
            page.writeLine(dataCell(0, noColor, QString(), QStringLiteral("center"), QStringLiteral("1")));
            break;
        case ColGroup:
            page.writeLine(dataCell(0, noColor, QString(), QStringLiteral("left"), QStringLiteral("1")));
            break;
        default:
            break;
        }
    }
    page.writeLine(QStringLiteral("</TR>"));
}

void writeReportPage(ReportPage& page, IDatabase& db, const TeamCarsRun& run) {
    if (db.isEOF())
        return; // the page stays empty
    page.writeHead(QStringLiteral("Team Car Report"));
    page.writeHeaderImage();
    // The league name and car type come from the first row, since all rows share the one league.
    // Car type 1 titles the page as cars, any other type as drivers.
    page.writeTitle(cellText(db.fields(QStringLiteral("league_name"))));
    QString subTitle = db.fields.toInt(QStringLiteral("car_type_nmbr")) == 1 ? QStringLiteral("Team Cars")
                                                                             : QStringLiteral("Team Drivers");
    if (run.hasRace)
        subTitle +=
            QStringLiteral(" as of <BR>") + shortDate(run.raceDate) + QStringLiteral("  ") + htmlText(run.raceName);
    page.writeTitle(subTitle, 2);
    page.writeEmptyRow();

    // Counts the written rows across every team of the page, not per team; skipped rows do not
    // advance it.
    int rowIndex = 1;
    std::optional<int> openTeam; // the team whose table is open
    Currency lockedSum, currentSum;
    const bool sumLocked = page.hasColumn(ColLockedSalary);
    const bool sumCurrent = page.hasColumn(ColSalary);
    for (; !db.isEOF(); db.MoveNext()) {
        // Inactive rows are skipped before the team test, so a team whose every row is inactive
        // gets no header or table.
        if (!isRowActive(run, db))
            continue;
        const int teamNmbr = db.fields.toInt(QStringLiteral("team_nmbr"));
        // An empty openTeam differs from any number, so the first active row always opens a table.
        if (openTeam != teamNmbr) {
            if (openTeam) {
                writeTeamTotals(page, lockedSum, currentSum);
                page.writeTableEnd();
            }
            // The sums restart for each team; the previous team's totals were written just above.
            lockedSum = currentSum = Currency();
            writeTeamHeader(page, db);
            page.writeTableStart();
            page.writeColumnHeadings(holdingHeading, QStringLiteral("nowrap"));
            openTeam = teamNmbr;
        }
        page.writeDataRow(rowIndex, [&](int column) { return holdingCell(db, column); });
        if (sumLocked)
            lockedSum += Currency::fromVariant(db.fields(QStringLiteral("locked_salary")));
        if (sumCurrent)
            currentSum += Currency::fromVariant(db.fields(QStringLiteral("salary")));
        ++rowIndex;
    }
    // Closes the last team's table. If no row was active, no table was opened and none is closed.
    if (openTeam) {
        writeTeamTotals(page, lockedSum, currentSum);
        page.writeTableEnd();
    }
    page.writeFooter();
    page.writeEnd();
}

QString createTeamCarsPage(const TeamCarsRun& run, int leagueNmbr, int teamNmbr, bool show, bool allInOne,
                           int raceNmbr) {
    return runReport(kCode, [&](ReportPage& page) -> QString {
        IDatabase db;
        // The query is built and bound for one team or, with allInOne, for the whole league.
        const bool queried = db.OpenResultSet(teamCarsQuery(allInOne),
                                              allInOne ? QVariantList{leagueNmbr} : QVariantList{leagueNmbr, teamNmbr});
        // The page is opened with the league, team and race numbers even when the query failed,
        // before the error is thrown.
        page.open({leagueNmbr, teamNmbr, raceNmbr});
        if (!queried) // the result set has shown the engine's message; the page ends on its error path
            throw ReportRunError(QStringLiteral("No current record"));
        writeReportPage(page, db, run);
        return page.finish(show);
    });
}

} // namespace

QString createTeamCarsReport(int leagueNmbr, int teamNmbr, bool show, bool allInOne, bool separate,
                             std::optional<int> raceNmbr) {
    // Every page of this call, including each page of a separate run, reads through this request's
    // state.
    ReportRunScope request; // the run's attributes are the request's
    TeamCarsRun run;
    // Read once for the run, through the request's cached attributes.
    run.activeOnly = ReportRequestState::current().attributes(kCode).includeActiveOnly(kCode);
    if (raceNmbr) {
        cRaces race;
        race.load(*raceNmbr);
        run.hasRace = true;
        run.raceDate = race.raceDate();
        // ISO date text compared against dateKey results; an invalid race date leaves it empty.
        run.raceKey = race.raceDate().isValid() ? race.raceDate().toString(Qt::ISODate) : QString();
        run.raceName = race.raceName();
    }
    // Without a race, the pages are opened with race number 0.
    const int race = raceNmbr.value_or(0);
    // Without separate, one page is written, for the team or, with allInOne, for the league.
    if (!separate)
        return createTeamCarsPage(run, leagueNmbr, teamNmbr, show, allInOne, race);
    // A folder that refuses one page ends the request there, with one box.
    cLeagueTeamsCollection members;
    members.load(leagueNmbr);
    QString result;
    for (const cLeagueTeams& member : members) {
        // Each member gets its own page with allInOne off. The result kept is the last page's, and
        // a league with no members returns an empty string.
        result = createTeamCarsPage(run, leagueNmbr, member.teamNmbr(), show, false, race);
        if (ReportRunScope::folderRefused())
            return QString();
    }
    return result;
}
