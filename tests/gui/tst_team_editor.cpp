/*
 * Drives the team editor (frmTeam) through its widgets, as a user would, against a fresh test data
 * file for each test. init() seeds the teams, cars and league, and starts one timer for the whole
 * run. That timer dismisses every league checklist (frmLeagueTeams) the editor offers and counts
 * the offers. Each test adds its own holdings, memberships or results, opens the editor through
 * open(), and then checks widgets, stored rows (read back by SQL) and the message boxes that
 * RecordingUi records. Pick editor (frmTeamCar) windows are answered by whenModal callbacks or by
 * local polling timers, and cleanup() tears everything down in reverse order.
 */
#include "ModalHelpers.h"
#include "TeamTestHelpers.h"
#include "data/cTeam.h"
#include "editors/teams/frmLeagueTeams.h"
#include "editors/teams/frmTeam.h"
#include "editors/teams/frmTeamCar.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

// The team editor driven through its fields, tabs and buttons. Team 500 plays race type 1 by cars.
class TeamEditorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function and cleanup() after it, so each test starts
    // from the same seeded data and a closed editor.
    void init();
    void cleanup();

    void salaryTotalCountsOpenAndLaterEndingPicks();
    void teamWithoutPicksShowsAnEmptyList();
    void holdingsSortByNumberDateAndAmount();
    void newTeamIsStoredWhenItsHoldingsAreShown();
    // Each pair named X_data / X makes Qt Test run X once per row that X_data adds, with QFETCH
    // reading that row's columns.
    void requiredFieldsInOrder_data();
    void requiredFieldsInOrder();
    void storedTeamTypeChanges_data();
    void storedTeamTypeChanges();
    void activeMarkStoredByOkDroppedByCancel_data();
    void activeMarkStoredByOkDroppedByCancel();
    void pickEditorStoresOnlyItsOwnChanges_data();
    void pickEditorStoresOnlyItsOwnChanges();
    void nameAndMarkStoredByOneApply();
    void reloadShowsStoredMarks();
    void terminateTakesEffectOnlyWhenThePickEditorStores_data();
    void terminateTakesEffectOnlyWhenThePickEditorStores();
    void terminateAllEndsOnlyOpenPicks();
    void deleteRefusesScoredPick();
    void theKeysGoOnFromThePickActedOn();
    void cancelQuestion_data();
    void cancelQuestion();
    void duplicateTeamIsReported();
    void accessKeysPressWhatTheyShow();
    void cancelYesStaysOpenWhenTheSaveIsRefused();
    void picksOfATeamNotStoredYet();
    void terminatingNeverEndsAPickBeforeItBegins();
    void teamInNoLeagueIsOfferedTheChecklist();
    void screenshots();

private:
    // These look children up by object name, so each string must match the name the form gives its
    // widget; a miss returns null, and the callers use it unchecked.
    QLineEdit* box(const char* name) { return m_window->findChild<QLineEdit*>(QLatin1String(name)); }
    QComboBox* combo(const char* name) { return m_window->findChild<QComboBox*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return m_window->findChild<QPushButton*>(QLatin1String(name)); }
    // Columns used by the tests: 0 holds the Active check box, 1 the car text, 3 and 5 sort by
    // effective date and amount, and 4 shows the termination date.
    QTreeWidget* holdingsList() { return m_window->findChild<QTreeWidget*>(QStringLiteral("lvwTeamCars")); }
    void open(int teamNmbr);
    // Switching to tab 1 is an action, not only a view: for a new team it stores the team, or
    // reports the first missing required field.
    void showHoldings() { m_window->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(1); }
    // The holdings row showing the car number text.
    QTreeWidgetItem* row(const QString& carTxt);
    // Selects by item data (the type number) rather than by row. Emitting activated by hand makes
    // the editor handle the change as a user choice, because setCurrentIndex alone does not emit
    // activated. An unknown number gives -1 and clears the selection.
    static void choose(QComboBox* c, int nmbr) {
        const int i = c->findData(nmbr);
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Returns the first column of the first row as text; a NULL result reads as an empty string.
    static QString stored(const QString& sql) { return TestDataFile::scalar(sql).toString(); }
    // The recording UI collects each message box (text, title, icon, buttons) and hands out the
    // answers queued in answers, in order.
    RecordingUi& ui() { return m_data->ui(); }

    // Created in init(), the data file outlives each editor and team of the same test.
    std::unique_ptr<TestDataFile> m_data;
    // Held here because open() fills the window from it and tests read its number and types
    // afterwards.
    std::unique_ptr<cTeam> m_team;
    std::unique_ptr<frmTeam> m_window;
    // Closes the membership checklist whenever the editor offers it, and counts the offers.
    QTimer m_checklistCloser;
    // Reset in init(); tests compare it after Apply or Add to see whether the checklist was
    // offered, and how often.
    int m_checklists = 0;
    // Read once when the test object is built and shared by all tests; expected dates come from it
    // through isoDate (stored form) and shortDate (shown form).
    const QDate today = ::today();
};

