/*
 * Drives the single pick editor frmTeamCar and the multi-row editor frmTeamCarMultiple the way a
 * user would: it sets widget text, moves the focus and clicks buttons or presses keys. It then
 * checks the message boxes that RecordingUi records and the rows counted in the team_car table.
 * Each test seeds leagues, cars, races and holdings through the helper functions and opens a
 * window with openSingle or openMultiple. It types through typeAndLeave or key clicks so the
 * editors' leave-the-box checks run, then stores with applyChanges, addTeamCars or the Apply and
 * OK buttons. Windows must be shown and active before typing, because several checks depend on
 * which widget holds the focus. Each data-driven test pairs a _data method, which declares the
 * columns and rows, with a test that fetches them.
 */
#include "ScopedLocale.h"
#include "TeamTestHelpers.h"
#include "data/cTeamCar.h"
#include "editors/teams/frmTeamCar.h"
#include "editors/teams/frmTeamCarMultiple.h"
#include "kit/EditorGrid.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// The single and multiple pick editors, driven through their boxes and buttons. Team 500 plays
// race type 1 by cars in league 700 (cap given per test) and in league 701 (no cap).
class PickEditorTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void salaryCapAtItsEdge_data();
    void salaryCapAtItsEdge();
    void teamInNoLeagueHasNoLimits();
    void groupLimitCountsOnlyOpenPicks_data();
    void groupLimitCountsOnlyOpenPicks();
    void terminatedPickSkipsLimitsButLowersAvailable();
    void changingAStoredPickDoesNotCountItTwice();
    void effectiveDateMustFollowLatestPostedRace();
    void terminationDateRules();
    void pickEndingTheDayAnotherBegins();
    void applyEmptiesTheWindowAndLowersTheCaps();
    void afterApplyTheNextPickIsTypedFromTheCar_data();
    void afterApplyTheNextPickIsTypedFromTheCar();
    void movedEffectiveDateReplacesTheRow();
    void refusedStoreKeepsTheFields();
    void multipleSumsRowsAgainstTheCap_data();
    void multipleSumsRowsAgainstTheCap();
    void multipleNeedsEffectiveDatesAndStoresRowsOnce();
    void multipleAvailableSalaryFollowsTheRows();
    void datesTypedInAnyOrderAreJudgedOnStore();
    void oneCarIsNotHeldTwiceOnADay();
    void multipleHoldsTheRulesOverTheWholeBatch();
    void aCarIsTypedByWhatTheListsShowForIt();

private:
    // Finds a line edit of the window by its object name; findChild returns null when no child has
    // that name, so a wrong name shows up as a null pointer.
    template <class W> static QLineEdit* box(W& w, const QString& name) {
        // The template keyword is needed because findChild is a member template called on the
        // dependent type W.
        return w.template findChild<QLineEdit*>(name);
    }
    template <class W> static QPushButton* button(W& w, const char* name) {
        return w.template findChild<QPushButton*>(QLatin1String(name));
    }
    // Picks a car by the text the list shows. setCurrentIndex alone does not emit activated, which
    // Qt sends only for a user's choice, so the signal is emitted by hand and the window reacts as
    // to a click. If the text is absent, QVERIFY records the failure and returns from this helper
    // only, so the caller goes on.
    static void chooseCar(QComboBox* combo, const QString& text) {
        const int i = combo->findText(text);
        QVERIFY(i >= 0);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // Types into a box and leaves it, as the user would with Tab.
    static void typeAndLeave(QLineEdit* box, const QString& text, QWidget* next) {
        // The box must hold the focus first, so that moving the focus away counts as leaving it.
        box->setFocus();
        box->setText(text);
        // Tab is given as the reason so the move reaches the window as keyboard navigation.
        next->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents(); // a refused box gets the focus back once the change is done
    }
    // The grid helpers return null when the cell at that row and column is not of the cast type.
    static QComboBox* gridCar(frmTeamCarMultiple& w, int row) {
        return qobject_cast<QComboBox*>(w.grid()->cell(row, frmTeamCarMultiple::CarColumn));
    }
    static QLineEdit* gridEfctv(frmTeamCarMultiple& w, int row) {
        return qobject_cast<QLineEdit*>(w.grid()->cell(row, frmTeamCarMultiple::EfctvDtColumn));
    }
    static QLineEdit* gridTerm(frmTeamCarMultiple& w, int row) {
        return qobject_cast<QLineEdit*>(w.grid()->cell(row, frmTeamCarMultiple::TermDtColumn));
    }
    // Fills the single editor with the pick and the team's current salary, then waits for the
    // window to be active, because the date and car checks run on focus changes that need an
    // active window. Boxes raised while opening are cleared so each test sees only its own.
    void openSingle(frmTeamCar& w, cTeamCar& pick, Currency teamSalary) {
        w.fillWith(pick, teamSalary);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, kWindowWait));
        ui().clear();
    }
    // The multiple pick editor of team 500, shown and active.
    void openMultiple(frmTeamCarMultiple& w, Currency teamSalary) {
        // Unlike openSingle, this does not clear the recorded boxes; tests that count boxes clear
        // them themselves.
        cTeam team;
        team.load(500);
        w.fillWith(team, teamSalary);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w, kWindowWait));
    }
    // Counts the team_car rows that match the SQL condition, which is pasted into the query as it
    // is; the default 1=1 counts every row.
    static int holdings(const QString& where = QStringLiteral("1=1")) {
        return TestDataFile::count(QStringLiteral("SELECT count(*) FROM team_car WHERE ") + where);
    }
    RecordingUi& ui() { return m_data->ui(); }

    // Created in init and reset in cleanup, so every test starts from a new data file.
    std::unique_ptr<TestDataFile> m_data;
    // The first of March 2026 in the M/D/YYYY form that the date boxes take and show back.
    const QString day1 = QStringLiteral("3/1/2026");
};

