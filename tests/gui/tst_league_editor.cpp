/*
 * Tests the league editor (frmLeague) and a team's league checklist (frmLeagueTeams) by working
 * their named child widgets against a TestDataFile that init creates anew for every test. init
 * seeds leagues 500 and 501, teams 600 to 603, memberships of Alpha and Bravo in league 500, and a
 * team result that marks Bravo as scored there; cleanup destroys the window before the data file.
 * open fills the editor from a cLeague, shows and activates it, then clears the recorded boxes so
 * each test counts only its own messages. box, combo and button find controls by object name,
 * while choose and type imitate a user's pick and keystrokes so that the editor's handlers run.
 * Results are read back both from the cLeague the window edits and, through stored, members and
 * SQL, from the data file.
 */
#include "ListTestHelpers.h"
#include "ModalHelpers.h"
#include "ScopedLocale.h"
#include "data/cLeague.h"
#include "data/cTeam.h"
#include "editors/teams/frmLeague.h"
#include "editors/teams/frmLeagueTeams.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {
// Types the text into the widget with the focus, key by key; a character beyond ASCII (a no-break
// space, a currency sign) as a keyboard layout that has it sends it.
void typeIntoFocus(const QString& text) {
    // Characters below 0x80 go through keyClicks, which has a key for each of them. Any other
    // character is sent as Key_unknown with the character as its text, which a line edit inserts
    // as if it were typed.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(keyTarget(), QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, keyTarget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
} // namespace

// The league editor and the membership checklist, driven through their controls.
class LeagueEditorTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function and cleanup after it, so each test starts from
    // newly seeded data and a new editor.
    void init();
    void cleanup();

    void newLeagueOpensEmpty();
    void saveRefusalsComeInOrder_data();
    void saveRefusalsComeInOrder();
    void raceTypeAndScoreByAreLockedByStoredMembers();
    void memberListFollowsAnAcceptedRaceTypeOrScoreBy();
    void scoringOptionOneZeroesDropLowest();
    void numberBoxesCannotBeLeftWithBadTextAndEnterStoresWhatIsShown();
    void salaryCapIsReadInTheUsersOwnFormOnly_data();
    void salaryCapIsReadInTheUsersOwnFormOnly();
    void okWithoutAnEditKeepsTheStoredCap();
    void newLeagueIsStoredWhenTheTeamsTabOpens();
    void refusedSaveStillShowsTheTeams();
    void membershipIsReplacedAsAWholeAndScoredTeamsStay();
    void cancelPaths();

    // These two test frmLeagueTeams, which starts from a team and lists leagues, instead of the
    // league editor.
    void checklistListsTheTeamsLeaguesOfItsKind();
    void checklistOnlyAddsMemberships();
    void screenshots();

private:
    void open(cLeague& league);
    // Controls are found by object name; a misspelt name gives nullptr from findChild.
    QLineEdit* box(const char* name) { return m_window->findChild<QLineEdit*>(QLatin1String(name)); }
    QComboBox* combo(const char* name) { return m_window->findChild<QComboBox*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return m_window->findChild<QPushButton*>(QLatin1String(name)); }
    QTreeWidget* teamList() { return m_window->findChild<QTreeWidget*>(QStringLiteral("lvwLeagueTeams")); }
    QTabWidget* tabs() { return m_window->findChild<QTabWidget*>(QStringLiteral("SSTab1")); }
    void choose(const char* name, int number);
    void type(const char* name, const QString& text);
    // The list item of the team, or nullptr.
    static QTreeWidgetItem* itemOf(QTreeWidget* list, const QString& name);
    RecordingUi& ui() { return m_data->ui(); }
    // Loads a new cLeague from the data file, so comparisons see what was saved and not the object
    // the window is editing.
    static std::unique_ptr<cLeague> stored(int leagueNmbr) {
        auto l = std::make_unique<cLeague>();
        l->load(leagueNmbr);
        return l;
    }
    // Number of membership rows for the league in league_teams.
    static int members(int leagueNmbr) {
        return TestDataFile::count(
            QStringLiteral("SELECT COUNT(*) FROM league_teams WHERE league_nmbr = %1").arg(leagueNmbr));
    }

    // m_data is declared before m_window, but cleanup resets the window first so the editor goes
    // away before its data file.
    std::unique_ptr<TestDataFile> m_data;
    std::unique_ptr<frmLeague> m_window;
};

