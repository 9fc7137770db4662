/*
 * Drives the five list windows (leagues, teams, cars, races, scoring methods) against a fresh data
 * file for each test function and each data row. Rows go in through the add helpers or as raw SQL
 * through TestDataFile::exec. A display function opens or refills a window, and the test reads the
 * result back through displayedText, selectedDisplayRow and sortColumn. The Commands table is
 * replaced with lambdas so that Return, Insert, double-clicks, the menu key and Delete can be
 * counted; in commandsKeepTheirRow and aNewRaceIsSelectedOnceAdded, real modal editors are shown
 * and then closed. cleanup deletes every window and resets Commands, so that no list or lambda
 * carries over into the next test.
 */
#include "ListTestHelpers.h"
#include "ModalHelpers.h"
#include "ScopedLocale.h"
#include "data/cCar.h"
#include "data/cLeague.h"
#include "data/cScoringType.h"
#include "data/cTeam.h"
#include "editors/races/frmRace.h"
#include "editors/races/frmScoring.h"
#include "editors/teams/frmLeague.h"
#include "editors/teams/frmTeam.h"
#include "posting/cRaces.h"
#include "reports/generators/ReportPipeline.h"
#include "shell/Commands.h"
#include "shell/EntityCommands.h"
#include "shell/frmDisplayCars.h"
#include "shell/frmDisplayLeagues.h"
#include "shell/frmDisplayRaces.h"
#include "shell/frmDisplayScoring.h"
#include "shell/frmDisplayTeams.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <memory>

// The list windows' pattern: fill, selection by key, sorting, view modes, keys and mouse.
class ListWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void carsSortByNumberAndHighlightThePanelsCar();
    void sortColumnSurvivesDisplay();
    void raceDateSortsByTheHiddenColumn();
    void datesSortByDayInEitherLocale_data();
    void datesSortByDayInEitherLocale();
    void leaguesSelectByNumberOnly();
    void openListsShowWhatIsStoredAndKeepTheirRow();
    void aListBroughtUpToDateShowsWhatANewListShows_data();
    void aListBroughtUpToDateShowsWhatANewListShows();
    void aListNotShownCatchesUpWhenShown();
    void moneyInTheUsersFormAsThePagesWriteIt_data();
    void moneyInTheUsersFormAsThePagesWriteIt();
    void viewModesFollowListViewMode_data();
    void viewModesFollowListViewMode();
    void keysAndMouseRunTheCommands();
    void theCommandsKeepTheirRowInEveryList();
    void aNewRaceIsSelectedOnceAdded();
    void screenshots();

private:
    RecordingUi& ui() { return m_data->ui(); }
    // A click on a column's header, as the user sorts a list.
    void clickHeader(ListWindow* window, int section) {
        // Clicks five pixels inside the section's left edge, at half the header's height.
        // sectionViewportPosition is in viewport coordinates, so the click lands on the section
        // even when the header is scrolled.
        QHeaderView* header = window->detailsView()->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
    // Collects one column in display order, top row first, so a comparison checks both the texts
    // and the sort order.
    QStringList column(ListWindow* window, int col) {
        QStringList texts;
        for (int row = 0; row < window->rowCount(); ++row)
            texts << window->displayedText(row, col);
        return texts;
    }
    // Made anew in init and released last in cleanup, after the windows that read it have been
    // deleted.
    std::unique_ptr<TestDataFile> m_data;
};

void ListWindowsTest::init() {
    m_data = std::make_unique<TestDataFile>();
    QVERIFY(m_data->ok());
}

// The windows go first, while the data file still exists. Commands is then reset, because some
// lambdas capture a finished test's locals by reference (popups, edited, opened) and must not be
// called by a later test.
void ListWindowsTest::cleanup() {
    delete leaguesWindow();
    delete teamsWindow();
    delete carsWindow();
    delete racesWindow();
    delete scoringWindow();
    commands() = Commands{};
    m_data.reset();
}

void ListWindowsTest::carsSortByNumberAndHighlightThePanelsCar() {
    addCar({.nmbr = 500,
            .txt = "9",
            .owner = "Owner",
            .driver = "Nine",
            .make = "Make",
            .sponsor = "Acme",
            .salary = 1500});
    addCar({.nmbr = 501,
            .txt = "24",
            .owner = "Owner",
            .driver = "Twenty-four",
            .make = "Make",
            .sponsor = "Acme",
            .salary = 900});
    addCar({.nmbr = 502,
            .txt = "10",
            .owner = "Owner",
            .driver = "Ten",
            .make = "Make",
            .sponsor = "Acme",
            .salary = 12000});
    addCar({.nmbr = 503,
            .raceType = 2,
            .carType = 3,
            .txt = "Top Bonus",
            .owner = "Owner",
            .driver = "Bonus",
            .make = "Make",
            .sponsor = "Acme"});
    // With -1 no car belongs to the panel. The car texts sort as numbers ("9" < "10" < "24"), not
    // as strings, where "10" < "24" < "9" would hold, and the text that is not a number comes
    // after them.
    displayCars(-1);
    frmDisplayCars* w = carsWindow();
    QVERIFY(w);
    QCOMPARE(column(w, 0), QStringList({"9", "10", "24", "Top Bonus"}));
    // Its panel holds a new entry: no row is highlighted for Return and Delete to act on.
    QCOMPARE(w->selectedDisplayRow(), -1);
    QCOMPARE(w->displayedText(0, 5), QStringLiteral("$1,500.00"));
    // Car 503 was added with race type 2; column 6 shows the name looked up for that number, not
    // the number itself.
    QCOMPARE(w->displayedText(3, 6), QStringLiteral("Lakeshore Series"));
    // Amounts by size, not by their text ("$1,500.00" < "$12,000.00" < "$900.00").
    clickHeader(w, 5);
    // Car 503 was given no salary and shows "$0.00", which therefore sorts first.
    QCOMPARE(column(w, 5), QStringList({"$0.00", "$900.00", "$1,500.00", "$12,000.00"}));

    // A second display with a car number reuses the same window (its pointer is compared below)
    // and puts that car both in the selection and in the panel.
    displayCars(501);
    QCOMPARE(w->selectedCar()->carNmbr(), 501);
    QCOMPARE(w->panelCar().carNmbr(), 501);
    QCOMPARE(carsWindow(), w);
}