// The timer outlives each test, so the connect happens only on the first init(). Without the
// isActive guard, every later init() would add another connection, and one checklist would be
// counted several times.
void TeamEditorTest::init() {
    m_checklists = 0;
    if (!m_checklistCloser.isActive()) {
        connect(&m_checklistCloser, &QTimer::timeout, this, [this] {
            // Polls every 10 ms. It keeps firing while the editor's own modal windows are up, so
            // it can close the checklist from inside the click that raised it.
            if (auto* w = qobject_cast<frmLeagueTeams*>(QApplication::activeModalWidget())) {
                ++m_checklists;
                w->reject();
            }
        });
        m_checklistCloser.start(10);
    }
    // A new file for each test keeps counts such as "two teams" and "one team_car row" true at the
    // start of every test.
    m_data = std::make_unique<TestDataFile>();
    QVERIFY(m_data->ok());
    addTeam({.nmbr = 500, .name = "Racers", .owner = "Owner"});
    addTeam({.nmbr = 501, .name = "Copycats", .owner = "Owner"});
    // Salaries 1000, 500 and 300 give the totals checked below, for example 1000 + 300 = 1300.
    addCar({.nmbr = 600, .txt = "11", .driver = "Ann", .salary = 1000});
    addCar({.nmbr = 601, .txt = "22", .driver = "Bo", .salary = 500});
    addCar({.nmbr = 602, .txt = "33", .driver = "Cy", .salary = 300});
    // Car type 3 is never listed among the holdings and never offered in cmbCarType, as the tests
    // below check.
    addCar({.nmbr = 603, .carType = 3, .txt = "Top Bonus", .driver = "Bonus"});
    addLeague({.nmbr = 700, .name = "Capped", .shortName = "L700", .salaryCap = 2000});
}

// Destroys the window first, then the team it was filled from, then the data file: the reverse of
// the order in which they were made.
void TeamEditorTest::cleanup() {
    m_window.reset();
    m_team.reset();
    m_data.reset();
}

// A number of 0 or less leaves the team unloaded, which is how the tests open the editor on a team
// that is not stored yet.
void TeamEditorTest::open(int teamNmbr) {
    m_team = std::make_unique<cTeam>();
    if (teamNmbr > 0)
        m_team->load(teamNmbr);
    m_window = std::make_unique<frmTeam>();
    m_window->fillWith(*m_team);
    m_window->show();
    // Key-driven tests need the window to be active, or their key presses would go elsewhere.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kWindowWait));
    // Drops any boxes raised while filling, so each test sees only the boxes its own actions
    // cause.
    ui().clear();
}

// Matches column 1 exactly, so "2" does not find "22". Returns null when no row matches.
QTreeWidgetItem* TeamEditorTest::row(const QString& carTxt) {
    const auto found = holdingsList()->findItems(carTxt, Qt::MatchExactly, 1);
    return found.isEmpty() ? nullptr : found.first();
}

// Four picks: 600 open (1000, counted), 601 ended today (listed but not counted), 602 ending
// tomorrow (300, counted) and 603 of the bonus type. The total is 1000 + 300 = 1300, and the bonus
// pick's 77 is neither counted nor listed.
void TeamEditorTest::salaryTotalCountsOpenAndLaterEndingPicks() {
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    addHolding({.team = 500, .car = 601, .from = "2026-01-01", .to = isoDate(today), .lockedSalary = 500});
    addHolding({.team = 500, .car = 602, .from = "2026-01-01", .to = isoDate(today.addDays(1)), .lockedSalary = 300});
    addHolding({.team = 500, .car = 603, .from = "2026-01-01", .lockedSalary = 77});
    open(500);
    showHoldings();
    QCOMPARE(holdingsList()->topLevelItemCount(), 3); // the bonus pick is never listed
    QCOMPARE(m_window->teamSalary(), Currency::fromDouble(1300));
    QCOMPARE(box("txtTotalSalary")->text(), QStringLiteral("$1,300.00"));
    // An open pick shows a single space, not an empty string, in the termination column.
    QCOMPARE(row(QStringLiteral("11"))->text(4), QStringLiteral(" "));
    QCOMPARE(row(QStringLiteral("22"))->text(4), shortDate(today)); // ended today: listed, not counted
    QCOMPARE(holdingsList()->topLevelItem(0)->text(1), QStringLiteral("11"));
}