void PickEditorTest::init() {
    // A fresh data file for every test, so no holding, race or limit set by one test reaches the
    // next.
    m_data = std::make_unique<TestDataFile>();
    QVERIFY(m_data->ok());
    addTeam({.nmbr = 500, .name = "Racers", .owner = "Owner"});
    addLeague({.nmbr = 700, .name = "Capped", .shortName = "L700", .salaryCap = 2000});
    addLeague({.nmbr = 701, .name = "Open", .shortName = "L701"});
    // Team 500 is a member of both the capped league 700 (cap 2000) and the open league 701.
    addMember({.league = 700, .team = 500});
    addMember({.league = 701, .team = 500});
    // Car 11 has no group; cars 22 and 33 share group 1, shown as Group A. Car 44 has carType 2
    // and Top Bonus has carType 3; neither is in the single editor's list, which holds three cars.
    addCar({.nmbr = 600, .txt = "11", .driver = "Ann", .salary = 1000});
    addCar({.nmbr = 601, .txt = "22", .driver = "Bo", .group = 1, .salary = 500});
    addCar({.nmbr = 602, .txt = "33", .driver = "Cy", .group = 1, .salary = 300});
    addCar({.nmbr = 603, .carType = 2, .txt = "44", .driver = "Dee", .salary = 10});
    addCar({.nmbr = 604, .carType = 3, .txt = "Top Bonus", .driver = "Top Bonus"});
}

void PickEditorTest::cleanup() {
    m_data.reset();
}

// Cap 2000 with team salary 1000 leaves exactly 1000 for car 11 (salary 1000), so the pick is
// stored; 1000.01 leaves 999.99 and the pick is refused. With cap 500 the team at 600 is already
// over before any car. A cap of 0 means no cap, so even 99999 passes.
void PickEditorTest::salaryCapAtItsEdge_data() {
    QTest::addColumn<QString>("cap");
    QTest::addColumn<double>("teamSalary");
    QTest::addColumn<bool>("stored");
    QTest::newRow("salary equals what is left") << "2000" << 1000.0 << true;
    QTest::newRow("one cent more than is left") << "2000" << 1000.01 << false;
    QTest::newRow("already over the cap") << "500" << 600.0 << false;
    QTest::newRow("no cap") << "0" << 99999.0 << true;
}

void PickEditorTest::salaryCapAtItsEdge() {
    QFETCH(QString, cap);
    QFETCH(double, teamSalary);
    QFETCH(bool, stored);
    // The cap comes in as text and is pasted into the UPDATE.
    TestDataFile::exec(QStringLiteral("UPDATE leagues SET salary_cap = ") + cap +
                       QStringLiteral(" WHERE league_nmbr = 700"));
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency::fromDouble(teamSalary));
    chooseCar(w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt")), QStringLiteral("11"));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), day1, box(w, QStringLiteral("txtTermDt")));
    // applyChanges returns whether the pick was stored, and the row count in team_car must agree.
    QCOMPARE(w.applyChanges(), stored);
    QCOMPARE(holdings(), stored ? 1 : 0);
    if (!stored) {
        // The single editor's refusal is a critical box with the application's title.
        QCOMPARE(ui().lastBoxText(),
                 QStringLiteral("Adding this Car/Driver will exceed at least one Leagues salary Cap."));
        QCOMPARE(ui().boxes.last().icon, MsgIcon::Critical);
        QCOMPARE(ui().boxes.last().title, QStringLiteral("Quorvanti"));
    } else {
        // The locked salary is the car's salary at the time of the pick.
        QCOMPARE(TestDataFile::scalar(QStringLiteral("SELECT locked_salary FROM team_car")).toDouble(), 1000.0);
    }
}

void PickEditorTest::teamInNoLeagueHasNoLimits() {
    // With no league_teams rows the team belongs to no league, so neither the cap nor the group
    // limit of 0 can refuse car 22, even at a team salary of one million.
    TestDataFile::exec(QStringLiteral("DELETE FROM league_teams"));
    setGroupLimit(1, 0);
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency::fromDouble(1e6));
    QCOMPARE(w.findChild<QTreeWidget*>(QStringLiteral("lvwLeagues"))->topLevelItemCount(), 0);
    chooseCar(w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt")), QStringLiteral("22"));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), day1, box(w, QStringLiteral("txtTermDt")));
    QVERIFY(w.applyChanges());
    QCOMPARE(holdings(), 1);
}

// A held pick of car 33 (group 1) is open when heldTermIso is empty and ended on 2/1/2026
// otherwise. At limit 1 the open pick refuses car 22; an ended pick does not count; limit 2 leaves
// room; limit 0 refuses even with no open pick.
void PickEditorTest::groupLimitCountsOnlyOpenPicks_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("heldTermIso");
    QTest::addColumn<bool>("stored");
    QTest::newRow("limit reached by an open pick") << 1 << QString() << false;
    QTest::newRow("ended pick does not count") << 1 << QStringLiteral("2026-02-01") << true;
    QTest::newRow("room for one more") << 2 << QString() << true;
    QTest::newRow("limit zero refuses every pick") << 0 << QStringLiteral("2026-02-01") << false;
}

void PickEditorTest::groupLimitCountsOnlyOpenPicks() {
    QFETCH(int, limit);
    QFETCH(QString, heldTermIso);
    QFETCH(bool, stored);
    setGroupLimit(1, limit);
    addHolding({.team = 500,
                .car = 602,
                .from = "2026-01-01",
                .to = heldTermIso.isEmpty() ? std::nullopt : std::optional(heldTermIso),
                .lockedSalary = 300});
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency());
    chooseCar(w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt")), QStringLiteral("22"));
    // Group 1 is shown as Group A as soon as the car is chosen.
    QCOMPARE(box(w, QStringLiteral("txtGroup"))->text(), QStringLiteral("Group A"));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), day1, box(w, QStringLiteral("txtTermDt")));
    QCOMPARE(w.applyChanges(), stored);
    // Only car 22's rows are counted, because the held car 33 row is always present.
    QCOMPARE(holdings(QStringLiteral("car_nmbr = 601")), stored ? 1 : 0);
    if (!stored)
        QCOMPARE(ui().lastBoxText(),
                 QStringLiteral("Adding this Car/Driver will exceed the number of Cars/Drivers for Group Group A."));
}