void ListWindowsTest::sortColumnSurvivesDisplay() {
    addTeam({.nmbr = 500, .name = "charlie", .owner = "Zed"});
    addTeam({.nmbr = 501, .name = "Alpha", .owner = "yves"});
    addTeam({.nmbr = 502, .name = "bravo", .owner = "Xena"});
    displayTeams(QString());
    frmDisplayTeams* w = teamsWindow();
    // Names sort without regard to case. The owners below show this: by code point the order would
    // be "Xena", "Zed", "yves", but the expected order is "Xena", "yves", "Zed".
    QCOMPARE(column(w, 0), QStringList({"Alpha", "bravo", "charlie"}));

    // The same click that clickHeader makes, here on the owner column.
    QHeaderView* header = w->detailsView()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(w->sortColumn(), 1);
    QCOMPARE(column(w, 1), QStringList({"Xena", "yves", "Zed"}));

    // A second click does not reverse the order, and a new fill keeps the column.
    w->headerClicked(1);
    addTeam({.nmbr = 503, .name = "delta", .owner = "abe"});
    displayTeams(QStringLiteral("charlie"));
    QCOMPARE(w->sortColumn(), 1);
    // "abe" leads although it is lower case, again a case-blind compare. The sort column set by
    // the earlier click holds through the new fill.
    QCOMPARE(column(w, 1), QStringList({"abe", "Xena", "yves", "Zed"}));
    // The name passed to displayTeams selects that team's row wherever the owner sort has placed
    // it.
    QCOMPARE(w->displayedText(w->selectedDisplayRow(), 0), QStringLiteral("charlie"));
}

void ListWindowsTest::raceDateSortsByTheHiddenColumn() {
    addRace({.nmbr = 500, .name = "Winter Classic", .track = "Track 500", .date = "2001-12-15", .status = 1});
    addRace({.nmbr = 501, .name = "New Year Dash", .track = "Track 501", .date = "2002-01-10", .status = 1});
    displayRaces(QStringLiteral("Winter Classic"));
    frmDisplayRaces* w = racesWindow();
    // Column 0 holds a sortable form of the date and is hidden in details view; column 1 shows the
    // date as the user reads it.
    QVERIFY(w->detailsView()->isColumnHidden(0));
    QCOMPARE(column(w, 1), QStringList({"12/15/2001", "1/10/2002"}));
    QCOMPARE(w->displayedText(w->selectedDisplayRow(), 2), QStringLiteral("Winter Classic"));

    // Sorting by name puts "New Year Dash" before "Winter Classic".
    w->headerClicked(2);
    QCOMPARE(column(w, 2), QStringList({"New Year Dash", "Winter Classic"}));
    // A click on the shown date column moves the sort to hidden column 0, which orders by the
    // stored date. So 2001-12-15 comes first, although as text "12/15/2001" > "1/10/2002".
    w->headerClicked(1);
    QCOMPARE(w->sortColumn(), 0);
    QCOMPARE(column(w, 2), QStringList({"Winter Classic", "New Year Dash"}));
    // Columns 4 and 5 show the race type and car type by their looked-up names.
    QCOMPARE(w->displayedText(0, 4), QStringLiteral("Wexford Cup"));
    QCOMPARE(w->displayedText(0, 5), QStringLiteral("Car"));
}

void ListWindowsTest::datesSortByDayInEitherLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("shown");
    // Both expected lists are in date order. As text they would not be: in US form "12/13/2026"
    // sorts before "3/1/2026", and in British form "01/02/2027" (February 2027) sorts before
    // "01/03/2026".
    QTest::newRow("en_US") << ScopedLocale::american()
                           << QStringList({"3/1/2026", "3/8/2026", "12/13/2026", "1/10/2027", "2/1/2027"});
    QTest::newRow("en_GB") << ScopedLocale::british()
                           << QStringList({"01/03/2026", "08/03/2026", "13/12/2026", "10/01/2027", "01/02/2027"});
}

