/*
 * Drives the shell's entity commands against list windows, with a fresh test data file for each
 * test. A test seeds rows, opens a list window and picks a row with selectRow. It then calls a
 * command such as deleteTeam or updateRace, which acts on that selection. Every box goes through
 * the recording UI, which answers from ui().answers. ActionUi, RealBoxes and AnsweredBoxes make a
 * change while a box is up, to show what the command reads after the answer. Editors are replaced
 * through the commands() hooks, which each test sets and clears itself, and cleanup deletes the
 * five list windows and checks that editorAvailable is false for every kind.
 */
#include "ListTestHelpers.h"
#include "ModalHelpers.h"
#include "data/cCar.h"
#include "data/cScoringType.h"
#include "data/cTeam.h"
#include "editors/races/frmRace.h"
#include "editors/teams/frmCar.h"
#include "posting/Scoring.h"
#include "posting/cRaces.h"
#include "shell/Commands.h"
#include "shell/EntityCommands.h"
#include "shell/frmDisplayCars.h"
#include "shell/frmDisplayLeagues.h"
#include "shell/frmDisplayRaces.h"
#include "shell/frmDisplayScoring.h"
#include "shell/frmDisplayTeams.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Passes every box on to the recording UI, after running an action while the box is "open".
class ActionUi final : public UiServices {
public:
    // Installs itself as the UI and puts the recording UI back on destruction. Every box is passed
    // on, so boxes still land in ui().boxes.
    explicit ActionUi(RecordingUi& inner) : m_inner(inner) { setUi(this); }
    ~ActionUi() override { setUi(&m_inner); }
    // The action is moved out and cleared before it runs. It therefore runs only for the first
    // box, and a box the action shows itself does not run it again. The box is then recorded and
    // answered by the inner UI.
    int messageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) override {
        if (whileShown) {
            auto action = std::move(whileShown);
            whileShown = nullptr;
            action();
        }
        return m_inner.messageBox(text, title, icon, buttons);
    }
    void setStatusText(const QString& text) override { m_inner.setStatusText(text); }
    void setPointer(int code) override { m_inner.setPointer(code); }
    int pointer() const override { return m_inner.pointer(); }
    // Sounds and progress are dropped, as no test here checks them.
    void beep() override {}
    void stepProgress() override {}
    bool playWave(const QString&) override { return false; }

    // Set by a test before the command runs; it runs once, when the next box appears.
    std::function<void()> whileShown;

private:
    RecordingUi& m_inner;
};

// Selects the row of the list window whose first column shows the text.
bool selectRow(ListWindow* window, int column, const QString& text) {
    for (int row = 0; row < window->rowCount(); ++row) {
        if (window->displayedText(row, column) == text) {
            QAbstractItemView* view = window->currentView();
            // index(row, 0) with the Rows flag selects the whole row, whichever column matched.
            view->selectionModel()->setCurrentIndex(view->model()->index(row, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return true;
        }
    }
    return false;
}

} // namespace

// The delete commands' questions and refusal rules, and the new and update commands around an editor.
class EntityCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void leagueIsDeletedAfterOneQuestion();
    void teamRefusals();
    void carRefusals();
    void carDeleteReadsHoldingsAfterTheQuestion();
    void aDeleteQuestionKeepsTheListItAsksAbout();
    void scoringRefusals();
    void raceWithResultsAsksTwice();
    void deletingAPostedRaceOffersTheRacesThatCarriedFromIt();
    void commandsWithoutAnEditorAreOff();
    void updateRelistsUnderTheOldName();
    void updateRaceEditsTheStoredRace();
    void addNewCarInTheRaceWindowOpensTheCarEditor();

private:
    RecordingUi& ui() { return m_data->ui(); }
    std::unique_ptr<TestDataFile> m_data;
};

void EntityCommandsTest::init() {
    m_data = std::make_unique<TestDataFile>();
    QVERIFY(m_data->ok());
}

