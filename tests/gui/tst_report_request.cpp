/*
 * Exercises the report request dialog, frmReportRqst, and the folder picker it calls, against a
 * small data file that prepare() fills with leagues, races, results, teams and league members.
 * Each slot builds a fresh dialog. Most slots open it through open() and drive its boxes and
 * buttons directly; keysActOnTheFirstChoice instead runs the real modal loop under whileModal and
 * showWith. The slots then check the chosen numbers, the message boxes recorded by ui() and the
 * files on disk. Together they pin down that validation asks for a race, then a league, then a
 * team, and that the report folder is cleared only after a request passes.
 */
#include "DataFileTest.h"
#include "ModalHelpers.h"
#include "Rows.h"
#include "data/Paths.h"
#include "reports/framework/frmBrowser.h"
#include "reports/framework/frmReportRqst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <memory>

// Each private slot gets a fresh data file built by prepare(), so one test's changes to the report
// folder are not seen by the next.
class tst_ReportRequest : public DataFileTest {
    Q_OBJECT

private:
    // Opens the dialog without its modal loop, so that a test can drive it; the combo boxes only
    // answer while it is visible, as they do in the modal dialog.
    static void open(frmReportRqst& w, const QString& caption, bool league, bool race, bool team) {
        // The required flags go in before loadDialog. reportsWithoutRaceOrTeam shows that the race
        // and team controls end up disabled when their flag is false.
        w.setLeagueRequired(league);
        w.setRaceRequired(race);
        w.setTeamRequired(team);
        w.loadDialog(caption);
        // A team report starts on every team with no separate output, which is the state
        // allTeamsAndSeparate checks first. The flag and the check box are both set so the two
        // agree.
        if (team) {
            w.setAllTeams(true);
            w.chkTeamAll()->setChecked(true);
            w.setSeparate(false);
        }
        w.show();
        settle();
    }
    // Opening for writing creates an empty file. QVERIFY returns from the helper and fails the
    // test if the file cannot be made.
    static void touch(const QString& path) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

protected:
    // Car 1 has results in races 10 and 11 only, so 11 (3/3/2002) is the latest raced with results
    // and race 12 has none. Teams 5 and 6 are members of league 1 and team 7 of league 2. By name,
    // Aces comes before Zephyr.
    void prepare() override {
        // League 1 (Wexford Cup cars) has raced twice, the later race with results; league 2 plays
        // F1 drivers and has one race without results.
        addLeague({.nmbr = 1, .name = "Sunday League"});
        addLeague({.nmbr = 2, .name = "Formula League", .raceType = 6, .carType = 2});
        addRace({.nmbr = 10, .name = "Opener", .date = "2002-02-17", .status = 0});
        addRace({.nmbr = 11, .name = "Spring 500", .date = "2002-03-03", .status = 0});
        addRace({.nmbr = 12, .name = "Later", .date = "2002-04-01", .status = 0});
        addRace({.nmbr = 20, .name = "Grand Prix", .date = "2002-03-10", .carType = 2, .raceType = 6, .status = 0});
        addResult({.car = 1, .race = 10, .place = 1});
        addResult({.car = 1, .race = 11, .place = 2});
        addTeam({.nmbr = 5, .name = "Zephyr"});
        addTeam({.nmbr = 6, .name = "Aces"});
        addTeam({.nmbr = 7, .name = "Bolts"});
        addMember({.league = 1, .team = 5});
        addMember({.league = 1, .team = 6});
        addMember({.league = 2, .team = 7});
    }

private slots:
    // League 1 lists its three races (10, 11, 12) but not race 20, which has league 2's car and
    // race type. Race 11 is preselected, being the latest with results. The team box lists Aces
    // first and has nothing picked, because every team is checked.
    void fillsListsAndPreselectsTheLatestRaceWithResults() {
        frmReportRqst w;
        open(w, "Team Detail", true, true, true);
        QCOMPARE(w.windowTitle(), QString("Team Detail"));
        QCOMPARE(w.cmbLeague()->count(), 2);
        QCOMPARE(w.leagueNmbr(), 1);
        QCOMPARE(w.cmbRace()->count(), 3);
        // The race text is month/day/year without leading zeros, then " - " and the race name.
        QCOMPARE(w.cmbRace()->currentText(), QString("3/3/2002 - Spring 500"));
        QCOMPARE(w.raceNmbr(), 11);
        QCOMPARE(w.cmbTeam()->itemText(0), QString("Aces"));
        QCOMPARE(w.cmbTeam()->currentIndex(), -1);
        QCOMPARE(w.txtReportFolder()->text(), reportsDir());
    }