// Default order is by car number compared as numbers, so "2" comes before "11". The effective-date
// column gives 33 (Mar), 2 (Nov), 11 (Dec), 22 (next Jan). The amount column gives 90, 500, 1000,
// 12000, i.e. 2, 22, 11, 33; compared as text, "12000" would come before "500".
void TeamEditorTest::holdingsSortByNumberDateAndAmount() {
    addCar({.nmbr = 604, .txt = "2", .driver = "Di"});
    addHolding({.team = 500, .car = 600, .from = "2026-12-13", .lockedSalary = 1000});
    addHolding({.team = 500, .car = 601, .from = "2027-01-10", .lockedSalary = 500});
    addHolding({.team = 500, .car = 602, .from = "2026-03-01", .lockedSalary = 12000});
    addHolding({.team = 500, .car = 604, .from = "2026-11-02", .lockedSalary = 90});
    open(500);
    showHoldings();
    auto column = [this](int col) {
        QStringList texts;
        for (int i = 0; i < holdingsList()->topLevelItemCount(); ++i)
            texts << holdingsList()->topLevelItem(i)->text(col);
        return texts;
    };
    QCOMPARE(column(1), QStringList({"2", "11", "22", "33"}));
    auto clickHeader = [this](int section) {
        QHeaderView* header = holdingsList()->header();
        // Clicks 5 px inside the section at mid-height, so the click lands in that section and not
        // on its edge.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    clickHeader(3);
    QCOMPARE(column(1), QStringList({"33", "2", "11", "22"}));
    clickHeader(5);
    QCOMPARE(column(1), QStringList({"2", "22", "11", "33"}));
}

// With no current item, Delete and Terminate do nothing at all: no box and no pick editor.
void TeamEditorTest::teamWithoutPicksShowsAnEmptyList() {
    open(500);
    showHoldings();
    QCOMPARE(holdingsList()->topLevelItemCount(), 0);
    QVERIFY(!holdingsList()->currentItem());
    QCOMPARE(box("txtTotalSalary")->text(), QStringLiteral("$0.00"));
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    QTest::mouseClick(button("cmdTerm"), Qt::LeftButton); // no pick: no pick editor either
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(holdingsList()->topLevelItemCount(), 0);
}

// A new team starts with neither type chosen and with only two score-by types on offer. Showing
// the holdings stores it as team 502, next after the seeded 500 and 501.
void TeamEditorTest::newTeamIsStoredWhenItsHoldingsAreShown() {
    open(0);
    QCOMPARE(combo("cmbRaceType")->currentIndex(), -1);
    QCOMPARE(combo("cmbCarType")->currentIndex(), -1);
    QCOMPARE(combo("cmbCarType")->count(), 2); // the bonus type is never offered
    box("TxtTeamName")->setText(QStringLiteral("Fresh"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Team - Fresh"));
    choose(combo("cmbRaceType"), 6);
    choose(combo("cmbCarType"), 2);
    QVERIFY(ui().boxes.isEmpty());
    QVERIFY(button("cmdApply")->isEnabled());
    showHoldings();
    QCOMPARE(m_team->teamNmbr(), 502);
    // Joining the three columns into one string checks name, race type 6 and car type 2 with a
    // single query: "Fresh" + "6" + "2".
    QCOMPARE(
        stored(QStringLiteral("SELECT team_name || race_type_nmbr || car_type_nmbr FROM teams WHERE team_nmbr = 502")),
        QStringLiteral("Fresh62"));
    // Once the team is stored there is nothing left to apply.
    QVERIFY(!button("cmdApply")->isEnabled());
    QCOMPARE(holdingsList()->topLevelItemCount(), 0);
}

void TeamEditorTest::requiredFieldsInOrder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("raceType");
    QTest::addColumn<int>("carType");
    QTest::addColumn<QString>("message");
    // The checks run in order: name, race type, score by. Each row leaves one field missing and
    // the later ones set or unset, so only the first missing field is reported. Two spaces count
    // as a blank name, and -1 leaves the combo unchosen.
    QTest::newRow("blank name first") << "  " << -1 << -1 << "Team Name is a required field";
    QTest::newRow("then race type") << "A" << -1 << 1 << "Race Type is a required field";
    QTest::newRow("then score by") << "A" << 1 << -1 << "Score By is a required field";
}

void TeamEditorTest::requiredFieldsInOrder() {
    QFETCH(QString, name);
    QFETCH(int, raceType);
    QFETCH(int, carType);
    QFETCH(QString, message);
    open(0);
    box("TxtTeamName")->setText(name);
    if (raceType > 0)
        choose(combo("cmbRaceType"), raceType);
    if (carType > 0)
        choose(combo("cmbCarType"), carType);
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), message);
    // The refusal box carries the application's title, not the team's.
    QCOMPARE(ui().boxes.last().title, QStringLiteral("Quorvanti"));
    QVERIFY(m_window->isVisible());
    QVERIFY(button("cmdApply")->isEnabled());
    // A refused OK stores nothing: the count is still the two seeded teams.
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM teams")), 2);

    // Add to League stores nothing either and does not go on.
    ui().clear();
    QTest::mouseClick(button("cmdAddLeague"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), message);
}

void TeamEditorTest::storedTeamTypeChanges_data() {
    QTest::addColumn<bool>("member");
    QTest::addColumn<bool>("holdsCar");
    QTest::addColumn<QString>("raceMessage");
    QTest::addColumn<QString>("scoreMessage");
    // A free team takes both changes. A league member is refused with the league messages. A
    // member that also holds a pick, even one that ended in 2025, gets the Team Cars messages, so
    // the pick test runs first.
    QTest::newRow("free team") << false << false << QString() << QString();
    QTest::newRow("league member without picks")
        << true << false
        << "Can not change Race Type.\r\nThis Team is a member of at least one League for the current Race Type."
        << "Can not change Score By.\r\nThis Team is a member of at least one League for the Score By Type.";
    QTest::newRow("ended pick comes before the league test")
        << true << true << "Can not change Race Type while Team Cars exist for the Race Type."
        << "Can not change Score By while Team Cars exist for the Score By type.";
}