void ListWindowsTest::datesSortByDayInEitherLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QStringList, shown);
    // The locale is in force before any race is added or shown, so every date in the window is
    // formatted under it.
    ScopedLocale scoped(locale);
    // Neither month-first nor day-first text is in date order.
    addRace({.nmbr = 500, .name = "Finale", .track = "Track 500", .date = "2026-12-13", .status = 1});
    addRace({.nmbr = 501, .name = "New Year", .track = "Track 501", .date = "2027-01-10", .status = 1});
    addRace({.nmbr = 502, .name = "Opener", .track = "Track 502", .date = "2026-03-01", .status = 1});
    addRace({.nmbr = 503, .name = "Second", .track = "Track 503", .date = "2026-03-08", .status = 1});
    addRace({.nmbr = 504, .name = "Winter", .track = "Track 504", .date = "2027-02-01", .status = 1});
    displayRaces(QString());
    frmDisplayRaces* w = racesWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w, kWindowWait));
    QCOMPARE(column(w, 1), shown);
    // "Opener" (2026-03-01) is the earliest race and tops the default sort.
    QCOMPARE(w->displayedText(0, 2), QStringLiteral("Opener"));

    // A sort by name, then a click on the date: the sort must fall back to the hidden column 0 and
    // return the date order.
    clickHeader(w, 2);
    clickHeader(w, 1);
    QCOMPARE(w->sortColumn(), 0);
    QCOMPARE(column(w, 1), shown);
    // The icon views show the date as the user reads it, too.
    QCOMPARE(column(w, 0), shown);
}

void ListWindowsTest::leaguesSelectByNumberOnly() {
    displayLeagues(-1);
    // An empty table still builds all seven columns.
    QCOMPARE(leaguesWindow()->detailsView()->header()->count(), 7);
    QCOMPARE(leaguesWindow()->rowCount(), 0);

    addLeague({.nmbr = 500, .name = "Sunday League", .shortName = "L500", .salaryCap = 1500});
    addLeague({.nmbr = 501, .name = "Monday League", .shortName = "L501", .scoringType = 2});
    // A number that matches no league, here -2, leaves no row selected.
    displayLeagues(-2);
    QCOMPARE(leaguesWindow()->selectedDisplayRow(), -1);
    displayLeagues(500);
    frmDisplayLeagues* w = leaguesWindow();
    QCOMPARE(w->selectedLeague()->leagueNmbr(), 500);
    const int row = w->selectedDisplayRow();
    // League 500 was given no scoring type and shows "Standard Points". Columns 3 to 6 show
    // looked-up names and the salary cap formatted as money.
    QCOMPARE(w->displayedText(row, 2), QStringLiteral("Standard Points"));
    QCOMPARE(w->displayedText(row, 3), QStringLiteral("Standard"));
    QCOMPARE(w->displayedText(row, 4), QStringLiteral("$1,500.00"));
    QCOMPARE(w->displayedText(row, 5), QStringLiteral("Wexford Cup"));
    QCOMPARE(w->displayedText(row, 6), QStringLiteral("Car"));
}

// Whatever stores (here a statement through the program's connection, as every store goes), the
// open lists read the data file again; the selected row stays on its entity while it is listed.
void ListWindowsTest::openListsShowWhatIsStoredAndKeepTheirRow() {
    addLeague({.nmbr = 500, .name = "Alpha", .shortName = "L500"});
    addLeague({.nmbr = 501, .name = "Bravo", .shortName = "L501"});
    addLeague({.nmbr = 502, .name = "Charlie", .shortName = "L502"});
    displayScoring(QString());
    displayLeagues(501);
    frmDisplayLeagues* leagues = leaguesWindow();
    frmDisplayScoring* methods = scoringWindow();
    // The sort is set to the name column before the changes, so the rename below moves the
    // selected league to another row.
    clickHeader(leagues, 0);
    QCOMPARE(leagues->selectedLeague()->leagueNmbr(), 501);

    TestDataFile::exec(QStringLiteral("UPDATE leagues SET league_name = 'Zulu' WHERE league_nmbr = 501"));
    TestDataFile::exec(
        QStringLiteral("UPDATE scoring_type SET scoring_type_name = 'Renamed' WHERE scoring_type_nmbr = 1"));
    addRaceType({.nmbr = 500, .name = "Club Series"});
    TestDataFile::exec(QStringLiteral("UPDATE leagues SET race_type_nmbr = 500 WHERE league_nmbr = 502"));
    // The refresh follows the stores through the event loop, so the test waits for it. "Zulu"
    // moves from the middle to the last row, and the selection moves with it to row 2.
    QTRY_COMPARE(column(leagues, 0), QStringList({"Alpha", "Charlie", "Zulu"}));
    QCOMPARE(leagues->selectedLeague()->leagueNmbr(), 501);
    QCOMPARE(leagues->selectedLeague()->leagueName(), QStringLiteral("Zulu"));
    QCOMPARE(leagues->selectedDisplayRow(), 2);
    // Row 2 is league 501, which was given no scoring type. It shows "Renamed", the new name of
    // scoring type 1, so a change in the looked-up table reaches this list.
    QCOMPARE(leagues->displayedText(2, 2), QStringLiteral("Renamed"));
    // Row 1 is "Charlie", league 502, which now points at the race type added just before.
    QCOMPARE(leagues->displayedText(1, 5), QStringLiteral("Club Series"));
    // The scoring methods window refreshes from the same stores.
    QVERIFY(column(methods, 0).contains(QStringLiteral("Renamed")));

    // A row that is gone leaves nothing selected, rather than another league.
    TestDataFile::exec(QStringLiteral("DELETE FROM leagues WHERE league_nmbr = 501"));
    // QTRY_COMPARE waits for the refresh that follows the delete.
    QTRY_COMPARE(leagues->rowCount(), 2);
    QVERIFY(!leagues->selectedLeague());
}