void EntityCommandsTest::cleanup() {
    // Deleting a null pointer does nothing, so windows a test never opened cause no trouble. With
    // all of them gone, every kind must report no editor.
    delete leaguesWindow();
    delete teamsWindow();
    delete carsWindow();
    delete racesWindow();
    delete scoringWindow();
    for (EntityKind kind :
         {EntityKind::League, EntityKind::Team, EntityKind::Car, EntityKind::Race, EntityKind::Scoring})
        QVERIFY(!editorAvailable(kind));
    m_data.reset();
}

void EntityCommandsTest::leagueIsDeletedAfterOneQuestion() {
    addLeague({.nmbr = 500, .name = "Sunday League", .shortName = "L500"});
    addTeam({.nmbr = 500, .name = "Rockets", .owner = "Owner"});
    addMember({.league = 500, .team = 500});
    addSummary({.race = 1, .team = 500, .league = 500, .points = 40, .place = 1});
    displayLeagues(-1);
    QVERIFY(selectRow(leaguesWindow(), 0, QStringLiteral("Sunday League")));

    // Answered No, the league stays.
    ui().answers = {AnswerNo};
    deleteLeague();
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM leagues"), 1);

    ui().clear();
    // With no scripted answers left the question goes through, as the deletion shows. A league
    // with a posted summary still needs only one question.
    deleteLeague();
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Are you sure you want to delete League?"));
    QCOMPARE(ui().boxes[0].title, QStringLiteral("Sunday League"));
    QCOMPARE(ui().boxes[0].icon, MsgIcon::None);
    QCOMPARE(ui().boxes[0].buttons, MsgButtons::YesNoCancel);
    // The league's memberships go with it; the team stays.
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM leagues"), 0);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM league_teams"), 0);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM teams"), 1);
    QCOMPARE(leaguesWindow()->rowCount(), 0);
}

void EntityCommandsTest::teamRefusals() {
    addLeague({.nmbr = 500, .name = "Sunday League", .shortName = "L500"});
    // Three teams: one with a posted summary, one that is only a member, and one that is free.
    addTeam({.nmbr = 500, .name = "Posted", .owner = "Owner"});
    addTeam({.nmbr = 501, .name = "Member", .owner = "Owner"});
    addTeam({.nmbr = 502, .name = "Free", .owner = "Owner"});
    addMember({.league = 500, .team = 500});
    addSummary({.race = 1, .team = 500, .league = 500, .points = 40, .place = 1});
    addMember({.league = 500, .team = 501});
    displayTeams(QString());

    QVERIFY(selectRow(teamsWindow(), 0, QStringLiteral("Posted")));
    deleteTeam();
    // The refusal comes after the question, as a second box with the Critical icon.
    QCOMPARE(ui().boxes.size(), 2);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Are you sure you want to delete Team?"));
    QCOMPARE(ui().boxes[1].text, QStringLiteral("Results have been posted for this Team.\r\n"
                                                "You must clear postings for all Races that this Team has been "
                                                "posted too."));
    QCOMPARE(ui().boxes[1].title, QStringLiteral("Quorvanti"));
    QCOMPARE(ui().boxes[1].icon, MsgIcon::Critical);

    ui().clear();
    QVERIFY(selectRow(teamsWindow(), 0, QStringLiteral("Member")));
    deleteTeam();
    QCOMPARE(ui().boxes.size(), 2);
    QCOMPARE(ui().boxes[1].text, QStringLiteral("Team is a member of at least one League.\r\n"
                                                "You must remove Team Member from all Leagues before team can be "
                                                "deleted."));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM teams"), 3);

    ui().clear();
    // A holding does not block deleting a team, and it is removed with the team.
    addHolding({.team = 502, .car = 1, .from = "2024-01-01"});
    QVERIFY(selectRow(teamsWindow(), 0, QStringLiteral("Free")));
    deleteTeam();
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM teams"), 2);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM team_car WHERE team_nmbr = 502"), 0);
    QCOMPARE(teamsWindow()->rowCount(), 2);
    // The selection moves to the first remaining row.
    QCOMPARE(teamsWindow()->selectedDisplayRow(), 0);
}