void TeamEditorTest::storedTeamTypeChanges() {
    QFETCH(bool, member);
    QFETCH(bool, holdsCar);
    QFETCH(QString, raceMessage);
    QFETCH(QString, scoreMessage);
    if (member)
        addMember({.league = 700, .team = 500});
    if (holdsCar)
        addHolding({.team = 500, .car = 600, .from = "2025-01-01", .to = "2025-06-01"});
    open(500);

    // Choosing what the team already has is no edit.
    choose(combo("cmbRaceType"), 1);
    choose(combo("cmbCarType"), 1);
    QVERIFY(!button("cmdApply")->isEnabled());

    choose(combo("cmbRaceType"), 2);
    choose(combo("cmbCarType"), 2);
    if (raceMessage.isEmpty()) {
        QVERIFY(ui().boxes.isEmpty());
        QCOMPARE(m_team->raceTypeNmbr(), 2);
        QCOMPARE(m_team->carTypeNmbr(), 2);
        QVERIFY(button("cmdApply")->isEnabled());
    } else {
        // One Critical box for each combo. Each combo goes back to type 1 and the team keeps type
        // 1, so there is still nothing to apply.
        QCOMPARE(ui().boxes.size(), 2);
        QCOMPARE(ui().boxes[0].text, raceMessage);
        QCOMPARE(ui().boxes[1].text, scoreMessage);
        QCOMPARE(ui().boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(combo("cmbRaceType")->currentData().toInt(), 1);
        QCOMPARE(combo("cmbCarType")->currentData().toInt(), 1);
        QCOMPARE(m_team->raceTypeNmbr(), 1);
        QVERIFY(!button("cmdApply")->isEnabled());
    }
}

void TeamEditorTest::activeMarkStoredByOkDroppedByCancel_data() {
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("storedActive");
    // The active column stores 1 or 0, so this count is the stored mark: OK stores the cleared
    // mark, and Cancel leaves 1.
    QTest::newRow("OK stores the mark") << "cmdOK" << 0;
    QTest::newRow("Cancel drops it without a question") << "cmdCancel" << 1;
}

void TeamEditorTest::activeMarkStoredByOkDroppedByCancel() {
    QFETCH(QString, buttonName);
    QFETCH(int, storedActive);
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    open(500);
    showHoldings();
    // Sets the check state directly on column 0 rather than clicking, so only the item change
    // reaches the editor.
    row(QStringLiteral("11"))->setCheckState(0, Qt::Unchecked);
    QVERIFY(button("cmdApply")->isEnabled());
    QTest::mouseClick(button(qPrintable(buttonName)), Qt::LeftButton);
    // Cancel closes without the save question although the mark was changed, which is unlike the
    // name change in cancelQuestion.
    QVERIFY(!m_window->isVisible());
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT active FROM team_car")), storedActive);
}

void TeamEditorTest::pickEditorStoresOnlyItsOwnChanges_data() {
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("storedActive");
    QTest::newRow("team editor OK") << "cmdOK" << 0;
    QTest::newRow("team editor Cancel") << "cmdCancel" << 1;
}

// An Active mark not yet applied is the team editor's to store or drop, also when the pick it
// belongs to is stored by the pick editor meanwhile.
void TeamEditorTest::pickEditorStoresOnlyItsOwnChanges() {
    QFETCH(QString, buttonName);
    QFETCH(int, storedActive);
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    addHolding({.team = 500, .car = 601, .from = "2026-01-01", .lockedSalary = 500});
    open(500);
    showHoldings();
    row(QStringLiteral("11"))->setCheckState(0, Qt::Unchecked);
    holdingsList()->setCurrentItem(row(QStringLiteral("11")));
    bool pickStored = false;
    // The callback runs once the pick editor opened by cmdUpdate is shown. The termination date is
    // typed key by key after focus has settled in its box.
    whenModal<frmTeamCar>([&](frmTeamCar* editor) {
        QVERIFY(QTest::qWaitForWindowActive(editor, kWindowWait));
        // A termination date is the pick editor's own change.
        auto* term = editor->findChild<QLineEdit*>(QStringLiteral("txtTermDt"));
        QTest::mouseClick(term, Qt::LeftButton);
        settle();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), term, kWindowWait);
        QTest::keyClicks(keyTarget(), shortDate(today));
        QCOMPARE(term->text(), shortDate(today));
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        // True only when OK closed the editor; a refused save would leave it visible.
        pickStored = !editor->isVisible();
    });
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    // On failure this prints the last recorded box, which shows why the pick editor refused.
    QVERIFY2(pickStored && ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    const QString pick600 = QStringLiteral("FROM team_car WHERE team_nmbr = 500 AND car_nmbr = 600");
    QCOMPARE(stored(QStringLiteral("SELECT term_dt ") + pick600), isoDate(today));
    // The pick editor stored its own date but not the unapplied mark. The reread row still shows
    // the mark cleared, together with the new date.
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT active ") + pick600), 1);
    QCOMPARE(row(QStringLiteral("11"))->checkState(0), Qt::Unchecked);
    QCOMPARE(row(QStringLiteral("11"))->text(4), shortDate(today));

    QTest::mouseClick(button(qPrintable(buttonName)), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    // Whichever button closes the team editor decides the mark, and the date the pick editor
    // stored stays either way. Car 601's row shows that nothing else was touched.
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT active ") + pick600), storedActive);
    QCOMPARE(stored(QStringLiteral("SELECT term_dt ") + pick600), isoDate(today));
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT active FROM team_car WHERE car_nmbr = 601")), 1);
}

// Team 500 is made a league member so that Apply does not offer the checklist. A single Apply
// stores both the city and the mark.
void TeamEditorTest::nameAndMarkStoredByOneApply() {
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    addMember({.league = 700, .team = 500});
    open(500);
    showHoldings();
    row(QStringLiteral("11"))->setCheckState(0, Qt::Unchecked);
    // A value with a single quote, which must come back unchanged from the database.
    box("txtCity")->setText(QStringLiteral("O'Fallon"));
    QTest::mouseClick(button("cmdApply"), Qt::LeftButton);
    QVERIFY(!button("cmdApply")->isEnabled());
    QCOMPARE(stored(QStringLiteral("SELECT city FROM teams WHERE team_nmbr = 500")), QStringLiteral("O'Fallon"));
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT active FROM team_car")), 0);
}

void TeamEditorTest::reloadShowsStoredMarks() {
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    addHolding({.team = 500, .car = 601, .from = "2026-01-01", .lockedSalary = 500});
    // Team 501 also holds car 600, so the checks below show that only team 500's rows are
    // affected.
    addHolding({.team = 501, .car = 600, .from = "2026-01-01"});
    open(500);
    showHoldings();
    row(QStringLiteral("11"))->setCheckState(0, Qt::Unchecked);
    // The list is read again after Terminate All; the mark not yet applied is carried over.
    QTest::mouseClick(button("cmdTermAll"), Qt::LeftButton);
    // Terminate All ended the open pick with today's date, and the reread list kept the unapplied
    // mark on 11 and the checked state on 22.
    QCOMPARE(row(QStringLiteral("11"))->text(4), shortDate(today));
    QCOMPARE(row(QStringLiteral("11"))->checkState(0), Qt::Unchecked);
    QCOMPARE(row(QStringLiteral("22"))->checkState(0), Qt::Checked);
    QVERIFY(button("cmdApply")->isEnabled());
    // And after the pick editor, closed without storing.
    holdingsList()->setCurrentItem(row(QStringLiteral("22")));
    whenModal<frmTeamCar>(
        [](frmTeamCar* editor) { editor->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    QCOMPARE(row(QStringLiteral("11"))->checkState(0), Qt::Unchecked);
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    // OK then stores only what was marked: 500/600 becomes 0, while 500/601 and team 501's pick
    // stay 1.
    QCOMPARE(
        TestDataFile::count(QStringLiteral("SELECT active FROM team_car WHERE team_nmbr = 500 AND car_nmbr = 600")), 0);
    QCOMPARE(
        TestDataFile::count(QStringLiteral("SELECT active FROM team_car WHERE team_nmbr = 500 AND car_nmbr = 601")), 1);
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT active FROM team_car WHERE team_nmbr = 501")), 1);
}

void TeamEditorTest::terminateTakesEffectOnlyWhenThePickEditorStores_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("pick editor cancelled") << false;
    QTest::newRow("pick editor OK") << true;
}

// Terminate opens the pick editor with today's date filled in as the termination date. Nothing is
// stored unless that editor's OK stores it.
void TeamEditorTest::terminateTakesEffectOnlyWhenThePickEditorStores() {
    QFETCH(bool, save);
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    open(500);
    showHoldings();
    holdingsList()->setCurrentItem(row(QStringLiteral("11")));
    QString shownTerm;
    whenModal<frmTeamCar>([&](frmTeamCar* editor) {
        shownTerm = editor->findChild<QLineEdit*>(QStringLiteral("txtTermDt"))->text();
        editor->findChild<QPushButton*>(QLatin1String(save ? "cmdOK" : "cmdCancel"))->click();
    });
    QTest::mouseClick(button("cmdTerm"), Qt::LeftButton);
    QCOMPARE(shownTerm, shortDate(today));
    const QVariant term = TestDataFile::scalar(QStringLiteral("SELECT term_dt FROM team_car"));
    if (save) {
        QCOMPARE(term.toString(), isoDate(today));
        // A pick ending today is not counted, so the 1000 drops out and the total is 0.
        QCOMPARE(box("txtTotalSalary")->text(), QStringLiteral("$0.00"));
    } else {
        QVERIFY(term.isNull());
        QCOMPARE(row(QStringLiteral("11"))->text(4), QStringLiteral(" "));
        QCOMPARE(box("txtTotalSalary")->text(), QStringLiteral("$1,000.00"));
    }
}

// Team 500 has one open pick (600) and one already ended (601); team 501's pick checks that other
// teams are untouched.
void TeamEditorTest::terminateAllEndsOnlyOpenPicks() {
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    addHolding({.team = 500, .car = 601, .from = "2026-01-01", .to = "2026-02-01", .lockedSalary = 500});
    addHolding({.team = 501, .car = 602, .from = "2026-01-01"});
    open(500);
    showHoldings();
    QTest::mouseClick(button("cmdTermAll"), Qt::LeftButton);
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(stored(QStringLiteral("SELECT term_dt FROM team_car WHERE car_nmbr = 600")), isoDate(today));
    // The pick that had already ended keeps its own date and is not moved to today.
    QCOMPARE(stored(QStringLiteral("SELECT term_dt FROM team_car WHERE car_nmbr = 601")), QStringLiteral("2026-02-01"));
    QVERIFY(TestDataFile::scalar(QStringLiteral("SELECT term_dt FROM team_car WHERE team_nmbr = 501")).isNull());
    QCOMPARE(box("txtTotalSalary")->text(), QStringLiteral("$0.00"));
}

// Pick 600 has a team result in race 800, so deleting it is refused. Pick 601 has none and is
// removed, which leaves one row and a total of 1000.
void TeamEditorTest::deleteRefusesScoredPick() {
    addHolding({.team = 500, .car = 600, .from = "2026-03-01", .lockedSalary = 1000});
    addHolding({.team = 500, .car = 601, .from = "2026-03-01", .lockedSalary = 500});
    addRace({.nmbr = 800, .name = "Opener", .track = "Track 800", .date = "2026-03-08", .status = 1});
    addTeamResult({.race = 800, .car = 600, .team = 500, .league = 700});
    open(500);
    showHoldings();
    holdingsList()->setCurrentItem(row(QStringLiteral("11")));
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Car/Driver has been scored for this Team and can not be deleted until "
                                                "all Scoring for this Team Car/Driver is deleted."));
    holdingsList()->setCurrentItem(row(QStringLiteral("22")));
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM team_car")), 1);
    QCOMPARE(holdingsList()->topLevelItemCount(), 1);
    QCOMPARE(box("txtTotalSalary")->text(), QStringLiteral("$1,000.00"));
}