void ListWindowsTest::aListBroughtUpToDateShowsWhatANewListShows_data() {
    QTest::addColumn<int>("sortColumn");
    QTest::newRow("car number") << 0;
    QTest::newRow("driver") << 1;
    QTest::newRow("salary") << 5;
    QTest::newRow("race type, ties in number order") << 6;
}

// An open list follows rows added, changed (its sort column too) and removed, and names changed in
// a looked-up table, round after round: each time it shows exactly what a list filled anew shows,
// row by row, and each row stands for its own entity.
void ListWindowsTest::aListBroughtUpToDateShowsWhatANewListShows() {
    QFETCH(int, sortColumn);
    // A fixed seed with a small linear congruential recurrence gives every run the same cars and
    // steps, so a failure repeats. quint32 arithmetic wraps modulo 2^32. The high bits are used
    // because the low bits of this recurrence repeat with short periods.
    quint32 seed = 20240218;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(n));
    };
    const QStringList drivers = {"ann", "Bob", "cy", "Dee", "eve", "Flo", "gus"};
    QList<int> stored;
    auto putRandomCar = [&](int nmbr) {
        // About one car text in four is "X" plus a number, which sorts as text; the rest are
        // numbers from 0 to 59. Repeated texts are likely, so ties in the sort are exercised.
        const QString txt = next(4) == 0 ? QStringLiteral("X%1").arg(next(30)) : QString::number(next(60));
        // Drawn in a fixed order (salary, driver, race type), so that every compiler builds the same cars.
        const int salary = next(5) * 250;
        const QString driver = drivers.at(next(drivers.size()));
        // Race type 1 or 2; case 4 below swaps a car between these two.
        const int raceType = 1 + next(2);
        addCar({.nmbr = nmbr,
                .raceType = raceType,
                .txt = txt,
                .owner = "Owner",
                .driver = driver,
                .make = "Make",
                .sponsor = "Acme",
                .salary = double(salary)});
        stored << nmbr;
    };
    // Twelve cars numbered 600 to 799 are added before the window opens.
    for (int i = 0; i < 12; ++i)
        putRandomCar(600 + next(200));
    displayCars(-1);
    frmDisplayCars* w = carsWindow();
    // The sort is chosen before the rounds, so every refresh must keep it.
    w->headerClicked(sortColumn);

    for (int round = 0; round < 12; ++round) {
        // Each round makes one to four changes before the window is compared.
        for (int step = 1 + next(4); step > 0; --step) {
            // With no car left, nmbr is 0, which forces case 0 and adds one.
            const int nmbr = stored.isEmpty() ? 0 : stored.at(next(int(stored.size())));
            switch (nmbr == 0 ? 0 : next(6)) {
            case 0:
                putRandomCar(500 + next(400));
                break;
            case 1:
                TestDataFile::exec(QStringLiteral("DELETE FROM cars WHERE car_nmbr = %1").arg(nmbr));
                // removeAll drops every copy of the number, so a later pick never names a deleted
                // car.
                stored.removeAll(nmbr);
                break;
            case 2:
                TestDataFile::exec(
                    QStringLiteral("UPDATE cars SET salary = %1 WHERE car_nmbr = %2").arg(next(5) * 250).arg(nmbr));
                break;
            case 3:
                TestDataFile::exec(QStringLiteral("UPDATE cars SET driver_name = '%1', car_txt = '%2'"
                                                  " WHERE car_nmbr = %3")
                                       .arg(drivers.at(next(drivers.size())))
                                       .arg(next(60))
                                       .arg(nmbr));
                break;
            case 4:
                // 3 - race_type_nmbr swaps 1 and 2, which moves the car in a race type sort.
                TestDataFile::exec(QStringLiteral("UPDATE cars SET race_type_nmbr = 3 - race_type_nmbr"
                                                  " WHERE car_nmbr = %1")
                                       .arg(nmbr));
                break;
            default:
                // Only the name of race type 2 changes. No car row is touched, yet column 6 must
                // show the new name.
                TestDataFile::exec(QStringLiteral("UPDATE race_type_dm SET race_type_name = 'Series %1'"
                                                  " WHERE race_type_nmbr = 2")
                                       .arg(next(9)));
                break;
            }
        }
        // Waits until the open window has caught up with all the changes of this round.
        QTRY_VERIFY(!w->isStale());

        // A window filled from scratch and sorted by the same column is the reference for row
        // count, order and every cell.
        frmDisplayCars fresh;
        fresh.display(-1);
        fresh.headerClicked(sortColumn);
        QCOMPARE(w->rowCount(), fresh.rowCount());
        for (int row = 0; row < w->rowCount(); ++row) {
            // All seven columns are compared, so a tie must fall the same way in both windows.
            for (int col = 0; col < 7; ++col)
                QCOMPARE(w->displayedText(row, col), fresh.displayedText(row, col));
            // Each row is selected by index in turn, and the car behind it must be the one whose
            // text and driver that row displays.
            w->detailsView()->selectionModel()->setCurrentIndex(w->detailsView()->model()->index(row, 0),
                                                                QItemSelectionModel::ClearAndSelect |
                                                                    QItemSelectionModel::Rows);
            QVERIFY(w->selectedCar());
            QCOMPARE(w->selectedCar()->carTxt(), w->displayedText(row, 0));
            QCOMPARE(w->selectedCar()->driverName(), w->displayedText(row, 1));
        }
    }
}