void PickEditorTest::terminatedPickSkipsLimitsButLowersAvailable() {
    // Limit 0 would refuse an open pick of car 22, but a pick with a termination date is not held
    // against the group limit. It still counts toward the capped league: 2000 cap - 1900 team
    // salary - 500 for car 22 = -400, shown as -$400.00.
    setGroupLimit(1, 0);
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency::fromDouble(1900));
    chooseCar(w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt")), QStringLiteral("22"));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), day1, box(w, QStringLiteral("txtTermDt")));
    typeAndLeave(box(w, QStringLiteral("txtTermDt")), QStringLiteral("4/1/2026"), box(w, QStringLiteral("txtEfctvDt")));
    QVERIFY(w.applyChanges());
    // The stored termination date is read back in ISO form.
    QCOMPARE(TestDataFile::scalar(QStringLiteral("SELECT term_dt FROM team_car")).toString(),
             QStringLiteral("2026-04-01"));
    auto* leagues = w.findChild<QTreeWidget*>(QStringLiteral("lvwLeagues"));
    QCOMPARE(leagues->topLevelItem(0)->text(2), QStringLiteral("-$400.00"));
    // The second league row is league 701, whose name Open sits in column 1.
    QCOMPARE(leagues->topLevelItem(1)->text(1), QStringLiteral("Open"));
}

void PickEditorTest::changingAStoredPickDoesNotCountItTwice() {
    // The team is exactly at the cap and at its group's limit through this very pick.
    setGroupLimit(1, 1);
    TestDataFile::exec(QStringLiteral("UPDATE leagues SET salary_cap = 500 WHERE league_nmbr = 700"));
    // Car 22 is stored at its locked salary of 500, which alone fills the cap of 500 and the
    // group's one open pick. Counting the pick a second time would make 1000 and two picks.
    addHolding({.team = 500, .car = 601, .from = "2026-01-01", .lockedSalary = 500});
    cTeamCarCollection held;
    held.load(500);
    cTeamCar& pick = *held.Item(1);
    frmTeamCar w;
    openSingle(w, pick, Currency::fromDouble(500));
    // A stored pick keeps its car: the list is disabled and the title says Update.
    QVERIFY(!w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt"))->isEnabled());
    QCOMPARE(w.windowTitle(), QStringLiteral("Update Car 22 for Racers"));
    // Apply starts enabled for a stored pick, while a new pick's Apply starts disabled.
    QVERIFY(button(w, "cmdApply")->isEnabled());
    QVERIFY(w.applyChanges());
    // No box: neither the cap nor the group limit counted this pick twice.
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(holdings(), 1);
}

void PickEditorTest::effectiveDateMustFollowLatestPostedRace() {
    // Race 800 on 3/1 gets a posted result, race 801 on 3/8 gets none, and race 802 is of raceType
    // 2. The refusal names 3/1, so only the posted race of the team's series sets the bound, and a
    // date on that very day is refused.
    addRace({.nmbr = 800, .name = "Opener", .track = "Track 800", .date = "2026-03-01", .status = 1});
    addRace({.nmbr = 801, .name = "Later", .track = "Track 801", .date = "2026-03-08", .status = 1});
    addRace(
        {.nmbr = 802, .name = "Other series", .track = "Track 802", .date = "2026-05-01", .raceType = 2, .status = 1});
    addTeam({.nmbr = 501, .name = "Rivals", .owner = "Owner"});
    // The results belong to team 501, and the pick has no car yet when it is refused. The check
    // therefore rests on races with posted results, not on this team's or car's own results.
    addTeamResult({.race = 800, .car = 600, .team = 501, .league = 700});
    addTeamResult({.race = 802, .car = 600, .team = 501, .league = 700});
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency());
    QLineEdit* efctv = box(w, QStringLiteral("txtEfctvDt"));
    QLineEdit* term = box(w, QStringLiteral("txtTermDt"));

    // An ISO date is read as a date and shown back in M/D/YYYY form even though it is refused; the
    // pick's own date stays unset and the focus returns to the box.
    typeAndLeave(efctv, QStringLiteral("2026-03-01"), term);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Results have been posted for races after this date.\n"
                                                "This Car/Driver must be made effective after 3/1/2026."));
    QCOMPARE(QApplication::focusWidget(), efctv);
    QCOMPARE(efctv->text(), QStringLiteral("3/1/2026"));
    QVERIFY(!pick.efctvDt().isValid());

    ui().clear();
    // Text that is no date is refused with a hint whose example year comes from today().
    typeAndLeave(efctv, QStringLiteral("abc"), term);
    QCOMPARE(ui().lastBoxText(),
             QStringLiteral("Invalid Entry\r\nType the date in the form M/D/YYYY, for example 12/31/") +
                 QString::number(today().year()) + QLatin1Char('.'));
    QCOMPARE(QApplication::focusWidget(), efctv);

    ui().clear();
    // 3/2/2026 is after the posted race: there is no box, the pick takes the date, and the focus
    // moves on to the termination box.
    typeAndLeave(efctv, QStringLiteral("3/2/2026"), term);
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(pick.efctvDt(), QDate(2026, 3, 2));
    QCOMPARE(QApplication::focusWidget(), term);

    // A blank box passes on leaving but is still required to store.
    typeAndLeave(efctv, QString(), term);
    QVERIFY(ui().boxes.isEmpty());
    // Car 11 is chosen so that the missing date, not the missing car, is what the store refuses.
    chooseCar(w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt")), QStringLiteral("11"));
    QVERIFY(!w.applyChanges());
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Effective Date is a required field"));
    QCOMPARE(holdings(), 0);
}