// After Update and Terminate (the pick editor left with Escape) the highlight is on the pick acted
// on, after Delete on the pick that took its place, and the next key moves on from there.
void TeamEditorTest::theKeysGoOnFromThePickActedOn() {
    // Three picks with no salary: 11, 22, 33.
    for (int car : {600, 601, 602})
        addHolding({.team = 500, .car = car, .from = "2026-01-01"});
    open(500);
    showHoldings();
    holdingsList()->setFocus();
    // An access key presses its button a moment later; the pick editor is left with Escape once up.
    int closed = 0;
    QTimer closer;
    // Escape is pressed only while the pick editor is the active window, since keys go to the
    // active window. closed counts the editors it actually closed.
    connect(&closer, &QTimer::timeout, this, [&closed] {
        auto* editor = qobject_cast<frmTeamCar*>(QApplication::activeModalWidget());
        if (editor && editor->isActiveWindow()) {
            QTest::keyClick(keyTarget(), Qt::Key_Escape);
            closed += editor->isVisible() ? 0 : 1;
        }
    });
    closer.start(10);
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Waits until focus is back on the list after a pick editor closes, so the key reaches the
        // list and not a window that is closing.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), holdingsList(), kWindowWait);
        QTest::keyClick(keyTarget(), Qt::Key(key), modifiers);
    };
    // From the first row, Down makes "22" current. Alt+E (Update) and then Alt+T (Terminate) each
    // open and close one editor, and the current row stays "22".
    press(Qt::Key_Down);
    for (int key : {int(Qt::Key_E), int(Qt::Key_T)}) {
        press(key, Qt::AltModifier);
        QTRY_COMPARE(closed, key == Qt::Key_E ? 1 : 2);
        QCOMPARE(holdingsList()->currentItem()->text(1), QStringLiteral("22"));
    }
    // Alt+D deletes pick 601 (row "22"); the highlight moves to "33", the row that took its place.
    press(Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM team_car WHERE car_nmbr = 601")), 0);
    QCOMPARE(holdingsList()->currentItem()->text(1), QStringLiteral("33"));
    press(Qt::Key_Up);
    // Up from "33" selects "11" alone, which shows the selection followed the highlight.
    QCOMPARE(holdingsList()->selectedItems(), QList<QTreeWidgetItem*>{row(QStringLiteral("11"))});
}