// A list window not on screen leaves the change for later and shows it as soon as it is shown; a
// list none of whose tables changed has nothing to catch up on.
void ListWindowsTest::aListNotShownCatchesUpWhenShown() {
    addTeam({.nmbr = 500, .name = "Comets", .owner = "Owner"});
    // The scoring window is opened as a list whose tables do not change.
    displayScoring(QString());
    displayTeams(QStringLiteral("Comets"));
    frmDisplayTeams* w = teamsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w, kWindowWait));
    w->hide();
    addTeam({.nmbr = 501, .name = "Rockets", .owner = "Owner"});
    // Pending events run, yet the hidden window keeps its single row and is only marked stale.
    settle();
    QCOMPARE(w->rowCount(), 1);
    QVERIFY(w->isStale());
    QVERIFY(!scoringWindow()->isStale());
    w->show();
    // No QTRY here: the catch-up has already happened by the time show returns.
    QCOMPARE(w->rowCount(), 2);
    QVERIFY(!w->isStale());
    // The selected team stays on "Comets" through the catch-up.
    QCOMPARE(w->selectedTeam()->teamName(), QStringLiteral("Comets"));
}

void ListWindowsTest::moneyInTheUsersFormAsThePagesWriteIt_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("shown");
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << 1500.0
                           << QString::fromUtf8("1.500,00\u00a0\u20ac");
    // A negative amount in the locale's own style, never in an accountant's parentheses.
    QTest::newRow("fr_FR, negative") << QLocale(QLocale::French, QLocale::France) << -1168.25
                                     << QString::fromUtf8("-1\u202f168,25\u00a0\u20ac");
    QTest::newRow("en_US, negative") << ScopedLocale::american() << -1168.25 << QStringLiteral("-$1,168.25");
    // Every three digits grouped all the way up, where the locale leaves only a four-digit amount whole.
    QTest::newRow("pl_PL, a million") << QLocale(QLocale::Polish, QLocale::Poland) << 1000000.0
                                      << QString::fromUtf8("1\u00a0000\u00a0000,00\u00a0z\u0142");
    QTest::newRow("es_ES, a million") << QLocale(QLocale::Spanish, QLocale::Spain) << 1000000.0
                                      << QString::fromUtf8("1.000.000,00\u00a0\u20ac");
    QTest::newRow("pt_PT, four digits") << QLocale(QLocale::Portuguese, QLocale::Portugal) << 9999.99
                                        << QString::fromUtf8("9999,99\u00a0\u20ac");
    // A currency without decimals shows a fraction rather than another amount.
    QTest::newRow("ja_JP, a fraction") << QLocale(QLocale::Japanese, QLocale::Japan) << 12500.5
                                       << QString::fromUtf8("\uffe512,500.5");
}

void ListWindowsTest::moneyInTheUsersFormAsThePagesWriteIt() {
    QFETCH(QLocale, locale);
    QFETCH(double, amount);
    QFETCH(QString, shown);
    ScopedLocale scoped(locale);
    // cellMoney is checked directly. The car salary (column 5) and the league salary cap (column
    // 4) must then show the same text.
    QCOMPARE(cellMoney(amount), shown);
    addCar({.nmbr = 500,
            .txt = "9",
            .owner = "Owner",
            .driver = "Nine",
            .make = "Make",
            .sponsor = "Acme",
            .salary = amount});
    displayCars(500);
    QCOMPARE(carsWindow()->displayedText(carsWindow()->selectedDisplayRow(), 5), shown);
    addLeague({.nmbr = 500, .name = "Sunday League", .shortName = "L500", .salaryCap = amount});
    displayLeagues(500);
    QCOMPARE(leaguesWindow()->displayedText(leaguesWindow()->selectedDisplayRow(), 4), shown);
}

void ListWindowsTest::viewModesFollowListViewMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("icons");
    // Modes 1, 2 and 4 are used as given, while 0 and 5 fall back to details (3). The large icon,
    // list and small icon modes all use the icon view.
    QTest::newRow("0 is details") << 0 << 3 << false;
    QTest::newRow("large icons") << 1 << 1 << true;
    QTest::newRow("list") << 2 << 2 << true;
    QTest::newRow("details") << 3 << 3 << false;
    QTest::newRow("small icons") << 4 << 4 << true;
    QTest::newRow("5 is details") << 5 << 3 << false;
}