void EntityCommandsTest::carRefusals() {
    addTeam({.nmbr = 500, .name = "Rockets", .owner = "Owner"});
    addCar({.nmbr = 500, .txt = "24", .owner = "Owner", .driver = "Held and raced", .make = "Make", .sponsor = "Acme"});
    addCar({.nmbr = 501, .txt = " 9 ", .owner = "Owner", .driver = "Raced", .make = "Make", .sponsor = "Acme"});
    addCar({.nmbr = 502, .txt = "3", .owner = "Owner", .driver = "Free", .make = "Make", .sponsor = "Acme"});
    // An ended holding still counts.
    addHolding({.team = 500, .car = 500, .from = "2024-01-01", .to = "2024-03-01"});
    addRace({.nmbr = 500, .name = "Opener", .track = "Track 500", .date = "2024-02-18", .status = 1});
    addResult({.car = 500, .race = 500, .place = 1, .qualified = 1});
    addResult({.car = 501, .race = 500, .place = 2, .qualified = 1});
    displayCars(-1);

    // Column 1 holds the driver. The box title joins the car text and the driver.
    QVERIFY(selectRow(carsWindow(), 1, QStringLiteral("Held and raced")));
    deleteCar();
    // The car also has a result, yet the holding refusal comes: holdings are checked before
    // results.
    QCOMPARE(ui().boxes.size(), 2);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Are you sure you want to delete Car?"));
    QCOMPARE(ui().boxes[0].title, QStringLiteral("24 - Held and raced"));
    QCOMPARE(ui().boxes[1].text, QStringLiteral("Car is a member of at least one Team.\r\n"
                                                "You must remove Car 24 from all Teams before car can be deleted"));

    ui().clear();
    QVERIFY(selectRow(carsWindow(), 1, QStringLiteral("Raced")));
    deleteCar();
    QCOMPARE(ui().boxes.size(), 2);
    // The car text " 9 " appears trimmed, as (9), in the message.
    QCOMPARE(ui().boxes[1].text, QStringLiteral("Results have been posted for at least one Race for this Car.\r\n"
                                                "You must clear results for all Races with this Car (9) before Car "
                                                "can be deleted"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars"), 3);

    ui().clear();
    QVERIFY(selectRow(carsWindow(), 1, QStringLiteral("Free")));
    deleteCar();
    // The free car gets one question, is deleted, and the list drops to two rows.
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars"), 2);
    QCOMPARE(carsWindow()->rowCount(), 2);
}

void EntityCommandsTest::carDeleteReadsHoldingsAfterTheQuestion() {
    addTeam({.nmbr = 500, .name = "Rockets", .owner = "Owner"});
    addCar({.nmbr = 500, .txt = "24", .owner = "Owner", .driver = "Red", .make = "Make", .sponsor = "Acme"});
    displayCars(-1);
    QVERIFY(selectRow(carsWindow(), 0, QStringLiteral("24")));

    // Whatever was read before the question is stale once it is answered.
    ActionUi action(ui());
    // The holding is added while the question is up, so only a check made after the answer can see
    // it.
    action.whileShown = [] { addHolding({.team = 500, .car = 500, .from = "2024-01-01"}); };
    deleteCar();
    QCOMPARE(ui().boxes.size(), 2);
    QVERIFY(ui().boxes[1].text.startsWith(QStringLiteral("Car is a member of at least one Team.")));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars"), 1);

    // Holdings are cleared, and this time a posted result appears during the question, so the
    // results refusal follows.
    TestDataFile::exec(QStringLiteral("DELETE FROM team_car"));
    ui().clear();
    action.whileShown = [] {
        addRace({.nmbr = 500, .name = "Opener", .track = "Track 500", .date = "2024-02-18", .status = 1});
        addResult({.car = 500, .race = 500, .place = 1, .qualified = 1});
    };
    deleteCar();
    QCOMPARE(ui().boxes.size(), 2);
    QVERIFY(ui().boxes[1].text.startsWith(QStringLiteral("Results have been posted")));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars"), 1);
}

// While the real question box is open a change is stored (a team that sorts first, and the team
// asked about renamed): the list stays as it was asked about until the answer has been acted on,
// Yes deletes the team the question was about, and then the list shows what is stored.
void EntityCommandsTest::aDeleteQuestionKeepsTheListItAsksAbout() {
    addTeam({.nmbr = 500, .name = "Comets", .owner = "Owner"});
    addTeam({.nmbr = 501, .name = "Rockets", .owner = "Owner"});
    displayTeams(QStringLiteral("Rockets"));
    frmDisplayTeams* w = teamsWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w, kWindowWait));
    QStringList namesWhileAsked;
    QString selectedWhileAsked;
    // A real message box, answered Yes. The action runs while the box is open.
    RealBoxes boxes(ui(), {QMessageBox::Yes}, [&] {
        addTeam({.nmbr = 502, .name = "Aardvarks", .owner = "Owner"});
        TestDataFile::exec(QStringLiteral("UPDATE teams SET team_owner = 'New Owner' WHERE team_nmbr = 501"));
        // Gives the window 50 ms of event processing, time in which a refresh from the stored
        // change could land.
        QTest::qWait(50);
        for (int row = 0; row < w->rowCount(); ++row)
            namesWhileAsked << w->displayedText(row, 0);
        selectedWhileAsked = w->selectedTeam() ? w->selectedTeam()->teamName() : QString();
    });
    deleteTeam();

    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Are you sure you want to delete Team?")});
    // Neither the added Aardvarks nor any refresh reached the list while the question was up.
    QCOMPARE(namesWhileAsked, QStringList({"Comets", "Rockets"}));
    QCOMPARE(selectedWhileAsked, QStringLiteral("Rockets"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM teams WHERE team_nmbr = 501"), 0);
    // QTRY_COMPARE polls until the list is rebuilt after the answer, with Aardvarks sorted before
    // Comets.
    QTRY_COMPARE(w->rowCount(), 2);
    QCOMPARE(w->displayedText(0, 0), QStringLiteral("Aardvarks"));
    QCOMPARE(w->displayedText(1, 0), QStringLiteral("Comets"));
}

void EntityCommandsTest::scoringRefusals() {
    addScoringType({.nmbr = 499, .name = "Shipped Late"});
    addScoringType({.nmbr = 500, .name = "House Rules"});
    addScoringType({.nmbr = 501, .name = "Unused"});
    addLeague({.nmbr = 500, .name = "Sunday League", .shortName = "L500", .scoringType = 500});
    displayScoring(QString());

    QVERIFY(selectRow(scoringWindow(), 0, QStringLiteral("Shipped Late")));
    deleteScoring();
    // Method 499 is refused as a system method, with one box and no question, while 500 and 501
    // are asked about.
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Can't delete system Scoring Method Shipped Late."));
    QCOMPARE(ui().boxes[0].icon, MsgIcon::Critical);

    ui().clear();
    QVERIFY(selectRow(scoringWindow(), 0, QStringLiteral("House Rules")));
    deleteScoring();
    QCOMPARE(ui().boxes.size(), 2);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Are you sure you want to delete Scoring?"));
    QCOMPARE(ui().boxes[0].title, QStringLiteral("House Rules"));
    QCOMPARE(ui().boxes[1].text, QStringLiteral("At least one League is using this Scoring Method.\r\n"
                                                "You must change all Leagues to not refrenceHouse Rules before "
                                                "Scoring Method can be deleted"));
    // Five rows: the three added here plus two already in the test data file.
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM scoring_type"), 5);

    ui().clear();
    QVERIFY(selectRow(scoringWindow(), 0, QStringLiteral("Unused")));
    deleteScoring();
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM scoring_type WHERE scoring_type_nmbr = 501"), 0);
    // Four remain, and the window lists them all.
    QCOMPARE(scoringWindow()->rowCount(), 4);
}

void EntityCommandsTest::raceWithResultsAsksTwice() {
    addCar({.nmbr = 500, .txt = "24", .owner = "Owner", .driver = "Red", .make = "Make", .sponsor = "Acme"});
    addRace({.nmbr = 500, .name = "Opener", .track = "Track 500", .date = "2024-02-18", .status = 1});
    addRace({.nmbr = 501, .name = "Second", .track = "Track 501", .date = "2024-02-25", .status = 1});
    addResult({.car = 500, .race = 500, .place = 1, .qualified = 1});
    displayRaces(QString());

    QVERIFY(selectRow(racesWindow(), 2, QStringLiteral("Opener")));
    // Yes to the delete, No to the posted-results question, so nothing is deleted.
    ui().answers = {AnswerYes, AnswerNo};
    deleteRace();
    QCOMPARE(ui().boxes.size(), 2);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Are you sure you want to delete Race?"));
    QCOMPARE(ui().boxes[1].text, QStringLiteral("Results have been posted for this Race.\r\nDo you want to continue?"));
    QCOMPARE(ui().boxes[1].title, QStringLiteral("Opener"));
    QCOMPARE(ui().boxes[1].buttons, MsgButtons::YesNo);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM races"), 2);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM results"), 1);

    ui().clear();
    // With no scripted answers both questions go through, and the race goes with its result.
    deleteRace();
    QCOMPARE(ui().boxes.size(), 2);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM races"), 1);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM results"), 0);

    ui().clear();
    QVERIFY(selectRow(racesWindow(), 2, QStringLiteral("Second")));
    deleteRace();
    // A race without results gets only one question.
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM races"), 0);
}