void TeamEditorTest::cancelQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QString>("storedName");
    // The queued answer is what the recording UI returns to the save question. Cancel keeps the
    // window open and stores nothing, No closes and drops the edit, and Yes closes and stores
    // "Renamed".
    QTest::newRow("Cancel stays") << int(AnswerCancel) << true << "Racers";
    QTest::newRow("No drops") << int(AnswerNo) << false << "Racers";
    QTest::newRow("Yes stores") << int(AnswerYes) << false << "Renamed";
}

void TeamEditorTest::cancelQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, staysOpen);
    QFETCH(QString, storedName);
    // League membership keeps a Yes save from offering the checklist.
    addMember({.league = 700, .team = 500});
    open(500);
    box("TxtTeamName")->setText(QStringLiteral("Renamed"));
    ui().answers = {answer};
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Do you want to save changes"));
    // The question is titled with the name as edited, not as stored.
    QCOMPARE(ui().boxes[0].title, QStringLiteral("Renamed"));
    QCOMPARE(ui().boxes[0].buttons, MsgButtons::YesNoCancel);
    QCOMPARE(m_window->isVisible(), staysOpen);
    QCOMPARE(stored(QStringLiteral("SELECT team_name FROM teams WHERE team_nmbr = 500")), storedName);
}