void ListWindowsTest::viewModesFollowListViewMode() {
    QFETCH(int, mode);
    QFETCH(int, shown);
    QFETCH(bool, icons);
    // listViewMode is set before the teams window is displayed, so the window takes this mode when
    // it is filled.
    commands().listViewMode = [mode] { return mode; };
    addTeam({.nmbr = 500, .name = "Rockets", .owner = "Owner"});
    addTeam({.nmbr = 501, .name = "Comets", .owner = "Owner"});
    displayTeams(QStringLiteral("Rockets"));
    frmDisplayTeams* w = teamsWindow();
    QCOMPARE(w->viewMode(), shown);
    QCOMPARE(w->currentView() == w->iconView(), icons);
    // Only the view for the chosen mode is expected on screen.
    QCOMPARE(w->currentView()->isVisible(), true);
    // Both views show the same selection.
    QCOMPARE(w->iconView()->selectionModel(), w->detailsView()->selectionModel());
    QCOMPARE(w->selectedTeam()->teamName(), QStringLiteral("Rockets"));
}

void ListWindowsTest::keysAndMouseRunTheCommands() {
    QList<QPair<EntityKind, QPoint>> popups;
    // The menu requests are recorded with their kind and position instead of showing a menu.
    commands().popupEntityMenu = [&popups](EntityKind kind, const QPoint& at) { popups.append({kind, at}); };
    addRace({.nmbr = 500, .name = "Opener", .track = "Track 500", .date = "2024-02-18", .status = 1});
    addRace({.nmbr = 501, .name = "Midseason", .track = "Track 501", .date = "2024-06-02", .status = 1});
    addRace({.nmbr = 502, .name = "Finale", .track = "Track 502", .date = "2024-11-10", .status = 1});
    displayRaces(QString());
    frmDisplayRaces* w = racesWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w, kWindowWait));
    QTreeView* view = w->detailsView();

    int edited = 0;
    // Return and a double-click open the highlighted or clicked race, and Insert starts a new one.
    // All three go through editRace, so the count must reach 3.
    commands().editRace = [&edited](cRaces&) { ++edited; };
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Insert);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 2)).center());
    // Cleared before the menu part, so that later keys are not counted.
    commands().editRace = nullptr;
    QCOMPARE(edited, 3);

    // The pop-up menu: the right button (through the window, where Qt turns it into a request for the
    // menu) at the pointer; the Menu key and Shift+F10 at the highlighted row.
    QVERIFY(activeNow(w));
    const QPoint pointer = view->visualRect(view->model()->index(0, 2)).center();
    // Sent to the window handle in window coordinates, so Qt produces the context menu request
    // itself.
    QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, view->viewport()->mapTo(w, pointer));
    view->setFocus();
    // End highlights the last row. The Menu key and Shift+F10 must then place the menu within that
    // row's span from column 1 to column 5.
    QTest::keyClick(keyTarget(), Qt::Key_End);
    pressMenuKey();
    QTest::keyClick(keyTarget(), Qt::Key_F10, Qt::ShiftModifier);
    const QRect lastRow =
        view->visualRect(view->model()->index(2, 1)).united(view->visualRect(view->model()->index(2, 5)));
    QCOMPARE(popups.size(), 3);
    // The right click places the menu at the pointer, in global coordinates.
    QCOMPARE(popups[0], qMakePair(EntityKind::Race, view->viewport()->mapToGlobal(pointer)));
    for (const auto& [kind, at] : {popups[1], popups[2]})
        QVERIFY(kind == EntityKind::Race && lastRow.contains(view->viewport()->mapFromGlobal(at)));

    // The keys move the highlight itself, in a list view and in the details (first column hidden).
    w->setView(2);
    QString opened;
    commands().editRace = [&opened](cRaces& race) { opened = race.raceName(); };
    // In date order the rows are Opener, Midseason, Finale: Home, Down, Down, Up leaves row 1, and
    // Return opens "Midseason".
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return})
        QTest::keyClick(w->currentView(), key);
    QCOMPARE(opened, QStringLiteral("Midseason"));
    // Both views share one selection model, so the highlight is still on row 1 after the switch.
    // Down moves it to "Finale".
    w->setView(3);
    QTest::keyClick(view, Qt::Key_Down);
    // The confirmation is answered No, so the race count stays at 3. The box's title is the race's
    // name.
    ui().answers = {AnswerNo};
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Are you sure you want to delete Race?"));
    QCOMPARE(ui().boxes[0].title, QStringLiteral("Finale"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM races"), 3);
}

namespace {

// In a list of three or more rows, with the real editor: End, then Insert and Escape (nothing made)
// leave the last row highlighted; Return and a double-click (through the window, as a person's comes)
// open the editor on the row highlighted or clicked; Up and Delete (answered Yes) highlight the row
// that took the deleted one's place, and the keys go on from there.
template <class Editor, class Object>
void commandsKeepTheirRow(ListWindow* w, std::function<void(Object&)>& edit, int nameColumn, RecordingUi& ui) {
    // The command shows the real editor as a modal window on the list.
    edit = [w](Object& object) { Editor(w).showWith(object); };
    QStringList opened;
    // Every 10 ms the timer looks for the editor as the active modal window. It records the title
    // and presses Escape, so each modal loop returns without anything being stored.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        // The Escape is only sent once the editor is the active window, so the key reaches the
        // editor and not the list.
        if (auto* e = qobject_cast<Editor*>(QApplication::activeModalWidget()); e && e->isActiveWindow()) {
            opened << e->windowTitle();
            QTest::keyClick(keyTarget(), Qt::Key_Escape);
        }
    });
    closer.start(10);
    QVERIFY(activeNow(w));
    // Focus is given to the current view before the first key.
    w->takeKeys();
    const auto press = [w](Qt::Key key) {
        // After a modal window closes, focus returns asynchronously, so each key waits until the
        // list's view has it again.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), w->currentView(), kWindowWait);
        QTest::keyClick(keyTarget(), key);
    };
    const int last = w->rowCount() - 1;
    const QString lastName = w->displayedText(last, nameColumn);
    press(Qt::Key_End);
    // Insert with Escape makes nothing, and the highlight stays on the last row.
    press(Qt::Key_Insert);
    QCOMPARE(w->selectedDisplayRow(), last);
    press(Qt::Key_Return);
    QAbstractItemView* view = w->currentView();
    const QPoint first = view->visualRect(view->model()->index(0, nameColumn)).center();
    // The double-click is on row 0, sent through the window handle as a user's click arrives.
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, view->viewport()->mapTo(w, first));
    // Three editors were opened: by Insert, by Return on the last row, and by the double-click on
    // row 0. The titles of the last two end with their row's name.
    QCOMPARE(opened.size(), 3);
    QVERIFY2(opened[1].endsWith(" - " + lastName) && opened[2].endsWith(" - " + w->displayedText(0, nameColumn)),
             qPrintable(opened.join('|')));
    QCOMPARE(w->selectedDisplayRow(), 0);

    press(Qt::Key_End);
    // End then Up highlights the row before last. Once it is deleted, the old last row takes its
    // place, at last - 1.
    press(Qt::Key_Up);
    ui.clear();
    ui.answers = {AnswerYes};
    press(Qt::Key_Delete);
    QCOMPARE(ui.boxes.size(), 1);
    QCOMPARE(w->selectedDisplayRow(), last - 1);
    QCOMPARE(w->displayedText(last - 1, nameColumn), lastName);
    press(Qt::Key_Up);
    // Up continues from the new highlight, not from where the deleted row was.
    QCOMPARE(w->selectedDisplayRow(), last - 2);
    // Cleared because the lambda captures w, which cleanup deletes.
    edit = nullptr;
}

} // namespace