void PickEditorTest::terminationDateRules() {
    // Car 11 is held from 3/1 and scored for team 500 in race 800 on 3/8.
    addRace({.nmbr = 800, .name = "Opener", .track = "Track 800", .date = "2026-03-08", .status = 1});
    addHolding({.team = 500, .car = 600, .from = "2026-03-01", .lockedSalary = 1000});
    addTeamResult({.race = 800, .car = 600, .team = 500, .league = 700});
    cTeamCarCollection held;
    held.load(500);
    cTeamCar& pick = *held.Item(1);
    frmTeamCar w;
    openSingle(w, pick, Currency::fromDouble(1000));
    QLineEdit* efctv = box(w, QStringLiteral("txtEfctvDt"));
    QLineEdit* term = box(w, QStringLiteral("txtTermDt"));

    // The stored effective date precedes the posted race; passing through its box judges nothing.
    efctv->setFocus();
    term->setFocus(Qt::TabFocusReason);
    QVERIFY(ui().boxes.isEmpty());

    // A termination on the day of the scored race is refused; it must fall after 3/8.
    typeAndLeave(term, QStringLiteral("3/8/2026"), efctv);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Car has been scored for this Team beyond this date.\n"
                                                "Termination date must be set beyond latest scored race."));
    QCOMPARE(QApplication::focusWidget(), term);

    // Apply and OK first finish the box that has the focus: a refused date stops them.
    QTest::mouseClick(button(w, "cmdOK"), Qt::LeftButton);
    // The window stays open and the held row still has no termination date.
    QVERIFY(w.isVisible());
    QVERIFY(!TestDataFile::scalar(QStringLiteral("SELECT term_dt FROM team_car")).isValid() ||
            TestDataFile::scalar(QStringLiteral("SELECT term_dt FROM team_car")).isNull());

    ui().clear();
    // The effective date 3/10 is after the scored race and is accepted; a termination on the same
    // day is refused because it must be strictly later.
    typeAndLeave(efctv, QStringLiteral("3/10/2026"), term);
    typeAndLeave(term, QStringLiteral("3/10/2026"), efctv);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Termination Date must be greater then Effective Date"));

    ui().clear();
    // 3/11 is one day later and goes into the pick; a blank box, even a single space, then clears
    // the termination date.
    typeAndLeave(term, QStringLiteral("3/11/2026"), efctv);
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(pick.termDt(), QDate(2026, 3, 11));
    typeAndLeave(term, QStringLiteral(" "), efctv);
    QVERIFY(!pick.termDt().isValid());
}

void PickEditorTest::pickEndingTheDayAnotherBegins() {
    // The held pick of car 11 ends on 4/1; the new one of the same car starts that day.
    setGroupLimit(1, 1);
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .to = "2026-04-01", .lockedSalary = 1000});
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency());
    chooseCar(w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt")), QStringLiteral("11"));
    // A pick that starts on the day the held pick ends is not an overlap, so a second, open row
    // for car 600 is stored.
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), QStringLiteral("4/1/2026"), box(w, QStringLiteral("txtTermDt")));
    QVERIFY(w.applyChanges());
    QCOMPARE(holdings(QStringLiteral("car_nmbr = 600")), 2);
    QCOMPARE(holdings(QStringLiteral("car_nmbr = 600 AND term_dt IS NULL AND efctv_dt = '2026-04-01'")), 1);

    // The team scores with the car under its new pick; the ended pick, opened and stored again as it
    // is, still ends before that race.
    addRace({.nmbr = 800, .name = "Spring", .track = "Track 800", .date = "2026-04-05", .status = 1});
    // The result on 4/5 lies inside the new open pick, so it does not stop the ended pick's
    // termination date of 4/1.
    addTeamResult({.race = 800, .car = 600, .team = 500, .league = 700});
    cTeamCarCollection held;
    // loadTeamCar returns the number of picks team 500 has of car 600: the ended one and the new
    // one.
    QCOMPARE(held.loadTeamCar(500, 600), 2);
    frmTeamCar again;
    openSingle(again, *held.Item(1), Currency::fromDouble(1000));
    // Storing it unchanged raises no box and leaves the ended row as it was.
    QVERIFY(again.applyChanges());
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(holdings(QStringLiteral("car_nmbr = 600 AND term_dt = '2026-04-01'")), 1);
}