    // Picking one team turns off "all teams" and disables and clears "separate". Checking "all
    // teams" again empties the box's pick, but teamNmbr keeps the last team.
    void allTeamsAndSeparate() {
        frmReportRqst w;
        open(w, "Team Cars", true, true, true);
        QVERIFY(w.chkTeamAll()->isChecked());
        QVERIFY(w.chkSeparate()->isEnabled());
        QVERIFY(!w.chkSeparate()->isChecked());
        w.chkSeparate()->setChecked(true);
        QVERIFY(w.separate());

        // Index 1 is Zephyr, number 5, since the teams are listed by name: Aces, Zephyr.
        w.cmbTeam()->setCurrentIndex(1); // Zephyr
        QCOMPARE(w.teamNmbr(), 5);
        QVERIFY(!w.allTeams());
        QVERIFY(!w.chkTeamAll()->isChecked());
        QVERIFY(!w.chkSeparate()->isEnabled());
        QVERIFY(!w.chkSeparate()->isChecked());
        QVERIFY(!w.separate());

        // Every team again: the box loses its pick, the last team stays, and the request passes.
        w.chkTeamAll()->setChecked(true);
        QCOMPARE(w.cmbTeam()->currentIndex(), -1);
        QCOMPARE(w.teamNmbr(), 5);
        QVERIFY(w.allTeams());
        // With every team checked the team rule is met, so OK closes the dialog with ok() set and
        // shows no message box.
        w.cmdOK()->click();
        QVERIFY(w.ok());
        QVERIFY(!w.isVisible());
        QVERIFY(ui().boxes.isEmpty());
    }

    // The window opens with the focus on its first choice, the league, so the first keys act on what the user
    // sees there: Down and Up choose the league, Return asks for the report of the league shown. Race Results
    // needs no league, but picks its race from the league's.
    void keysActOnTheFirstChoice() {
        // The loop runs once as a league report and once as Race Results, which needs no league
        // but still takes its races from the league chosen.
        for (const bool leagueRequired : {true, false}) {
            frmReportRqst w;
            w.setLeagueRequired(leagueRequired);
            w.setRaceRequired(true);
            bool ran = false;
            // The callback drives the dialog while showWith holds its modal loop. ran proves the
            // callback got to run, so a callback that never fires fails below.
            whileModal<frmReportRqst>([&ran](frmReportRqst* shown) {
                ran = true;
                QTRY_COMPARE(QApplication::focusWidget(), shown->cmbLeague());
                QTest::keyClick(keyTarget(), Qt::Key_Down);
                QTRY_COMPARE(shown->leagueNmbr(), 2);
                // League 2 has no race with results, so its race box shows no pick.
                QCOMPARE(shown->cmbRace()->currentText(), QString());
                QTest::keyClick(keyTarget(), Qt::Key_Up);
                QTRY_COMPARE(shown->leagueNmbr(), 1);
                QTest::keyClick(keyTarget(), Qt::Key_Return);
                QTRY_VERIFY(!shown->isVisible());
            });
            // showWith returns once Return has closed the dialog. League 1 and its preselected
            // race 11 are what it hands back.
            w.showWith(leagueRequired ? "League Standings" : "Race Results");
            QVERIFY(ran);
            QVERIFY(w.ok());
            QCOMPARE(w.leagueNmbr(), 1);
            QCOMPARE(w.raceNmbr(), 11);
            QVERIFY(ui().boxes.isEmpty());
        }
    }

    void validationOrderAndMessages() {
        frmReportRqst w;
        open(w, "Team Trades", true, true, true);
        w.chkTeamAll()->setChecked(false);
        // This leaves race, league and team all unset. The first message names the race, so the
        // race is checked before the league and the team.
        w.cmbRace()->setCurrentIndex(-1);
        w.cmbLeague()->setCurrentIndex(-1);
        w.cmdOK()->click();
        QCOMPARE(ui().lastBoxText(), QString("A Race is required for this Report"));
        QCOMPARE(ui().boxes.last().title, QString("Quorvanti"));
        QCOMPARE(ui().boxes.last().icon, MsgIcon::Critical);
        QVERIFY(w.isVisible());
        QVERIFY(!w.ok());

        // A race set by number passes the race check even with no league picked, so the league
        // message comes next.
        w.setRaceNmbr(12);
        w.cmdOK()->click();
        QCOMPARE(ui().lastBoxText(), QString("A League is required for this Report"));
        // Index 0 of the race box is race 10, the earliest of league 1, and the team box is still
        // unset.
        w.cmbLeague()->setCurrentIndex(0);
        w.cmbRace()->setCurrentIndex(0);
        w.cmdOK()->click();
        QCOMPARE(ui().lastBoxText(), QString("A Team is required for this Report"));
        // Each refused OK adds exactly one box: three so far.
        QCOMPARE(ui().boxes.size(), 3);
        w.cmbTeam()->setCurrentIndex(0);
        w.cmdOK()->click();
        QVERIFY(w.ok());
        // Index 0 of the team box is Aces, number 6.
        QCOMPARE(w.teamNmbr(), 6);
        QCOMPARE(w.raceNmbr(), 10);
    }