void ListWindowsTest::theCommandsKeepTheirRowInEveryList() {
    for (int i = 0; i < 3; ++i) {
        addTeam({.nmbr = 500 + i, .name = QStringLiteral("Team %1").arg(i), .owner = "Owner"});
        addRace({.nmbr = 500 + i,
                 .name = QStringLiteral("Race %1").arg(i),
                 .track = "Track",
                 .date = QStringLiteral("2024-0%1-01").arg(i + 1),
                 .status = 1});
        addLeague({.nmbr = 500 + i, .name = QStringLiteral("League %1").arg(i), .shortName = "L"});
        addScoringType({.nmbr = 500 + i, .name = QStringLiteral("Zz Method %1").arg(i)});
    }
    displayTeams(QString());
    commandsKeepTheirRow<frmTeam>(teamsWindow(), commands().editTeam, 0, ui());
    displayRaces(QString());
    // In the races list the name is in column 2, after the hidden date and the shown date.
    commandsKeepTheirRow<frmRace>(racesWindow(), commands().editRace, 2, ui());
    displayLeagues(-1);
    commandsKeepTheirRow<frmLeague>(leaguesWindow(), commands().editLeague, 0, ui());
    displayScoring(QString());
    commandsKeepTheirRow<frmScoring>(scoringWindow(), commands().editScoring, 0, ui());
}