void PickEditorTest::applyEmptiesTheWindowAndLowersTheCaps() {
    // Team salary 500 against the cap of 2000 leaves 1500. Car 11 at 1000 leaves 500, car 22 at
    // 500 leaves 0, and car 33 at 300 would go 300 over and is refused, so two rows are stored.
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency::fromDouble(500));
    auto* combo = w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt"));
    auto* leagues = w.findChild<QTreeWidget*>(QStringLiteral("lvwLeagues"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Add Car/Driver for Racers"));
    QCOMPARE(combo->count(), 3); // cars of the team's series only: no driver, no Top Bonus entry
    // Apply stays disabled until a new pick has something to store.
    QVERIFY(!button(w, "cmdApply")->isEnabled());

    chooseCar(combo, QStringLiteral("11"));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), day1, box(w, QStringLiteral("txtTermDt")));
    // Apply stores the pick, clears the list's choice and every text box, and keeps the window
    // open for the next pick.
    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    QCOMPARE(holdings(), 1);
    QCOMPARE(combo->currentIndex(), -1);
    for (const char* name : {"txtEfctvDt", "txtTermDt", "txtSalary", "txtGroup"})
        QVERIFY(box(w, QLatin1String(name))->text().isEmpty());
    // The capped league's available column now reads 2000 - 500 - 1000 = 500.
    QCOMPARE(leagues->topLevelItem(0)->text(2), QStringLiteral("$500.00"));

    // The next pick is measured against what is left after the first.
    chooseCar(combo, QStringLiteral("22"));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), day1, box(w, QStringLiteral("txtTermDt")));
    QVERIFY(w.applyChanges());
    chooseCar(combo, QStringLiteral("33"));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), day1, box(w, QStringLiteral("txtTermDt")));
    QVERIFY(!w.applyChanges());
    QCOMPARE(holdings(), 2);

    // The refused pick is still in the boxes; with no car chosen, storing asks for one.
    ui().clear();
    combo->setCurrentIndex(-1);
    // OK with no car chosen is refused with a box and the window stays. Cancel then closes it
    // without another box, so exactly one box is recorded.
    QTest::mouseClick(button(w, "cmdOK"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Car Number is a required field"));
    QVERIFY(w.isVisible());
    QTest::mouseClick(button(w, "cmdCancel"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(ui().boxes.size() == 1);
}

void PickEditorTest::afterApplyTheNextPickIsTypedFromTheCar_data() {
    // Team salary 2000.5 against a cap of 30000 leaves 27999.50, and storing cars 11 (1000) and 22
    // (500) leaves 26499.50. Each row gives both amounts in the form that locale uses.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "$27,999.50"
                           << "$26,499.50";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QStringLiteral("27.999,50\u00a0€")
                           << QStringLiteral("26.499,50\u00a0€");
    QTest::newRow("pl_PL") << QLocale(QLocale::Polish, QLocale::Poland)
                           << QString::fromUtf8("27\u00a0999,50\u00a0z\u0142")
                           << QString::fromUtf8("26\u00a0499,50\u00a0z\u0142");
    // A currency without decimals: the half the team's salary has is shown, not rounded to another amount.
    QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << QString::fromUtf8("\uffe527,999.5")
                           << QString::fromUtf8("\uffe526,499.5");
}

// Typed as a person does: the car, Tab, the date, Alt+A. The capped league's available salary then
// reads as before, in the user's form, and the focus is back in the car box for the next pick.
void PickEditorTest::afterApplyTheNextPickIsTypedFromTheCar() {
    QFETCH(QLocale, locale);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // The locale is set only for this data row, through the scope of this object.
    ScopedLocale scoped(locale);
    TestDataFile::exec(QStringLiteral("UPDATE leagues SET salary_cap = 30000 WHERE league_nmbr = 700"));
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency::fromDouble(2000.5));
    auto* combo = w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt"));
    QTreeWidgetItem* capped = w.findChild<QTreeWidget*>(QStringLiteral("lvwLeagues"))->topLevelItem(0);
    QCOMPARE(capped->text(2), before);
    // Keys go to whatever widget keyTarget() returns, so each step depends on the focus being
    // where a person's would be.
    const auto typeIntoFocus = [](const QString& text) { QTest::keyClicks(keyTarget(), text); };
    for (const char* car : {"11", "22"}) {
        // After opening and after each Apply, the focus must be back in the car list before
        // typing.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), combo, kWindowWait);
        // A pause between the two numbers, as a person makes, or the list would look for "1122".
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        typeIntoFocus(QLatin1String(car));
        QCOMPARE(combo->currentText(), QLatin1String(car));
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box(w, QStringLiteral("txtEfctvDt")));
        // The date is typed in the locale's short form, as shortDate gives it.
        typeIntoFocus(shortDate(QDate(2026, 3, 1)));
        const int held = holdings();
        // Alt+A triggers Apply. The row count is polled until the stored pick appears, and any box
        // raised is printed if the check fails.
        QTest::keyClick(keyTarget(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(holdings(), held + 1);
        QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    }
    QCOMPARE(capped->text(2), after);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), combo, kWindowWait);
    // Both picks are stored with the effective date 3/1/2026, whatever form it was typed in.
    QCOMPARE(holdings(QStringLiteral("car_nmbr IN (600, 601) AND efctv_dt = '2026-03-01'")), 2);
}

void PickEditorTest::movedEffectiveDateReplacesTheRow() {
    // Moving a stored pick's effective date from 3/1 to 3/5 updates that row instead of adding a
    // second one.
    addHolding({.team = 500, .car = 600, .from = "2026-03-01", .lockedSalary = 1000});
    cTeamCarCollection held;
    held.load(500);
    frmTeamCar w;
    openSingle(w, *held.Item(1), Currency::fromDouble(1000));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), QStringLiteral("3/5/2026"), box(w, QStringLiteral("txtTermDt")));
    QVERIFY(w.applyChanges());
    QCOMPARE(holdings(), 1);
    QCOMPARE(TestDataFile::scalar(QStringLiteral("SELECT efctv_dt FROM team_car")).toString(),
             QStringLiteral("2026-03-05"));
}