    // Car/Driver Picks needs only a league, so every race and team control is disabled and OK
    // passes on the league alone.
    void reportsWithoutRaceOrTeam() {
        frmReportRqst picks;
        open(picks, "Car/Driver Picks", true, false, false);
        QVERIFY(!picks.cmbRace()->isEnabled());
        QVERIFY(!picks.cmbTeam()->isEnabled());
        QVERIFY(!picks.chkTeamAll()->isEnabled());
        QVERIFY(!picks.chkSeparate()->isEnabled());
        picks.cmdOK()->click();
        QVERIFY(picks.ok());
        QCOMPARE(picks.leagueNmbr(), 1);

        frmReportRqst results;
        open(results, "Race Results", false, true, false);
        QVERIFY(results.cmbLeague()->isEnabled());
        QCOMPARE(results.cmbLeague()->count(), 2);
        // With the league not required, an empty league box does not block OK, and the preselected
        // race 11 is kept.
        results.cmbLeague()->setCurrentIndex(-1);
        results.cmdOK()->click();
        QVERIFY(results.ok());
        QCOMPARE(results.raceNmbr(), 11);
        QVERIFY(ui().boxes.isEmpty());
    }

    void changingLeagueDropsThePicksOfTheOldOne() {
        frmReportRqst w;
        open(w, "Team Detail", true, true, true);
        w.cmbTeam()->setCurrentIndex(0);
        QCOMPARE(w.teamNmbr(), 6);
        // League 2's only race, 20, has no results, so none is preselected. The team list reloads
        // to team 7 alone.
        w.cmbLeague()->setCurrentIndex(1); // no results yet: no race is preselected
        QCOMPARE(w.leagueNmbr(), 2);
        QCOMPARE(w.cmbRace()->count(), 1);
        QCOMPARE(w.cmbRace()->currentIndex(), -1);
        QCOMPARE(w.cmbTeam()->count(), 1);
        w.cmdOK()->click();
        QCOMPARE(ui().lastBoxText(), QString("A Race is required for this Report"));
        w.cmbRace()->setCurrentIndex(0);
        w.cmdOK()->click();
        // The team chosen in league 1 is not a pick in league 2.
        QCOMPARE(ui().lastBoxText(), QString("A Team is required for this Report"));
        QVERIFY(!w.ok());
        w.cmbTeam()->setCurrentIndex(0);
        w.cmdOK()->click();
        QVERIFY(w.ok());
        // Team 7 and race 20 both come from league 2.
        QCOMPARE(w.teamNmbr(), 7);
        QCOMPARE(w.raceNmbr(), 20);
    }

    void clearingTheFolderOnlyAfterAValidOk() {
        const QString folder = QDir(m_data->folder()).filePath("Out");
        QVERIFY(QDir().mkpath(folder));
        touch(folder + "/a.html");
        touch(folder + "/b.html");
        touch(folder + "/keep.txt");
        touch(folder + "/a.html.XkQzPw"); // the copy a killed run left of a page
        touch(folder + "/keep.html.bak");

        // Cancel deletes nothing, even with "clear" checked.
        frmReportRqst cancelled;
        open(cancelled, "Race Detail", true, true, false);
        cancelled.txtReportFolder()->setText(folder);
        cancelled.chkClear()->setChecked(true);
        cancelled.cmdCancel()->click();
        QVERIFY(!cancelled.ok());
        QVERIFY(QFile::exists(folder + "/a.html"));
        // The folder typed stays the report folder even after Cancel.
        QCOMPARE(reportsDir(), folder);

        // A new dialog shows the folder kept by the cancelled one. A refused OK must leave every
        // file in place, the leftover copy included.
        frmReportRqst refused;
        open(refused, "Race Detail", true, true, false);
        QCOMPARE(refused.txtReportFolder()->text(), folder);
        refused.chkClear()->setChecked(true);
        refused.cmbRace()->setCurrentIndex(-1);
        refused.cmdOK()->click();
        QVERIFY(QFile::exists(folder + "/a.html"));
        QVERIFY(QFile::exists(folder + "/a.html.XkQzPw"));

        // Only a valid OK clears. The .html pages and the leftover a.html.XkQzPw go, while
        // keep.txt and keep.html.bak stay.
        refused.cmbRace()->setCurrentIndex(0);
        refused.cmdOK()->click();
        QVERIFY(refused.ok());
        QVERIFY(!QFile::exists(folder + "/a.html"));
        QVERIFY(!QFile::exists(folder + "/b.html"));
        QVERIFY(!QFile::exists(folder + "/a.html.XkQzPw"));
        QVERIFY(QFile::exists(folder + "/keep.txt"));
        QVERIFY(QFile::exists(folder + "/keep.html.bak"));
    }