// The name is cleared with Ctrl+A and Delete, and a city is typed. Answering Yes makes the save
// fail on the blank name, so the window stays open, keeps the city and puts focus on the name box.
void TeamEditorTest::cancelYesStaysOpenWhenTheSaveIsRefused() {
    addMember({.league = 700, .team = 500});
    open(500);
    QTest::mouseClick(box("TxtTeamName"), Qt::LeftButton);
    QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keyTarget(), Qt::Key_Delete);
    QTest::mouseClick(box("txtCity"), Qt::LeftButton);
    QTest::keyClicks(keyTarget(), QStringLiteral("Leeds"));
    ui().answers = {AnswerYes};
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Team Name is a required field"));
    QVERIFY(m_window->isVisible());
    QCOMPARE(box("txtCity")->text(), QStringLiteral("Leeds"));
    QCOMPARE(QApplication::focusWidget(), box("TxtTeamName"));
    // Typing now goes into the name box that received focus. A second Yes stores both fields,
    // checked by joining them: "Renamed" + "Leeds".
    QTest::keyClicks(keyTarget(), QStringLiteral("Renamed"));
    ui().answers = {AnswerYes};
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(stored(QStringLiteral("SELECT team_name || city FROM teams WHERE team_nmbr = 500")),
             QStringLiteral("RenamedLeeds"));
}