void PickEditorTest::refusedStoreKeepsTheFields() {
    // A trigger makes every insert into team_car fail with its own message, so applyChanges meets
    // a failing store.
    TestDataFile::exec(QStringLiteral(
        "CREATE TRIGGER no_picks BEFORE INSERT ON team_car BEGIN SELECT RAISE(ABORT, 'picks are locked'); END"));
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency());
    chooseCar(w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt")), QStringLiteral("11"));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), day1, box(w, QStringLiteral("txtTermDt")));
    QVERIFY(!w.applyChanges());
    // The database's error text reaches the user's box.
    QVERIFY(ui().lastBoxText().contains(QStringLiteral("picks are locked")));
    // After the failed store the boxes keep the typed values, unlike after a successful Apply. The
    // available salary stays at the full cap of 2000, since the team salary is 0.
    QCOMPARE(box(w, QStringLiteral("txtEfctvDt"))->text(), day1);
    QCOMPARE(w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt"))->currentText(), QStringLiteral("11"));
    QCOMPARE(w.findChild<QTreeWidget*>(QStringLiteral("lvwLeagues"))->topLevelItem(0)->text(2),
             QStringLiteral("$2,000.00"));
}

void PickEditorTest::multipleSumsRowsAgainstTheCap_data() {
    // The capped league has 2000 - teamSalary left, and rows with car 11 (1000) and car 22 (500)
    // need 1500.
    QTest::addColumn<double>("teamSalary");
    QTest::addColumn<bool>("stored");
    QTest::newRow("rows use exactly what is left") << 500.0 << true; // 1000 + 500 of 1500 left
    QTest::newRow("rows exceed it by one cent") << 500.01 << false;
}

void PickEditorTest::multipleSumsRowsAgainstTheCap() {
    QFETCH(double, teamSalary);
    QFETCH(bool, stored);
    frmTeamCarMultiple w;
    openMultiple(w, Currency::fromDouble(teamSalary));
    chooseCar(gridCar(w, 0), QStringLiteral("11"));
    typeAndLeave(gridEfctv(w, 0), day1, gridTerm(w, 0));
    // The second car goes in row 2, not row 1, so rows with a gap between them are still summed.
    chooseCar(gridCar(w, 2), QStringLiteral("22"));
    typeAndLeave(gridEfctv(w, 2), day1, gridTerm(w, 2));
    // A date in a row without a car takes no part.
    typeAndLeave(gridEfctv(w, 1), day1, gridTerm(w, 1));
    ui().clear();
    // addTeamCars stores all rows or none. On refusal no row is written, and the box carries no
    // icon, unlike the single editor's critical box.
    QCOMPARE(w.addTeamCars(), stored);
    QCOMPARE(holdings(), stored ? 2 : 0);
    if (!stored) {
        QCOMPARE(ui().lastBoxText(),
                 QStringLiteral("Adding these cars/drivers will exceed at least one leagues salary cap."));
        QCOMPARE(ui().boxes.last().icon, MsgIcon::None);
    }
}

void PickEditorTest::multipleNeedsEffectiveDatesAndStoresRowsOnce() {
    // Row 0 has car 11 and a date, and row 1 has car 22 with no date, so OK refuses the whole
    // batch and stores nothing.
    frmTeamCarMultiple w;
    openMultiple(w, Currency());
    chooseCar(gridCar(w, 0), QStringLiteral("11"));
    typeAndLeave(gridEfctv(w, 0), day1, gridTerm(w, 0));
    chooseCar(gridCar(w, 1), QStringLiteral("22"));
    ui().clear();
    QTest::mouseClick(button(w, "cmdOK"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Effective date is required"));
    QVERIFY(w.isVisible());
    QCOMPARE(holdings(), 0);

    // Termination on the effective date is refused in the row as well.
    typeAndLeave(gridEfctv(w, 1), day1, gridTerm(w, 1));
    typeAndLeave(gridTerm(w, 1), day1, gridEfctv(w, 1));
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Termination Date must be greater then Effective Date"));
    // 3/9 is after the effective date 3/1, so row 1 now has a valid end.
    typeAndLeave(gridTerm(w, 1), QStringLiteral("3/9/2026"), gridEfctv(w, 1));

    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    // Apply stores both rows, the second with its termination date.
    QCOMPARE(holdings(), 2);
    QCOMPARE(holdings(QStringLiteral("car_nmbr = 601 AND term_dt = '2026-03-09'")), 1);
    // Apply then OK: the rows stored by Apply are not stored again.
    QTest::mouseClick(button(w, "cmdOK"), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(holdings(), 2);
    // OK closed the window, and Apply had already emptied the grid: the first row has no date and
    // car number 0.
    QCOMPARE(gridEfctv(w, 0)->text(), QString());
    QCOMPARE(w.grid()->number(0, frmTeamCarMultiple::CarColumn), 0);
}

// The capped league's available salary shows what would be left with the rows as they stand; a
// league without a cap keeps showing 0.
void PickEditorTest::multipleAvailableSalaryFollowsTheRows() {
    frmTeamCarMultiple w;
    // The cap of 2000 less the team salary of 500 leaves 1500; league 701 has no cap and shows 0.
    openMultiple(w, Currency::fromDouble(500));
    auto* leagues = w.findChild<QTreeWidget*>(QStringLiteral("lvwLeagues"));
    const auto available = [leagues] {
        return QStringList{leagues->topLevelItem(0)->text(2), leagues->topLevelItem(1)->text(2)};
    };
    QCOMPARE(available(), QStringList({"$1,500.00", "$0.00"}));

    // Chosen with the keyboard, as a person fills the first row.
    gridCar(w, 0)->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), gridCar(w, 0), kWindowWait);
    // Down on the focused list picks its first entry, car 11 at 1000, which leaves 500.
    QTest::keyClick(keyTarget(), Qt::Key_Down);
    QCOMPARE(gridCar(w, 0)->currentText(), QStringLiteral("11"));
    QCOMPARE(available(), QStringList({"$500.00", "$0.00"}));
    chooseCar(gridCar(w, 2), QStringLiteral("22"));
    // Car 22 at 500 in row 2 brings what is left to 0.
    QCOMPARE(available(), QStringList({"$0.00", "$0.00"}));
    // Another car in a row replaces its salary in the sum.
    chooseCar(gridCar(w, 0), QStringLiteral("33"));
    // With row 0 changed to car 33 at 300, 2000 - 500 - 300 - 500 = 700, so car 11's 1000 has left
    // the sum.
    QCOMPARE(available(), QStringList({"$700.00", "$0.00"}));

    typeAndLeave(gridEfctv(w, 0), day1, gridTerm(w, 0));
    typeAndLeave(gridEfctv(w, 2), day1, gridTerm(w, 2));
    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    QCOMPARE(holdings(), 2);
    // The stored rows are emptied and now count in what is left.
    QCOMPARE(available(), QStringList({"$700.00", "$0.00"}));
    chooseCar(gridCar(w, 1), QStringLiteral("11"));
    // Car 11 at 1000 in row 1 gives 700 - 1000 = -300, shown with a minus sign, and Apply then
    // refuses the batch.
    QCOMPARE(available(), QStringList({"-$300.00", "$0.00"}));
    ui().clear();
    typeAndLeave(gridEfctv(w, 1), day1, gridTerm(w, 1));
    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(),
             QStringLiteral("Adding these cars/drivers will exceed at least one leagues salary cap."));
    QCOMPARE(holdings(), 2);
}

void PickEditorTest::datesTypedInAnyOrderAreJudgedOnStore() {
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency());
    // Car 11 is chosen so that only the order of the dates can stop the store.
    chooseCar(w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt")), QStringLiteral("11"));
    // The termination date first, then an effective date after it.
    QTest::mouseClick(box(w, QStringLiteral("txtTermDt")), Qt::LeftButton);
    // Leaving the termination box while the effective box is empty raises no box, and typing 4/1
    // raises none either, because the effective box has not been left yet.
    QTest::keyClicks(keyTarget(), QStringLiteral("3/1/2026"));
    QTest::mouseClick(box(w, QStringLiteral("txtEfctvDt")), Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::keyClicks(keyTarget(), QStringLiteral("4/1/2026"));
    QVERIFY(ui().boxes.isEmpty());
    // OK first finishes the effective box, then the store compares the dates and refuses, and the
    // focus is sent to the termination box.
    QTest::mouseClick(button(w, "cmdOK"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Termination Date must be greater then Effective Date"));
    QVERIFY(w.isVisible());
    QCOMPARE(holdings(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box(w, QStringLiteral("txtTermDt")), kWindowWait);

    // These keys land in the termination box, and the stored row ends on 5/1, so the typing
    // replaces the refused date.
    QTest::keyClicks(keyTarget(), QStringLiteral("5/1/2026"));
    QTest::mouseClick(button(w, "cmdOK"), Qt::LeftButton);
    // With 4/1 to 5/1 in order, OK stores the pick and closes the window.
    QVERIFY(!w.isVisible());
    QCOMPARE(holdings(QStringLiteral("efctv_dt = '2026-04-01' AND term_dt = '2026-05-01'")), 1);
}

void PickEditorTest::oneCarIsNotHeldTwiceOnADay() {
    // Car 11 is held open from 1/1, and car 22 is held from 1/1 to 4/1.
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    addHolding({.team = 500, .car = 601, .from = "2026-01-01", .to = "2026-04-01", .lockedSalary = 500});
    const QString held = QStringLiteral("This Car/Driver is already held by this Team for these dates.");
    cTeamCar pick;
    pick.setTeamNmbr(500);
    frmTeamCar w;
    openSingle(w, pick, Currency::fromDouble(1000));
    auto* combo = w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt"));
    // Car 11 is held and still open.
    chooseCar(combo, QStringLiteral("11"));
    // A pick of car 11 starting 6/1 overlaps its open hold, so Apply refuses it.
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), QStringLiteral("6/1/2026"), box(w, QStringLiteral("txtTermDt")));
    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), held);
    QCOMPARE(holdings(QStringLiteral("car_nmbr = 600")), 1);
    // Car 22 was held until 4/1: a pick ending before then overlaps, one from 4/1 on does not.
    chooseCar(combo, QStringLiteral("22"));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), QStringLiteral("12/1/2025"),
                 box(w, QStringLiteral("txtTermDt")));
    // This pick ends 1/2/2026, a day after the held one begins on 1/1, so the two share days and
    // Apply refuses.
    typeAndLeave(box(w, QStringLiteral("txtTermDt")), QStringLiteral("1/2/2026"), box(w, QStringLiteral("txtEfctvDt")));
    ui().clear();
    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), held);
    // Ending on 1/1, the day the held pick begins, is not an overlap, so this pick is stored.
    typeAndLeave(box(w, QStringLiteral("txtTermDt")), QStringLiteral("1/1/2026"), box(w, QStringLiteral("txtEfctvDt")));
    ui().clear();
    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    QVERIFY(ui().boxes.isEmpty());
    // The successful Apply emptied the list, so car 22 is chosen again. Starting on 4/1, the day
    // the held pick ends, is allowed too, which makes three rows of car 22.
    chooseCar(combo, QStringLiteral("22"));
    typeAndLeave(box(w, QStringLiteral("txtEfctvDt")), QStringLiteral("4/1/2026"), box(w, QStringLiteral("txtTermDt")));
    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(holdings(QStringLiteral("car_nmbr = 601")), 3);
}