// A race added through the race window is the row selected afterwards, as a new entry of the
// other lists is; the list keeps its sort column.
void ListWindowsTest::aNewRaceIsSelectedOnceAdded() {
    addRace({.nmbr = 500, .name = "Opener", .track = "Track 500", .date = "2024-02-18", .status = 1});
    addRace({.nmbr = 501, .name = "Finale", .track = "Track 501", .date = "2024-11-10", .status = 1});
    displayRaces(QStringLiteral("Finale"));
    frmDisplayRaces* w = racesWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w, kWindowWait));
    commands().editRace = [](cRaces& race) {
        frmRace editor;
        // whileModal runs the filling once the frmRace modal window is up; the lambda ends with a
        // click on OK.
        whileModal<frmRace>([](frmRace* window) {
            // Click, select all, then type, so that the typed text replaces whatever the box
            // already holds.
            auto type = [window](const char* name, const QString& text) {
                auto* box = window->findChild<QLineEdit*>(QLatin1String(name));
                QTest::mouseClick(box, Qt::LeftButton);
                box->selectAll();
                QTest::keyClicks(box, text);
            };
            type("txtRaceName", QStringLiteral("Midsummer 300"));
            type("txtTrackName", QStringLiteral("Bay Oval"));
            for (const char* name : {"cmbRaceType", "cmbCarType"}) {
                auto* list = window->findChild<QComboBox*>(QLatin1String(name));
                // The item whose data is 1 is chosen. activated is emitted by hand because
                // setCurrentIndex alone does not emit it.
                list->setCurrentIndex(list->findData(1));
                emit list->activated(list->currentIndex());
            }
            // The date is typed in month/day/year form.
            type("txtRaceDate", QStringLiteral("6/21/2024"));
            QTest::mouseClick(window->okButton(), Qt::LeftButton);
        });
        editor.showWith(race);
    };
    QTest::keyClick(w->detailsView(), Qt::Key_Insert);
    commands().editRace = nullptr;
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM races"), 3);
    QCOMPARE(w->displayedText(w->selectedDisplayRow(), 2), QStringLiteral("Midsummer 300"));
    // Sorted by date, the race of 2024-06-21 falls between February's and November's.
    QCOMPARE(column(w, 2), QStringList({"Opener", "Midsummer 300", "Finale"}));
    settle();
    // After pending events run, the selection is still on the new race.
    QCOMPARE(w->displayedText(w->selectedDisplayRow(), 2), QStringLiteral("Midsummer 300"));
}

// With QV_SCREENSHOT_DIR set, saves a picture of each list window in details view.
void ListWindowsTest::screenshots() {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    // Without the variable the test is skipped, so ordinary runs write no files.
    if (dir.isEmpty())
        QSKIP("QV_SCREENSHOT_DIR not set");
    addLeague({.nmbr = 500, .name = "Sunday Night League", .shortName = "L500", .salaryCap = 50000});
    addLeague({.nmbr = 501, .name = "Office Pool", .shortName = "L501", .scoringType = 2});
    addLeague({.nmbr = 502, .name = "Open Wheel Friends", .shortName = "L502", .salaryCap = 25000});
    addTeam({.nmbr = 500, .name = "Rockets", .owner = "Ann Baker"});
    addTeam({.nmbr = 501, .name = "Comets", .owner = "Carl Dunn"});
    addTeam({.nmbr = 502, .name = "Lightning", .owner = "Eve Ford"});
    addCar({.nmbr = 500,
            .txt = "24",
            .owner = "Owner",
            .driver = "Red Dalton",
            .make = "Make",
            .sponsor = "Acme",
            .group = 1,
            .salary = 15000});
    addCar({.nmbr = 501,
            .txt = "3",
            .owner = "Owner",
            .driver = "Sam Ortega",
            .make = "Make",
            .sponsor = "Acme",
            .group = 2,
            .salary = 12500});
    addCar({.nmbr = 502,
            .carType = 2,
            .txt = "10",
            .owner = "Owner",
            .driver = "Lee Park",
            .make = "Make",
            .sponsor = "Acme",
            .salary = 9000});
    addCar({.nmbr = 503,
            .raceType = 6,
            .txt = "44",
            .owner = "Owner",
            .driver = "Max Holm",
            .make = "Make",
            .sponsor = "Acme",
            .salary = 30000});
    addRace({.nmbr = 500, .name = "Season Opener", .track = "Track 500", .date = "2024-02-18", .status = 1});
    addRace({.nmbr = 501, .name = "Desert 400", .track = "Track 501", .date = "2024-03-03", .status = 1});
    addRace({.nmbr = 502,
             .name = "Harbour Grand Prix",
             .track = "Track 502",
             .date = "2024-03-24",
             .raceType = 6,
             .status = 1});
    addScoringType({.nmbr = 500, .name = "House Rules"});

    displayLeagues(-1);
    displayTeams(QString());
    displayCars(-1);
    displayRaces(QString());
    displayScoring(QString());
    const QList<QPair<ListWindow*, QString>> shots = {{leaguesWindow(), QStringLiteral("list-leagues.png")},
                                                      {teamsWindow(), QStringLiteral("list-teams.png")},
                                                      {carsWindow(), QStringLiteral("list-cars.png")},
                                                      {racesWindow(), QStringLiteral("list-races.png")},
                                                      {scoringWindow(), QStringLiteral("list-scoring.png")}};
    for (const auto& [window, name] : shots) {
        QVERIFY(QTest::qWaitForWindowExposed(window, kWindowWait));
        // Wide enough to show every column.
        window->resize(std::max(window->width(), window->detailsView()->header()->length() + 8),
                       std::min(window->height(), 360));
        // The grab is saved under the file name given for the window in shots, inside the
        // directory from the environment variable; a failed save fails the test.
        QVERIFY(window->grab().save(QDir(dir).filePath(name)));
    }
}

// QTEST_MAIN builds the application object these widgets need and runs every private slot as a
// test.
QTEST_MAIN(ListWindowsTest)
#include "tst_list_windows.moc"