void LeagueEditorTest::init() {
    m_data = std::make_unique<TestDataFile>();
    QVERIFY(m_data->ok());
    // League 500 has members Alpha and Bravo (Bravo scored); league 501 has none.
    addLeague({.nmbr = 500, .name = "Sunday League", .shortName = "L500"});
    addLeague({.nmbr = 501, .name = "Empty League", .shortName = "L501"});
    addTeam({.nmbr = 600, .name = "Alpha", .owner = "Owner"});
    addTeam({.nmbr = 601, .name = "Bravo", .owner = "Owner"});
    addTeam({.nmbr = 602, .name = "Charlie", .owner = "Owner"});
    // Driver Team has Score By 2, so a list filtered to Score By 1 leaves it out.
    addTeam({.nmbr = 603, .name = "Driver Team", .carType = 2});
    addMember({.league = 500, .team = 600});
    addMember({.league = 500, .team = 601});
    // This result row is the scoring record that later stops Bravo from being removed from league
    // 500.
    addTeamResult({.race = 1, .car = 1, .team = 601, .league = 500});
    m_window = std::make_unique<frmLeague>();
}

void LeagueEditorTest::cleanup() {
    m_window.reset();
    m_data.reset();
}

void LeagueEditorTest::open(cLeague& league) {
    // ui().clear() comes last so boxes raised while filling or showing are not counted; the
    // activation wait makes sure key and focus events reach this window.
    m_window->fillWith(league);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kWindowWait));
    ui().clear();
}

void LeagueEditorTest::choose(const char* name, int number) {
    // Picks the entry whose item data equals the number, not the row with that index. activated is
    // then emitted by hand, because setCurrentIndex alone does not emit it, so handlers that react
    // to a user's choice still run. If no entry carries the number, QVERIFY fails the test and
    // returns from this helper.
    QComboBox* c = combo(name);
    const int index = c->findData(number);
    QVERIFY(index >= 0);
    c->setCurrentIndex(index);
    emit c->activated(index);
}

void LeagueEditorTest::type(const char* name, const QString& text) {
    // The focus comes first so that later moving it away sets off the box's focus-out check.
    // Select-all and Delete clear the old text as keystrokes, then the new text is typed key by
    // key, so edit handlers see each change.
    box(name)->setFocus();
    box(name)->selectAll();
    QTest::keyClick(box(name), Qt::Key_Delete);
    QTest::keyClicks(box(name), text);
}

QTreeWidgetItem* LeagueEditorTest::itemOf(QTreeWidget* list, const QString& name) {
    // Matches column 1 exactly; column 0 holds the check box the tests read and set.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == name)
            return list->topLevelItem(i);
    return nullptr;
}

// A default cLeague leaves every combo unselected (-1), Drop Lowest at 0 and enabled, and Apply
// disabled. Import Races with no race type shows the message with nothing after "for ", and
// clicking the name label reports league number 0, the number of an unsaved league.
void LeagueEditorTest::newLeagueOpensEmpty() {
    cLeague league;
    open(league);
    for (const char* name : {"cmbRaceType", "cmbCarType", "cmbScoringType", "cmbScoringOption"})
        QCOMPARE(combo(name)->currentIndex(), -1);
    QCOMPARE(box("txtDropLowest")->text(), QStringLiteral("0"));
    QVERIFY(box("txtDropLowest")->isEnabled());
    QVERIFY(!button("cmdApply")->isEnabled());
    // Without a race type there is nothing to download.
    button("cmdImortRaces")->click();
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Downloads not available for "));
    QTest::mouseClick(m_window->findChild<QLabel*>(QStringLiteral("lblName")), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("League number is 0"));
    QCOMPARE(ui().boxes.last().icon, MsgIcon::None);
}

// The refusals are expected in this order: name, short name, score by, method, option, race type.
// The focus column is the object name of the control that should hold the focus after the refusal,
// so the user lands on the missing field.
void LeagueEditorTest::saveRefusalsComeInOrder_data() {
    QTest::addColumn<int>("filled");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The first `filled` fields are complete; the next one, and every later one, is missing.
    QTest::newRow("name") << 0 << "League Name is a required field"
                          << "txtLeagueName";
    QTest::newRow("short name") << 1 << "Short Name is a required field"
                                << "txtShortName";
    QTest::newRow("score by") << 2 << "Scoring By is a required field"
                              << "cmbCarType";
    QTest::newRow("method") << 3 << "Scoring Method is a required field"
                            << "cmbScoringType";
    QTest::newRow("option") << 4 << "Scoring Option is a required field"
                            << "cmbScoringOption";
    QTest::newRow("race type") << 5 << "Race Type is a required field"
                               << "cmbRaceType";
}