// Car 24 wins all three races for Rockets in League A.
void EntityCommandsTest::deletingAPostedRaceOffersTheRacesThatCarriedFromIt() {
    addCar({.nmbr = 500, .txt = "24", .owner = "Owner", .driver = "Red", .make = "Make", .sponsor = "Acme"});
    addTeam({.nmbr = 500, .name = "Rockets", .owner = "Owner"});
    addLeague({.nmbr = 501, .name = "League A", .shortName = "L501"});
    addMember({.league = 501, .team = 500});
    addHolding({.team = 500, .car = 500, .from = "2024-01-01"});
    addRace({.nmbr = 500, .name = "Opener", .track = "Track 500", .date = "2024-02-18", .status = 1});
    addRace({.nmbr = 501, .name = "Second", .track = "Track 501", .date = "2024-02-25", .status = 1});
    addRace({.nmbr = 502, .name = "Third", .track = "Track 502", .date = "2024-03-03", .status = 1});
    // Each race is posted right after its result is added, in date order, so each posting carries
    // the totals of the ones before.
    for (int race : {500, 501, 502}) {
        addResult({.car = 500, .race = race, .place = 1, .qualified = 1});
        cRaces r;
        r.load(race);
        postRace(r);
    }
    // Reads one column of car 500's team result in a race; count is used here to read the selected
    // value.
    const auto car24 = [](const char* column, int race) {
        return TestDataFile::count(QStringLiteral("SELECT %1 FROM team_results WHERE race_nmbr = %2 AND car_nmbr = 500")
                                       .arg(QLatin1String(column))
                                       .arg(race));
    };
    const int win = car24("points", 500);
    QVERIFY(win > 0);
    // Each win scores the same, so the running total at the third race is three wins.
    QCOMPARE(car24("total_points", 502), 3 * win);
    displayRaces(QString());
    ui().clear();

    // The third race carried the second's points: deleted, it is offered for posting again.
    QVERIFY(selectRow(racesWindow(), 2, QStringLiteral("Second")));
    // Yes to the delete, Yes to the posted-results question, and Yes to posting Third again.
    ui().answers = {AnswerYes, AnswerYes, AnswerYes};
    deleteRace();
    QCOMPARE(ui().boxes.size(), 3);
    QCOMPARE(ui().boxes[2].text, QStringLiteral("The posting for Third was removed when Second was deleted.\r\n"
                                                "Do you want to post results for Third now?\r\n"
                                                "No leaves Third unposted."));
    QCOMPARE(ui().boxes[2].title, QStringLiteral("Quorvanti"));
    QCOMPARE(ui().boxes[2].buttons, MsgButtons::YesNo);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM races WHERE race_nmbr = 501"), 0);
    // Third is reposted without Second, so it holds two wins.
    QCOMPARE(car24("total_points", 502), 2 * win);
    // The pointer is back to default after the chain of boxes.
    QCOMPARE(ui().pointer(), int(PointerDefault));

    // Declined in the real box: the later race loses a posting that can no longer be right; it was
    // gone already while the question was up, as the question says.
    ui().clear();
    QVERIFY(selectRow(racesWindow(), 2, QStringLiteral("Opener")));
    QList<int> postedWhileAsked;
    {
        // Real boxes answered Yes, Yes, No. whileOpen records race 502's posting count as each box
        // opens.
        AnsweredBoxes boxes({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::No});
        boxes.whileOpen = [&](QMessageBox*) {
            postedWhileAsked << TestDataFile::count("SELECT count(*) FROM team_results WHERE race_nmbr = 502");
        };
        deleteRace();
        QCOMPARE(boxes.texts.size(), 3);
        QCOMPARE(boxes.texts[2], QStringLiteral("The posting for Third was removed when Opener was deleted.\r\n"
                                                "Do you want to post results for Third now?\r\n"
                                                "No leaves Third unposted."));
    }
    QCOMPARE(postedWhileAsked.size(), 3);
    // At the second box Third is still posted; at the third box its posting is already gone.
    QVERIFY(postedWhileAsked[1] > 0);
    QCOMPARE(postedWhileAsked[2], 0);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM races WHERE race_nmbr = 500"), 0);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM team_results WHERE race_nmbr = 502"), 0);
    // The result row for Third stays; only its posting is removed.
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM results WHERE race_nmbr = 502"), 1);
}