    void typedFolderIsTrimmed() {
        const QString folder = QDir(m_data->folder()).filePath("Out");
        QVERIFY(QDir().mkpath(folder));
        touch(folder + "/a.html");
        frmReportRqst w;
        open(w, "League Race Summary", true, false, false);
        // The window must be active before the clicks and keys, so that they reach its line edit.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, kWindowWait));
        QTest::mouseClick(w.txtReportFolder(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.txtReportFolder());
        // Ctrl+A selects the old text so the typed text replaces it. Blanks are then typed on both
        // sides of the folder.
        QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(keyTarget(), " " + folder + "  ");
        // The reports go to the folder meant, not to a new one whose name ends in blanks.
        QCOMPARE(reportsDir(), folder);
        // The click lands 6 pixels in from the left, halfway down, to hit the check box's
        // indicator rather than its label.
        QTest::mouseClick(w.chkClear(), Qt::LeftButton, {}, QPoint(6, w.chkClear()->height() / 2));
        QVERIFY(w.chkClear()->isChecked());
        w.cmdOK()->click();
        QVERIFY(w.ok());
        QVERIFY(!QFile::exists(folder + "/a.html"));
        // No folder whose name ends in the typed blanks was created.
        QVERIFY(!QFileInfo::exists(folder + "  "));
    }

    void folderPickerStoresCreatesAndRestores() {
        const QString base = QDir(m_data->folder()).filePath("Reports");
        QVERIFY(QDir().mkpath(base));
        setReportsDir(base);

        // In mode 1 the picker opens on the current report folder, and OK with the path unchanged
        // keeps it.
        whileModal<frmBrowser>([&](frmBrowser* w) {
            QCOMPARE(w->windowTitle(), QString("Select Report Folder"));
            QCOMPARE(w->PathName()->text(), base);
            w->BUT_Ok()->click();
        });
        frmBrowser same;
        same.showWith(1);
        QCOMPARE(reportsDir(), base);

        const QString fresh = base + "/Season 2002";
        whileModal<frmBrowser>([&](frmBrowser* w) {
            // The surrounding blanks and the trailing slash are dropped, and the missing folder
            // one level below base is created and stored.
            w->PathName()->setText("  " + fresh + "/ ");
            w->BUT_Ok()->click();
        });
        frmBrowser create;
        create.showWith(1);
        QVERIFY(QFileInfo(fresh).isDir());
        QCOMPARE(reportsDir(), fresh);

        whileModal<frmBrowser>([&](frmBrowser* w) {
            // A path several levels below any existing folder is refused with a message and the
            // picker stays open. Cancel then leaves the report folder as it was.
            w->PathName()->setText(base + "/no/such/depth");
            w->BUT_Ok()->click();
            QCOMPARE(ui().lastBoxText(), QString("Cannot create folder " + base + "/no/such/depth."));
            QVERIFY(w->isVisible());
            w->BUT_Cancel()->click();
        });
        frmBrowser refused;
        refused.showWith(1);
        QCOMPARE(reportsDir(), fresh);

        // The other mode edits the backup folder and leaves the report folder alone.
        const QString backups = QDir(m_data->folder()).filePath("Safe");
        // Mode 2 stores its path as the backup folder. reportsDir() stays at fresh.
        whileModal<frmBrowser>([&](frmBrowser* w) {
            w->PathName()->setText(backups);
            w->BUT_Ok()->click();
        });
        frmBrowser other;
        other.showWith(2);
        QCOMPARE(backupsDir(), backups);
        QCOMPARE(reportsDir(), fresh);
    }

    void browseFromTheRequestShowsThePickedFolder() {
        const QString picked = QDir(m_data->folder()).filePath("Picked");
        frmReportRqst w;
        open(w, "League Standings", true, true, false);
        whileModal<frmBrowser>([&](frmBrowser* b) {
            b->PathName()->setText(picked);
            b->BUT_Ok()->click();
        });
        // Change Folder opens the picker. The folder picked both fills the text box and becomes
        // the stored report folder.
        w.cmdChangeFolder()->click();
        QCOMPARE(w.txtReportFolder()->text(), picked);
        QCOMPARE(reportsDir(), picked);
        // A picture of the dialog is saved only when QV_SCREENSHOT_DIR names a folder; without it,
        // this step is skipped.
        const QString shots = qEnvironmentVariable("QV_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QVERIFY(w.grab().save(QDir(shots).filePath("frmReportRqst.png")));
    }
};

// QTEST_MAIN creates the application and runs every private slot, with init and cleanup around
// each.
QTEST_MAIN(tst_ReportRequest)
#include "tst_report_request.moc"