// Exactly one Critical box appears, and the focus moves to the first missing field. The window
// stays open with Apply still enabled, and the leagues table still has only the two seeded rows.
void LeagueEditorTest::saveRefusalsComeInOrder() {
    QFETCH(int, filled);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    cLeague league;
    open(league);
    if (filled > 0)
        type("txtLeagueName", "New League");
    if (filled > 1)
        type("txtShortName", "NL");
    if (filled > 2)
        choose("cmbCarType", 1);
    if (filled > 3)
        choose("cmbScoringType", 1);
    if (filled > 4)
        choose("cmbScoringOption", 2);
    // Moving the focus to Drop Lowest before clearing the boxes lets any focus-out message from
    // the last typed box appear and then be discarded.
    box("txtDropLowest")->setFocus();
    ui().clear();
    if (filled == 0)
        box("txtShortName")->setText("x"); // an edit, so OK has something to save
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes.first().text, message);
    QCOMPARE(ui().boxes.first().icon, MsgIcon::Critical);
    QCOMPARE(ui().boxes.first().title, QStringLiteral("Quorvanti"));
    QCOMPARE(keyTarget()->objectName(), focus);
    QVERIFY(m_window->isVisible());
    QVERIFY(button("cmdApply")->isEnabled());
    QCOMPARE(TestDataFile::count("SELECT COUNT(*) FROM leagues"), 2);
}

void LeagueEditorTest::raceTypeAndScoreByAreLockedByStoredMembers() {
    {
        // The inner block scopes this league so the name can be used again below for league 501.
        auto league = stored(500);
        open(*league);
        // League 500 has stored members. Choosing the race type it already has is a no-op, while
        // another race type or Score By is refused, and both combos and the cLeague keep their
        // values with Apply still off.
        choose("cmbRaceType", 1); // the race type it has: nothing happens
        QVERIFY(ui().boxes.isEmpty());
        QVERIFY(!button("cmdApply")->isEnabled());
        choose("cmbRaceType", 2);
        QCOMPARE(ui().lastBoxText(),
                 QStringLiteral("Can not change Race Type while League Teams exist for the League"));
        QCOMPARE(combo("cmbRaceType")->currentText(), QStringLiteral("Wexford Cup"));
        choose("cmbCarType", 2);
        QCOMPARE(ui().lastBoxText(), QStringLiteral("Can not change Score By while League Teams exist for the League"));
        QCOMPARE(combo("cmbCarType")->currentData().toInt(), 1);
        QCOMPARE(league->raceTypeNmbr(), 1);
        QCOMPARE(league->carTypeNmbr(), 1);
        QVERIFY(!button("cmdApply")->isEnabled());
        // With Score By 1 the button reads "Import Cars"; for league 501 below it reads "Import "
        // followed by the chosen Score By's text.
        QCOMPARE(button("cmdImportCars")->text(), QStringLiteral("Import Cars"));
    }
    auto league = stored(501);
    open(*league);
    // League 501 has no members, so both changes go through without a box and OK stores race type
    // 6 and Score By 2.
    choose("cmbRaceType", 6);
    choose("cmbCarType", 2);
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(button("cmdImportCars")->text(), QStringLiteral("Import ") + combo("cmbCarType")->currentText());
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(stored(501)->raceTypeNmbr(), 6);
    QCOMPARE(stored(501)->carTypeNmbr(), 2);
}