void EntityCommandsTest::commandsWithoutAnEditorAreOff() {
    addTeam({.nmbr = 500, .name = "Rockets", .owner = "Owner"});
    displayTeams(QString());
    // No editor hooks are set, so new and update do nothing, and newLeague does not even open a
    // list window.
    newTeam();
    updateTeam();
    newLeague();
    QVERIFY(!leaguesWindow());
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM teams"), 1);

    // Delete with no row selected does nothing.
    displayLeagues(-1);
    // No leagues exist, so no row is selected.
    deleteLeague();
    QVERIFY(ui().boxes.isEmpty());
}

void EntityCommandsTest::updateRelistsUnderTheOldName() {
    addTeam({.nmbr = 500, .name = "Rockets", .owner = "Owner"});
    addTeam({.nmbr = 501, .name = "Comets", .owner = "Owner"});
    // The name selects a row but does not filter, so both teams stay listed.
    displayTeams(QStringLiteral("Rockets"));
    QString edited;
    // The hook receives the stored team, renames it and commits the change before returning.
    commands().editTeam = [&edited](cTeam& team) {
        edited = team.teamName();
        team.setTeamName(QStringLiteral("Jets"));
        team.CommitChanges();
    };
    updateTeam();
    commands().editTeam = nullptr;
    QCOMPARE(edited, QStringLiteral("Rockets"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM teams WHERE team_name = 'Jets'"), 1);
    // Asked for the old name, the list finds no row of it; the team's row stays highlighted.
    QCOMPARE(teamsWindow()->rowCount(), 2);
    // selectedTeam confirms that the renamed team is the one still selected.
    QCOMPARE(teamsWindow()->selectedTeam()->teamName(), QStringLiteral("Jets"));

    // A new car the editor does not store is listed with number 0: no row selected.
    addCar({.nmbr = 500, .txt = "24", .owner = "Owner", .driver = "Red", .make = "Make", .sponsor = "Acme"});
    // The hook stores nothing, so the car window opens listing only car 500.
    commands().editCar = [](cCar&) {};
    newCar();
    commands().editCar = nullptr;
    QVERIFY(carsWindow());
    QCOMPARE(carsWindow()->rowCount(), 1);
    QCOMPARE(carsWindow()->selectedDisplayRow(), -1);
    // A new scoring method is highlighted as soon as the editor stores it, long before it closes.
    displayScoring(QString());
    QString whileOpen;
    commands().editScoring = [&whileOpen](cScoringType& method) {
        method.setScoringTypeName(QStringLiteral("House Rules"));
        method.CommitChanges();
        // settle lets the window handle the stored change before the hook reads the selection.
        settle();
        whileOpen = scoringWindow()->selectedScoring()->scoringTypeName();
    };
    newScoring();
    commands().editScoring = nullptr;
    QCOMPARE(whileOpen, QStringLiteral("House Rules"));
}

void EntityCommandsTest::updateRaceEditsTheStoredRace() {
    addRace({.nmbr = 500, .name = "Opener", .track = "Track 500", .date = "2024-02-18", .status = 1});
    displayRaces(QString());
    // Changed after listing, so the editor sees the new track only if the command reloads the
    // race.
    TestDataFile::exec(QStringLiteral("UPDATE races SET track_name = 'Changed since' WHERE race_nmbr = 500"));
    QString track;
    commands().editRace = [&track](cRaces& race) { track = race.trackName(); };
    updateRace();
    commands().editRace = nullptr;
    QCOMPARE(track, QStringLiteral("Changed since"));
    // Column 3 of the selected row shows the track.
    QCOMPARE(racesWindow()->displayedText(racesWindow()->selectedDisplayRow(), 3), QStringLiteral("Changed since"));
}

// The race window the program opens runs the new-car command from its "Add New Car" button: the
// car editor opens over it, and the car stored there is one the race's results can name at once.
void EntityCommandsTest::addNewCarInTheRaceWindowOpensTheCarEditor() {
    addRace({.nmbr = 500, .name = "Opener", .track = "Track 500", .date = "2024-02-18", .status = 1});
    // The real commands are installed here and emptied again when the scope guard runs, even if a
    // check fails.
    installCommands();
    const auto emptied = qScopeGuard([] { commands() = Commands{}; });
    cRaces race;
    QVERIFY(race.load(500));
    bool carEditorShown = false;
    QStringList listed;
    // The handler is set up before editRace below opens the race window. Inside it, the car
    // editor's handler is likewise set up before the click that opens that editor.
    whileModal<frmRace>([&](frmRace* window) {
        window->findChild<QTabWidget*>()->setCurrentIndex(frmRace::TabResults);
        whileModal<frmCar>([&](frmCar* editor) {
            carEditorShown = true;
            auto* raceType = editor->findChild<QComboBox*>(QStringLiteral("cmbRaceType"));
            // Race type 1 is picked and activated by hand, because setCurrentIndex alone does not
            // emit activated.
            raceType->setCurrentIndex(raceType->findData(1));
            emit raceType->activated(raceType->currentIndex());
            QTest::mouseClick(editor->findChild<QRadioButton*>(QStringLiteral("OptCar")), Qt::LeftButton);
            editor->findChild<QLineEdit*>(QStringLiteral("txtCarNumber"))->setText(QStringLiteral("77"));
            editor->findChild<QLineEdit*>(QStringLiteral("txtDriver"))->setText(QStringLiteral("New Driver"));
            QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdAddNewCar")), Qt::LeftButton);
        // Read after the car editor has closed, so the new car must already be in the race
        // window's car list.
        const QComboBox* cars = window->findChild<QComboBox*>(QStringLiteral("cmbCarNmbr"));
        for (int i = 0; i < cars->count(); ++i)
            listed << cars->itemText(i);
    });
    // Opens the race window through the installed command, and the handlers above run while it is
    // up.
    commands().editRace(race);
    QVERIFY(carEditorShown);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE car_txt = '77'"), 1);
    // On failure, prints the texts that were listed.
    QVERIFY2(listed.contains(QStringLiteral("77")), qPrintable(listed.join(QLatin1Char(','))));
}

QTEST_MAIN(EntityCommandsTest)
#include "tst_entity_commands.moc"