void PickEditorTest::multipleHoldsTheRulesOverTheWholeBatch() {
    // Car 11 is held open from 1/1, and group 1 allows one open pick.
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    setGroupLimit(1, 1);
    frmTeamCarMultiple w;
    openMultiple(w, Currency());

    // Cars 22 and 33 share group A, whose limit is one open pick.
    chooseCar(gridCar(w, 0), QStringLiteral("22"));
    typeAndLeave(gridEfctv(w, 0), day1, gridTerm(w, 0));
    chooseCar(gridCar(w, 1), QStringLiteral("33"));
    typeAndLeave(gridEfctv(w, 1), day1, gridTerm(w, 1));
    ui().clear();
    // Rows 0 and 1 make two open picks in group 1 against a limit of one, so the batch is refused
    // and only the held car 11 row remains.
    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(),
             QStringLiteral("Adding this Car/Driver will exceed the number of Cars/Drivers for Group Group A."));
    QCOMPARE(holdings(), 1);

    // Ended in the batch, the second row no longer counts; but 22 twice is refused.
    typeAndLeave(gridTerm(w, 1), QStringLiteral("4/1/2026"), gridEfctv(w, 1));
    // Row 2 picks car 22 a second time in the same batch, and the duplicate check refuses the
    // whole batch.
    chooseCar(gridCar(w, 2), QStringLiteral("22"));
    typeAndLeave(gridEfctv(w, 2), QStringLiteral("6/1/2026"), gridTerm(w, 2));
    ui().clear();
    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Car/Driver 22 has been chosen more than once."));
    QCOMPARE(holdings(), 1);

    // Car 11 is already held and open.
    chooseCar(gridCar(w, 2), QStringLiteral("11"));
    ui().clear();
    // Row 2 with car 11 from 6/1 overlaps the open hold, and nothing in the batch is stored.
    QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("This Car/Driver is already held by this Team for these dates."));
    QCOMPARE(holdings(), 1);

    // An effective date typed after the termination date is judged on store.
    w.grid()->setText(2, frmTeamCarMultiple::CarColumn, QString());
    QCOMPARE(w.grid()->number(2, frmTeamCarMultiple::CarColumn), 0);
    // Each cell is clicked, its text is selected with Ctrl+A and replaced by typing. Row 1 ends up
    // running from 7/1 to 6/1 without either box being left before OK.
    for (auto [cell, text] : {std::pair{gridTerm(w, 1), QStringLiteral("6/1/2026")},
                              std::pair{gridEfctv(w, 1), QStringLiteral("7/1/2026")}}) {
        QTest::mouseClick(cell, Qt::LeftButton);
        QCoreApplication::processEvents();
        QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(keyTarget(), text);
    }
    ui().clear();
    // OK judges the reversed dates on store, refuses, keeps the window open and stores nothing.
    QTest::mouseClick(button(w, "cmdOK"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Termination Date must be greater then Effective Date"));
    QVERIFY(w.isVisible());
    QCOMPARE(holdings(), 1);
}

// The car box of either window takes a car by its number typed whole: a number of no car, or one
// car's number begun ("1" for 11, "13" of no car), stays in the box with a box that names it and is
// never stored as another car; OK and Apply refuse it until it names one.
void PickEditorTest::aCarIsTypedByWhatTheListsShowForIt() {
    // Cars 9 and 10 are added so that 1 begins the numbers of more than one car, 10 and 11.
    addCar({.nmbr = 604, .txt = "9", .driver = "Eve", .salary = 1});
    addCar({.nmbr = 605, .txt = "10", .driver = "Fay", .salary = 2});
    // Selects the list's current text so the typed text replaces it, then presses a key to leave
    // the list or to press OK; Key_unknown leaves the focus in the list.
    const auto typeInto = [](QComboBox* list, const QString& text, Qt::Key then) {
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), list, kWindowWait);
        list->lineEdit()->selectAll();
        QTest::keyClicks(list, text);
        if (then != Qt::Key_unknown)
            QTest::keyClick(list, then);
        QCoreApplication::processEvents();
    };
    // Checks for exactly one box naming the typed text, no car chosen, the focus back in the list
    // and the typed text selected there for retyping, then clears the boxes.
    const auto refused = [this](QComboBox* list, const QString& typed) {
        QCOMPARE(ui().boxes.size(), 1);
        QCOMPARE(ui().lastBoxText(), "Car/Driver " + typed + " is not on the list for this Team.");
        QCOMPARE(list->currentIndex(), -1);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), list, kWindowWait);
        QCOMPARE(list->lineEdit()->selectedText(), typed);
        ui().clear();
    };
    {
        cTeamCar pick;
        pick.setTeamNmbr(500);
        frmTeamCar w;
        openSingle(w, pick, Currency());
        auto* list = w.findChild<QComboBox*>(QStringLiteral("cmbCarTxt"));
        // Typed and not left, then OK clicked, which leaves the focus in the box: refused, nothing is
        // stored, and the window stays, though nothing else was entered to apply.
        typeInto(list, QStringLiteral("13"), Qt::Key_unknown);
        QTest::mouseClick(button(w, "cmdOK"), Qt::LeftButton);
        refused(list, QStringLiteral("13"));
        QVERIFY(w.isVisible());
        QCOMPARE(holdings(), 0);
        // Neither 99 nor 13 is any car's number; after Tab each is refused and the pick keeps car
        // number 0.
        for (const QString& typed : {QStringLiteral("99"), QStringLiteral("13")}) {
            typeInto(list, typed, Qt::Key_Tab);
            refused(list, typed);
            QCOMPARE(pick.carNmbr(), 0);
        }
        // 10 names car 605 whole, so Tab takes it with no box.
        typeInto(list, QStringLiteral("10"), Qt::Key_Tab);
        QVERIFY(ui().boxes.isEmpty());
        QCOMPARE(pick.carNmbr(), 605);
        // The focus is put back in the list before it is typed into again.
        list->setFocus();
        // "1" in the box showing 10, then Enter, which presses OK: refused, and the window stays.
        typeInto(list, QStringLiteral("1"), Qt::Key_Return);
        refused(list, QStringLiteral("1"));
        QVERIFY(w.isVisible());
        // The salary box stays empty, because 1 named no car.
        QVERIFY(box(w, QStringLiteral("txtSalary"))->text().isEmpty());
        // The spaces around 11 do not stop it naming car 600. Tab moves to the effective date box,
        // and Return after the date presses OK, which stores the pick and closes the window.
        typeInto(list, QStringLiteral(" 11 "), Qt::Key_Tab);
        QTest::keyClicks(keyTarget(), day1);
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
        QVERIFY(!w.isVisible());
        QCOMPARE(holdings(QStringLiteral("car_nmbr = 600")), 1);
    }
    {
        frmTeamCarMultiple w;
        openMultiple(w, Currency());
        ui().clear();
        // Row 0 gets car 33 and a date first.
        gridCar(w, 0)->setFocus();
        typeInto(gridCar(w, 0), QStringLiteral("33"), Qt::Key_Tab);
        typeAndLeave(gridEfctv(w, 0), day1, gridTerm(w, 0));
        // Typed and not left: Apply, which keeps the focus where it is, takes it as leaving would.
        gridCar(w, 1)->setFocus();
        typeInto(gridCar(w, 1), QStringLiteral("2"), Qt::Key_unknown);
        ui().clear();
        // Apply finishes row 1's list as leaving it would and refuses 2. Neither row is stored, so
        // row 0's car 33 is held back too.
        QTest::mouseClick(button(w, "cmdApply"), Qt::LeftButton);
        refused(gridCar(w, 1), QStringLiteral("2"));
        QCOMPARE(holdings(QStringLiteral("car_nmbr <> 600")), 0);
        typeInto(gridCar(w, 1), QStringLiteral("22"), Qt::Key_Tab);
        typeAndLeave(gridEfctv(w, 1), day1, gridTerm(w, 1));
        QTest::mouseClick(button(w, "cmdOK"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // With 22 typed whole in row 1, OK stores both rows and closes the window.
        QCOMPARE(holdings(QStringLiteral("car_nmbr IN (601, 602)")), 2);
    }
}

// QTEST_MAIN supplies main, which creates the application object the widgets need and runs each
// private slot as a test; the moc include below is needed because Q_OBJECT is used in a .cpp file.
QTEST_MAIN(PickEditorTest)
#include "tst_pick_editor.moc"