// The Teams tab lists only teams that match the race type and Score By currently chosen in the
// combos, before anything is saved. Score By 2 shows only Driver Team, race type 2 shows none, and
// race type 6 shows only Series Six; checking it and pressing OK stores that one membership.
void LeagueEditorTest::memberListFollowsAnAcceptedRaceTypeOrScoreBy() {
    addTeam({.nmbr = 604, .name = "Series Six", .raceType = 6, .carType = 2});
    auto league = stored(501);
    open(*league);
    QTabBar* bar = tabs()->tabBar();
    // Clicking the centre of the tab goes through the tab bar as a user's click would, unlike the
    // setCurrentIndex calls in other tests.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(tabs()->currentIndex(), 1);
    QVERIFY(itemOf(teamList(), "Alpha"));
    QVERIFY(!itemOf(teamList(), "Driver Team"));

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    choose("cmbCarType", 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(tabs()->currentIndex(), 1);
    QCOMPARE(teamList()->topLevelItemCount(), 1);
    QVERIFY(itemOf(teamList(), "Driver Team"));

    // A series without teams of that Score By shows none.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    choose("cmbRaceType", 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(teamList()->topLevelItemCount(), 0);

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    choose("cmbRaceType", 6);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(teamList()->topLevelItemCount(), 1);
    itemOf(teamList(), "Series Six")->setCheckState(0, Qt::Checked);
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(TestDataFile::count("SELECT COUNT(*) FROM league_teams WHERE league_nmbr = 501 AND team_nmbr = 604"), 1);
    QCOMPARE(members(501), 1);
}

// Option 1 sets Drop Lowest to 0 and disables the box, and Apply stores both values. Going back to
// option 2 enables the box again but leaves it at 0 instead of restoring 3.
void LeagueEditorTest::scoringOptionOneZeroesDropLowest() {
    TestDataFile::exec("UPDATE leagues SET scoring_option_nmbr = 2, drop_lowest = 3 WHERE league_nmbr = 501");
    auto league = stored(501);
    open(*league);
    QCOMPARE(box("txtDropLowest")->text(), QStringLiteral("3"));
    // The option shows whole in its list's text field, in the font it is shown in.
    QComboBox* option = combo("cmbScoringOption");
    QCOMPARE(option->currentText(), QStringLiteral("Drop Lowest Finishers"));
    // Works out the combo's edit-field rectangle from the current style and checks that the text's
    // width in the combo's font fits inside it with 2 pixels to spare, so the option name is not
    // clipped.
    QStyleOptionComboBox look;
    look.initFrom(option);
    look.currentText = option->currentText();
    const QRect field =
        option->style()->subControlRect(QStyle::CC_ComboBox, &look, QStyle::SC_ComboBoxEditField, option);
    QVERIFY(option->fontMetrics().horizontalAdvance(option->currentText()) <= field.width() - 2);
    choose("cmbScoringOption", 1);
    QCOMPARE(box("txtDropLowest")->text(), QStringLiteral("0"));
    QVERIFY(!box("txtDropLowest")->isEnabled());
    QTest::mouseClick(button("cmdApply"), Qt::LeftButton);
    QCOMPARE(stored(501)->dropLowest(), 0);
    QCOMPARE(stored(501)->scoringOptionNmbr(), 1);
    choose("cmbScoringOption", 2);
    QVERIFY(box("txtDropLowest")->isEnabled());
    QCOMPARE(box("txtDropLowest")->text(), QStringLiteral("0"));
}

// A bad salary cap is refused on focus-out with a two-line message and the focus is sent back; a
// good amount is stored on focus-out and shown again with groups and cents. 99999 in Drop Lowest
// is refused in the same way. Enter in the salary cap box presses OK, and the 9000 shown is stored
// even though the focus never left the box.
void LeagueEditorTest::numberBoxesCannotBeLeftWithBadTextAndEnterStoresWhatIsShown() {
    TestDataFile::exec("UPDATE leagues SET scoring_option_nmbr = 2 WHERE league_nmbr = 501");
    auto league = stored(501);
    open(*league);
    type("txtSalaryCap", "lots");
    box("txtShortName")->setFocus();
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Invalid Salary Cap amount\r\nType the amount in the form 1,234.56"));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSalaryCap"), kWindowWait);
    type("txtSalaryCap", "12500");
    box("txtShortName")->setFocus();
    QCOMPARE(league->salaryCap(), Currency::fromDouble(12500));
    // contains instead of an exact match, because the currency sign and where it goes depend on
    // the locale.
    QVERIFY(box("txtSalaryCap")->text().contains(QStringLiteral("12,500.00")));

    ui().clear();
    type("txtDropLowest", "99999");
    box("txtShortName")->setFocus();
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Invalid Drop Lowest amount"));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtDropLowest"), kWindowWait);
    // A half rounds to the even count.
    type("txtDropLowest", "2.5");
    box("txtShortName")->setFocus();
    QCOMPARE(league->dropLowest(), 2);

    // Enter presses OK with the focus still in a number box: the amount shown is what is stored.
    type("txtSalaryCap", "9000");
    QTest::keyClick(box("txtSalaryCap"), Qt::Key_Return);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(stored(501)->salaryCap(), Currency::fromDouble(9000));
    QCOMPARE(stored(501)->dropLowest(), 2);
}