void TeamEditorTest::picksOfATeamNotStoredYet() {
    open(0);
    QTest::mouseClick(box("TxtTeamName"), Qt::LeftButton);
    QTest::keyClicks(keyTarget(), QStringLiteral("Fresh"));
    // The holdings tab is shown although the team could not be stored without a race type.
    showHoldings();
    // A new team without a race type cannot be stored. Showing the holdings, Add and Add Multiple
    // each report the missing race type and store nothing, so there are still two teams.
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Race Type is a required field"));
    ui().clear();
    QTest::mouseClick(button("cmdAdd"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Race Type is a required field"));
    ui().clear();
    QTest::mouseClick(button("CmdAddMultiple"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Race Type is a required field"));
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT count(*) FROM teams")), 2);

    // With its types chosen, Add stores the team (offering the leagues) and opens the pick editor for it.
    m_window->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    choose(combo("cmbRaceType"), 1);
    choose(combo("cmbCarType"), 1);
    ui().clear();
    // The league checklist comes first (closed by the test's closer), then the pick editor.
    QString title;
    QTimer pickEditorCloser;
    // Polls for the pick editor, records its title and closes it. Both modal windows come and go
    // inside the single click below, so the timer is stopped once the click returns.
    connect(&pickEditorCloser, &QTimer::timeout, this, [&title] {
        if (auto* editor = qobject_cast<frmTeamCar*>(QApplication::activeModalWidget())) {
            title = editor->windowTitle();
            editor->reject();
        }
    });
    pickEditorCloser.start(10);
    QTest::mouseClick(button("cmdAdd"), Qt::LeftButton);
    pickEditorCloser.stop();
    // The new team is in no league, so it is offered the checklist exactly once before the pick
    // editor opens.
    QCOMPARE(m_checklists, 1);
    QCOMPARE(title, QStringLiteral("Add Car/Driver for Fresh"));
    QCOMPARE(m_team->teamNmbr(), 502);
    QCOMPARE(stored(QStringLiteral("SELECT team_name FROM teams WHERE team_nmbr = 502")), QStringLiteral("Fresh"));
}

// Pick 600 starts in 7 days, so today's termination date, filled in by Terminate, falls before it.
// OK is refused, the editor stays open, and Cancel then leaves the pick unended.
void TeamEditorTest::terminatingNeverEndsAPickBeforeItBegins() {
    addMember({.league = 700, .team = 500});
    addHolding({.team = 500, .car = 600, .from = isoDate(today.addDays(7)), .lockedSalary = 1000});
    addHolding({.team = 500, .car = 601, .from = "2026-01-01", .lockedSalary = 500});
    open(500);
    showHoldings();
    holdingsList()->setCurrentItem(row(QStringLiteral("11")));
    QString refusal;
    bool stayedOpen = false;
    whenModal<frmTeamCar>([&](frmTeamCar* editor) {
        editor->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        refusal = ui().lastBoxText();
        stayedOpen = editor->isVisible();
        editor->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    QTest::mouseClick(button("cmdTerm"), Qt::LeftButton);
    QCOMPARE(refusal, QStringLiteral("Termination Date must be greater then Effective Date"));
    QVERIFY(stayedOpen);
    QVERIFY(TestDataFile::scalar(QStringLiteral("SELECT term_dt FROM team_car WHERE car_nmbr = 600")).isNull());

    // Terminate All ends the pick in force and leaves the one to come open.
    QTest::mouseClick(button("cmdTermAll"), Qt::LeftButton);
    QVERIFY(TestDataFile::scalar(QStringLiteral("SELECT term_dt FROM team_car WHERE car_nmbr = 600")).isNull());
    QCOMPARE(stored(QStringLiteral("SELECT term_dt FROM team_car WHERE car_nmbr = 601")), isoDate(today));
}

// Team 501 holds cars 600 and 601 while team 500 holds 600, and the check names team 501 in an
// Information box. Once 501's pick on 600 is ended, the check no longer reports a duplicate.
void TeamEditorTest::duplicateTeamIsReported() {
    addHolding({.team = 500, .car = 600, .from = "2026-01-01"});
    addHolding({.team = 501, .car = 600, .from = "2026-01-01"});
    addHolding({.team = 501, .car = 601, .from = "2026-01-01"});
    open(500);
    showHoldings();
    QTest::mouseClick(button("cmdCheckDuplicate"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Duplicate team with Copycats"));
    QCOMPARE(ui().boxes.last().icon, MsgIcon::Information);
    TestDataFile::exec(
        QStringLiteral("UPDATE team_car SET term_dt = '2026-02-01' WHERE team_nmbr = 501 AND car_nmbr = 600"));
    QTest::mouseClick(button("cmdCheckDuplicate"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Team not Duplicated."));
}

// Alt and the underlined letter press that button, Add too once Apply is enabled beside it.
void TeamEditorTest::accessKeysPressWhatTheyShow() {
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    addMember({.league = 700, .team = 500});
    open(500);
    // Processing events after each key lets the focus change or button press it causes take effect
    // before the next step.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(keyTarget(), key, modifiers);
        QCoreApplication::processEvents();
    };
    // Ctrl+Tab switches to the holdings tab. Down makes the only row, "11", current, and Space
    // clears its Active mark.
    press(Qt::Key_Tab, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), holdingsList(), kWindowWait);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    QCOMPARE(row(QStringLiteral("11"))->checkState(0), Qt::Unchecked);
    QVERIFY(button("cmdApply")->isEnabled());

    // A key presses its button as a click does, a moment later; the pick editor is closed once up.
    QStringList opened;
    QTimer closer;
    // done(0) closes each pick editor at once, and its title shows which action opened it: Add for
    // the team, or Update for the current pick.
    connect(&closer, &QTimer::timeout, this, [&opened] {
        if (auto* editor = qobject_cast<frmTeamCar*>(QApplication::activeModalWidget())) {
            opened << editor->windowTitle();
            editor->done(0);
        }
    });
    closer.start(10);
    const auto pickEditorOpens = [&opened](Qt::Key key) {
        const qsizetype before = opened.size();
        QTest::keyClick(keyTarget(), key, Qt::AltModifier);
        QTRY_COMPARE(opened.size(), before + 1);
    };
    pickEditorOpens(Qt::Key_A);
    holdingsList()->setCurrentItem(row(QStringLiteral("11")));
    pickEditorOpens(Qt::Key_E);
    QCOMPARE(opened, QStringList({"Add Car/Driver for Racers", "Update Car 11 for Racers"}));
    // Alt+U reaches the duplicate check, as its message shows, and it leaves the unapplied mark
    // unstored.
    press(Qt::Key_U, Qt::AltModifier);
    QTRY_COMPARE(ui().lastBoxText(), QStringLiteral("Team not Duplicated."));
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT active FROM team_car")), 1);

    // Alt+P applies: Apply turns disabled and the cleared mark is stored.
    press(Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(!button("cmdApply")->isEnabled());
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT active FROM team_car")), 0);
}

// Apply on a team in no league stores the city and offers the checklist once. After membership is
// added straight to the data, another Apply does not offer it again.
void TeamEditorTest::teamInNoLeagueIsOfferedTheChecklist() {
    open(500);
    box("txtCity")->setText(QStringLiteral("Leeds"));
    QTest::mouseClick(button("cmdApply"), Qt::LeftButton);
    QTRY_COMPARE(m_checklists, 1);
    QCOMPARE(stored(QStringLiteral("SELECT city FROM teams WHERE team_nmbr = 500")), QStringLiteral("Leeds"));

    // A member of a league is not asked again.
    addMember({.league = 700, .team = 500});
    box("txtCity")->setText(QStringLiteral("York"));
    QTest::mouseClick(button("cmdApply"), Qt::LeftButton);
    QCOMPARE(m_checklists, 1);
}

// Runs only when QV_SCREENSHOT_DIR names a folder. It saves the main tab, the holdings tab and the
// pick editor for "11", with one open active pick and one ended, inactive pick, so that both
// states appear.
void TeamEditorTest::screenshots() {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("QV_SCREENSHOT_DIR not set");
    addMember({.league = 700, .team = 500});
    addHolding({.team = 500, .car = 600, .from = "2026-01-01", .lockedSalary = 1000});
    addHolding({.team = 500, .car = 601, .from = "2026-01-01", .to = "2026-02-01", .lockedSalary = 500, .active = 0});
    open(500);
    QVERIFY(m_window->grab().save(QDir(dir).filePath(QStringLiteral("frmTeam.png"))));
    showHoldings();
    QVERIFY(m_window->grab().save(QDir(dir).filePath(QStringLiteral("frmTeam-holdings.png"))));
    holdingsList()->setCurrentItem(row(QStringLiteral("11")));
    whenModal<frmTeamCar>([&](frmTeamCar* editor) {
        QVERIFY(editor->grab().save(QDir(dir).filePath(QStringLiteral("frmTeamCar.png"))));
        editor->reject();
    });
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
}

// QTEST_MAIN supplies main(), which creates the application object and runs every slot above. The
// moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TeamEditorTest)
#include "tst_team_editor.moc"