void LeagueEditorTest::salaryCapIsReadInTheUsersOwnFormOnly_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("otherForm");
    QTest::addColumn<QString>("ownForm");
    QTest::addColumn<QString>("refusal"); // the second line of the box
    const QString form = QStringLiteral("Type the amount in the form ");
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QTest::newRow("de_DE, English notation") << german << "12,500.50"
                                             << "12.500,50" << form + "1.234,56";
    QTest::newRow("de_DE, dollars in parentheses") << german << "($3.34)"
                                                   << "12500,5" << form + "1.234,56";
    QTest::newRow("de_DE, beyond the largest amount") << german << "100.000.000.000,00"
                                                      << "12.500,50"
                                                      << "The largest amount is 99.999.999.999,99";
    QTest::newRow("en_US, German notation") << ScopedLocale::american() << "1.234,56"
                                            << "$12,500.50" << form + "1,234.56";
    QTest::newRow("en_US, misplaced group marks") << ScopedLocale::american() << "12,3,4"
                                                  << "12500.5" << form + "1,234.56";
    QTest::newRow("en_US, beyond the largest amount") << ScopedLocale::american() << "100,000,000,000.00"
                                                      << "12,500.5"
                                                      << "The largest amount is 99,999,999,999.99";
    // The grouped forms people type where the shown form leaves four digits whole.
    QTest::newRow("pl_PL, English notation") << polish << "12,500.50"
                                             << "12 500,50" << form + "1234,56";
    QTest::newRow("pl_PL, a group left unmarked")
        << polish << "1250 0,5" << QString::fromUtf8("12\u00a0500,5 z\u0142") << form + "1234,56";
    QTest::newRow("pl_PL, beyond the largest amount")
        << polish << "-100 000 000 000"
        << "12500,50" << QString::fromUtf8("The smallest amount is -99\u00a0999\u00a0999\u00a0999,99");
    QTest::newRow("es_ES, English notation") << QLocale(QLocale::Spanish, QLocale::Spain) << "12,500.50"
                                             << "12.500,50" << form + "1234,56";
    QTest::newRow("pt_PT, German notation") << QLocale(QLocale::Portuguese, QLocale::Portugal) << "12.500,50"
                                            << QString::fromUtf8("12\u00a0500,5") << form + "1234,56";
    QTest::newRow("fr_FR, English notation") << QLocale(QLocale::French, QLocale::France) << "12,500.50"
                                             << "12 500,50" << form + QString::fromUtf8("1\u202f234,56");
    // A currency without decimals takes a fraction typed, and shows it.
    QTest::newRow("ja_JP, German notation") << QLocale(QLocale::Japanese, QLocale::Japan) << "12.500,5"
                                            << QString::fromUtf8("\uffe512,500.5") << form + "1,234.56";
}

// The other country's notation is refused, not stored as another number: the box keeps the focus
// and nothing reaches the data file; the user's own form is then stored as typed.
void LeagueEditorTest::salaryCapIsReadInTheUsersOwnFormOnly() {
    QFETCH(QLocale, locale);
    QFETCH(QString, otherForm);
    QFETCH(QString, ownForm);
    QFETCH(QString, refusal);
    ScopedLocale scoped(locale);
    // The cap of 100 loads as Currency::fromUnits(1000000), the value a refused edit must leave in
    // the cLeague.
    TestDataFile::exec("UPDATE leagues SET salary_cap = 100 WHERE league_nmbr = 501");
    auto league = stored(501);
    open(*league);
    QTest::mouseClick(box("txtSalaryCap"), Qt::LeftButton);
    // The click must select the whole text, and QTRY waits for that, so the typed text replaces
    // the amount instead of being added to it.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSalaryCap"), kWindowWait);
    QTRY_COMPARE(box("txtSalaryCap")->selectedText(), box("txtSalaryCap")->text());
    typeIntoFocus(otherForm);
    // Tab leaves the box, and leaving is what sets off the check.
    QTest::keyClick(keyTarget(), Qt::Key_Tab);
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().lastBoxText(), "Invalid Salary Cap amount\r\n" + refusal);
    QCOMPARE(ui().boxes.last().icon, MsgIcon::Critical);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSalaryCap"), kWindowWait);
    QCOMPARE(league->salaryCap(), Currency::fromUnits(1000000));
    // Enter (OK) with the refused text still there stores nothing either.
    ui().clear();
    // Enter presses OK; the check runs again, the window stays open, and the data file still holds
    // 100.
    QTest::keyClick(keyTarget(), Qt::Key_Return);
    QVERIFY(m_window->isVisible());
    QCOMPARE(ui().lastBoxText(), "Invalid Salary Cap amount\r\n" + refusal);
    QCOMPARE(TestDataFile::scalar("SELECT salary_cap FROM leagues WHERE league_nmbr = 501").toDouble(), 100.0);

    // After the refusal the text is selected again in full, so the locale's own form replaces the
    // bad text.
    QTRY_COMPARE(box("txtSalaryCap")->selectedText(), box("txtSalaryCap")->text());
    ui().clear();
    typeIntoFocus(ownForm);
    QTest::keyClick(keyTarget(), Qt::Key_Return);
    // QVERIFY2 prints the text of any unexpected box when it fails.
    QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(TestDataFile::scalar("SELECT salary_cap FROM leagues WHERE league_nmbr = 501").toDouble(), 12500.5);
}

// An imported cap with more than cents, or below zero, is shown as it is (a negative one in the
// locale's own style) and survives OK untouched, in each form.
void LeagueEditorTest::okWithoutAnEditKeepsTheStoredCap() {
    // Each case pairs a locale, a cap written into the data file as text, and what the box must
    // show. For example, 1.005 keeps its third decimal as $1.005 and as 1,005 €, and negatives put
    // the sign before everything else.
    struct Case {
        QLocale locale;
        const char* stored;
        QString shown;
    };
    const QList<Case> cases = {
        {ScopedLocale::american(), "1.005", QStringLiteral("$1.005")},
        {QLocale(QLocale::German, QLocale::Germany), "1.005", QString::fromUtf8("1,005\u00a0\u20ac")},
        {ScopedLocale::american(), "-1168.25", QStringLiteral("-$1,168.25")},
        {QLocale(QLocale::French, QLocale::France), "-1168.255", QString::fromUtf8("-1\u202f168,255\u00a0\u20ac")},
    };
    for (const Case& c : cases) {
        // ScopedLocale is created anew in each pass of the loop, so each case opens the window
        // under its own locale.
        ScopedLocale scoped(c.locale);
        TestDataFile::exec(QStringLiteral("UPDATE leagues SET salary_cap = %1 WHERE league_nmbr = 501").arg(c.stored));
        auto league = stored(501);
        // The same window is refilled in each pass, because init creates it only once per test.
        open(*league);
        QCOMPARE(box("txtSalaryCap")->text(), c.shown);
        // Through the cap box and out of it, then another edit and OK.
        QTest::mouseClick(box("txtSalaryCap"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSalaryCap"), kWindowWait);
        // Entering and leaving the cap box without typing must not read the shown text back in:
        // the stored cap is expected to compare equal, as a double, to what was written.
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        type("txtLeagueName", "Renamed");
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
        QVERIFY(!m_window->isVisible());
        QCOMPARE(TestDataFile::scalar("SELECT league_name FROM leagues WHERE league_nmbr = 501").toString(),
                 QStringLiteral("Renamed"));
        QCOMPARE(TestDataFile::scalar("SELECT salary_cap FROM leagues WHERE league_nmbr = 501").toDouble(),
                 QByteArray(c.stored).toDouble());
    }
}

// Both tables are emptied, so the new league gets number 500. The title follows the name as it is
// typed. Making the Teams tab current saves the complete league without a box and leaves Apply
// off. Checking Alpha and Charlie turns Apply on, and OK stores exactly those two memberships.
void LeagueEditorTest::newLeagueIsStoredWhenTheTeamsTabOpens() {
    TestDataFile::exec("DELETE FROM leagues");
    TestDataFile::exec("DELETE FROM league_teams");
    cLeague league;
    open(league);
    type("txtLeagueName", "Fresh League");
    QCOMPARE(m_window->windowTitle(), QStringLiteral("League - Fresh League"));
    type("txtShortName", "FL");
    choose("cmbCarType", 1);
    choose("cmbScoringType", 1);
    choose("cmbScoringOption", 1);
    choose("cmbRaceType", 1);
    tabs()->setCurrentIndex(1);
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(league.leagueNmbr(), 500);
    QCOMPARE(stored(500)->leagueName(), QStringLiteral("Fresh League"));
    QVERIFY(!button("cmdApply")->isEnabled());
    // Teams of the league's race type and score by only.
    QCOMPARE(teamList()->topLevelItemCount(), 3);
    QVERIFY(!itemOf(teamList(), "Driver Team"));
    itemOf(teamList(), "Alpha")->setCheckState(0, Qt::Checked);
    itemOf(teamList(), "Charlie")->setCheckState(0, Qt::Checked);
    QVERIFY(button("cmdApply")->isEnabled());
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(members(500), 2);
    QCOMPARE(
        TestDataFile::count("SELECT COUNT(*) FROM league_teams WHERE league_nmbr = 500 AND team_nmbr IN (600, 602)"),
        2);
}

// Opening the Teams tab attempts a save. A short name of spaces alone is refused, yet the tab
// still opens with the three teams. Apply stays on because the edit is unsaved, and the stored
// short name is still L500.
void LeagueEditorTest::refusedSaveStillShowsTheTeams() {
    auto league = stored(500);
    open(*league);
    type("txtShortName", "  ");
    tabs()->setCurrentIndex(1);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Short Name is a required field"));
    QCOMPARE(tabs()->currentIndex(), 1);
    QCOMPARE(teamList()->topLevelItemCount(), 3);
    QVERIFY(button("cmdApply")->isEnabled());
    QCOMPARE(stored(500)->leagueShortName(), QStringLiteral("L500"));
}

// The Teams tab checks the league's current members. Unchecking Bravo, which is scored, is
// refused: the check is put back and Apply does not turn on. Apply then replaces league 500's
// memberships with the checked set, Bravo and Charlie.
void LeagueEditorTest::membershipIsReplacedAsAWholeAndScoredTeamsStay() {
    auto league = stored(500);
    open(*league);
    tabs()->setCurrentIndex(1);
    QCOMPARE(itemOf(teamList(), "Alpha")->checkState(0), Qt::Checked);
    QCOMPARE(itemOf(teamList(), "Bravo")->checkState(0), Qt::Checked);
    QCOMPARE(itemOf(teamList(), "Charlie")->checkState(0), Qt::Unchecked);

    // Bravo has been scored in this league.
    itemOf(teamList(), "Bravo")->setCheckState(0, Qt::Unchecked);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Team has been scored for this League and can not be removed until "
                                                "all Scoring for this Team is deleted."));
    QCOMPARE(itemOf(teamList(), "Bravo")->checkState(0), Qt::Checked);
    QVERIFY(!button("cmdApply")->isEnabled());

    itemOf(teamList(), "Alpha")->setCheckState(0, Qt::Unchecked);
    itemOf(teamList(), "Charlie")->setCheckState(0, Qt::Checked);
    QTest::mouseClick(button("cmdApply"), Qt::LeftButton);
    QVERIFY(!button("cmdApply")->isEnabled());
    QCOMPARE(members(500), 2);
    QCOMPARE(
        TestDataFile::count("SELECT COUNT(*) FROM league_teams WHERE league_nmbr = 500 AND team_nmbr IN (601, 602)"),
        2);
    // The other league's memberships are not touched.
    addMember({.league = 501, .team = 600});
    itemOf(teamList(), "Charlie")->setCheckState(0, Qt::Unchecked);
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QCOMPARE(members(500), 1);
    QCOMPARE(members(501), 1);
}

// Cancel after an edit asks "Do you want to save changes" in a box titled with the name as edited.
// Answering Cancel keeps the window open and saves nothing, Yes saves and keeps the window open,
// and No closes without saving. Team checks count as edits too; after Yes has saved them, Cancel
// closes without asking.
void LeagueEditorTest::cancelPaths() {
    auto league = stored(501);
    open(*league);
    type("txtLeagueName", "Renamed");
    // Esc is Cancel: it asks too.
    ui().answers = {AnswerCancel};
    QTest::keyClick(box("txtLeagueName"), Qt::Key_Escape);
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes.last().text, QStringLiteral("Do you want to save changes"));
    QCOMPARE(ui().boxes.last().title, QStringLiteral("Renamed"));
    QCOMPARE(ui().boxes.last().icon, MsgIcon::None);
    QVERIFY(m_window->isVisible());
    QCOMPARE(stored(501)->leagueName(), QStringLiteral("Empty League"));

    ui().answers = {AnswerYes};
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QVERIFY(m_window->isVisible());
    QCOMPARE(stored(501)->leagueName(), QStringLiteral("Renamed"));

    type("txtLeagueName", "Dropped");
    ui().answers = {AnswerNo};
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(stored(501)->leagueName(), QStringLiteral("Renamed"));

    // Checked teams count as changes too; Yes stores them.
    auto other = stored(501);
    open(*other);
    tabs()->setCurrentIndex(1);
    itemOf(teamList(), "Charlie")->setCheckState(0, Qt::Checked);
    ui().answers = {AnswerYes};
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QCOMPARE(members(501), 1);
    ui().clear();
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QVERIFY(ui().boxes.isEmpty());
    QVERIFY(!m_window->isVisible());
}

// The checklist lists the leagues that match the team's race type and Score By and checks the ones
// the team belongs to: Alpha sees Sunday, Third and Empty League but not Driver League. OK with no
// change keeps its two memberships.
void LeagueEditorTest::checklistListsTheTeamsLeaguesOfItsKind() {
    addLeague({.nmbr = 502, .name = "Third League", .shortName = "L502"});
    addLeague({.nmbr = 503, .name = "Driver League", .shortName = "DL", .carType = 2});
    addMember({.league = 502, .team = 600});
    cTeam team;
    team.load(600);
    frmLeagueTeams window;
    window.fillWith(team);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("League Teams - Alpha"));
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lvwLeagues"));
    QCOMPARE(list->topLevelItemCount(), 3); // not the league that scores by drivers
    QCOMPARE(itemOf(list, "Sunday League")->checkState(0), Qt::Checked);
    QCOMPARE(itemOf(list, "Third League")->checkState(0), Qt::Checked);
    QCOMPARE(itemOf(list, "Empty League")->checkState(0), Qt::Unchecked);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(TestDataFile::count("SELECT COUNT(*) FROM league_teams WHERE team_nmbr = 600"), 2);

    // A team of a kind no league plays: an empty list, and OK stores nothing.
    addTeam({.nmbr = 604, .name = "Lonely", .raceType = 4});
    cTeam lonely;
    lonely.load(604);
    frmLeagueTeams empty;
    empty.fillWith(lonely);
    empty.show();
    QCOMPARE(empty.findChild<QTreeWidget*>(QStringLiteral("lvwLeagues"))->topLevelItemCount(), 0);
    QTest::mouseClick(empty.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QCOMPARE(TestDataFile::count("SELECT COUNT(*) FROM league_teams WHERE team_nmbr = 604"), 0);
}

void LeagueEditorTest::checklistOnlyAddsMemberships() {
    cTeam team;
    team.load(602);
    // The Cancel pass runs first, so it cannot leave behind a stored membership that the OK pass
    // would then count.
    for (bool ok : {false, true}) {
        // A new window in each pass. Cancel stores nothing, while OK adds the single membership of
        // Charlie in league 501.
        frmLeagueTeams window;
        window.fillWith(team);
        window.show();
        auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lvwLeagues"));
        QTreeWidgetItem* item = itemOf(list, "Empty League");
        item->setCheckState(0, Qt::Checked);
        // A check mark cannot be taken back, new or stored.
        item->setCheckState(0, Qt::Unchecked);
        QCOMPARE(item->checkState(0), Qt::Checked);
        QTest::mouseClick(window.findChild<QPushButton*>(ok ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel")),
                          Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(TestDataFile::count("SELECT COUNT(*) FROM league_teams WHERE team_nmbr = 602 AND league_nmbr = 501"),
                 ok ? 1 : 0);
    }
    // The league editor's members are untouched by the checklist.
    QCOMPARE(members(500), 2);
}

// With QV_SCREENSHOT_DIR set, saves pictures of both tabs of the editor and of the checklist.
void LeagueEditorTest::screenshots() {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("QV_SCREENSHOT_DIR not set");
    TestDataFile::exec("UPDATE leagues SET salary_cap = 50000 WHERE league_nmbr = 500");
    auto league = stored(500);
    open(*league);
    // grab renders the window into a pixmap, and save returning false fails the test.
    QVERIFY(m_window->grab().save(QDir(dir).filePath(QStringLiteral("frmLeague.png"))));
    tabs()->setCurrentIndex(1);
    QVERIFY(m_window->grab().save(QDir(dir).filePath(QStringLiteral("frmLeague-teams.png"))));
    cTeam team;
    team.load(602);
    frmLeagueTeams checklist;
    checklist.fillWith(team);
    checklist.show();
    // Waits until the checklist is exposed, so it has been laid out and painted before it is
    // grabbed.
    QVERIFY(QTest::qWaitForWindowExposed(&checklist, kWindowWait));
    QVERIFY(checklist.grab().save(QDir(dir).filePath(QStringLiteral("frmLeagueTeams.png"))));
}

// QTEST_MAIN creates the application and runs every private slot, with init and cleanup around
// each one; the moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(LeagueEditorTest)
#include "tst_league_editor.moc"
