/*
 * Tests the race type list window and its editor dialog against the test data file. They check
 * what the list shows and chooses, which deletes are refused and with what message, and how
 * adding, updating, cancelling, blank names and duplicate names end up in the race_type_dm table.
 * Each test adds rows with the add helpers or SQL, opens frmRaceTypes, and calls loadRaceTypes
 * with the name to choose. It then acts through buttons, keys or direct calls. ui() records every
 * message box's text, title and icon, and answers queued in ui().answers reply to its questions.
 */
#include "DataFileTest.h"
#include "ModalHelpers.h"
#include "Rows.h"
#include "data/cRaceType.h"
#include "editors/races/frmRaceType.h"
#include "editors/races/frmRaceTypes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

// The counts below show that the data file starts with six race types, among them F1 as number 6.
// One added row makes seven in the list, and two adds make eight in the table.
class tst_RaceTypes : public DataFileTest {
    Q_OBJECT

private:
    // Collects column 1 of every top-level row in display order; the tests read it as the list's
    // race type names.
    static QStringList names(frmRaceTypes& w) {
        QStringList list;
        for (int i = 0; i < w.list()->topLevelItemCount(); ++i)
            list << w.list()->topLevelItem(i)->text(1);
        return list;
    }
    static void choose(frmRaceTypes& w, const QString& name) {
        // Only an exact, case-sensitive match in column 1 is chosen. A failing QVERIFY returns
        // from this helper alone, but the test is still marked failed.
        const auto items = w.list()->findItems(name, Qt::MatchExactly, 1);
        QVERIFY(!items.isEmpty());
        w.list()->setCurrentItem(items.first());
    }
    // Reads the name straight from the table, so checks see what was stored rather than what the
    // list shows.
    static QString storedName(int nmbr) {
        return TestDataFile::scalar(
                   QStringLiteral("SELECT race_type_name FROM race_type_dm WHERE race_type_nmbr = %1").arg(nmbr))
            .toString();
    }

private slots:
    void listShowsTheRaceTypesByNameAndChoosesByExactName() {
        addRaceType({.nmbr = 500, .name = "aaa Club"});
        frmRaceTypes w;
        // The name passed picks the chosen row, here F1, which is number 6.
        w.loadRaceTypes("F1");
        QStringList shown = names(w);
        QCOMPARE(shown.size(), 7);
        // Sorting a copy and comparing it with the shown list proves the rows already come in the
        // locale's order, not plain code-point order.
        QStringList sorted = shown;
        // In the user's collation: "aaa Club" before "F1" wherever letter case does not rule.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
        QCOMPARE(shown, sorted);
        QVERIFY(w.selectedRaceType());
        QCOMPARE(w.selectedRaceType()->raceTypeNmbr(), 6);
        w.loadRaceTypes("f1"); // case counts: falls back to the first row
        QCOMPARE(w.selectedRaceType()->raceTypeName(), shown.first());
    }

    // The icon is kept as an int so the row can carry it in a plain QTest column. Setup holds one
    // or more SQL statements joined by "; ".
    void deleteRefusals_data() {
        QTest::addColumn<int>("nmbr");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // Number 499 gets the system refusal with no icon even though a league uses it, so that
        // check comes before the usage checks. The 500 rows are ordinary race types.
        QTest::newRow("system") << 499 << "INSERT INTO leagues (league_nmbr, race_type_nmbr) VALUES (1, 499)"
                                << "Can't delete system generated Race Type Old Series" << int(MsgIcon::None);
        // A league and a race both use the type, and the league message wins, which fixes the
        // order of the two checks.
        QTest::newRow("league before race")
            << 500
            << "INSERT INTO leagues (league_nmbr, race_type_nmbr) VALUES (1, 500); "
               "INSERT INTO races (race_nmbr, race_type_nmbr) VALUES (1, 500)"
            << "At least one League is using this Race Type.\r\nYou must remove Race Type Old Series from all "
               "Leagues before Race Type can be deleted."
            << int(MsgIcon::Critical);
        QTest::newRow("race") << 500 << "INSERT INTO races (race_nmbr, race_type_nmbr) VALUES (1, 500)"
                              << "At least one Race is using this Race Type.\r\nYou must remove Race Type Old Series "
                                 "from all Races before Race Type can be deleted."
                              << int(MsgIcon::Critical);
    }
    void deleteRefusals() {
        QFETCH(int, nmbr);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(int, icon);
        addRaceType({.nmbr = nmbr, .name = "Old Series"});
        // Splitting on "; " runs each statement on its own. The last statement carries no
        // separator.
        for (const QString& sql : setup.split("; "))
            TestDataFile::exec(sql);
        frmRaceTypes w;
        w.loadRaceTypes("Old Series");
        w.deleteRaceType();
        QCOMPARE(ui().boxes.size(), 1);
        QCOMPARE(ui().boxes[0].text, message);
        QCOMPARE(int(ui().boxes[0].icon), icon);
        QCOMPARE(ui().boxes[0].title, QString("Quorvanti"));
        // After any refusal the row must still be stored under its name.
        QCOMPARE(storedName(nmbr), QString("Old Series"));
    }

    void aTypeUsedByTeamsOrCarsIsKeptAndAnUnusedOneDeletedAfterYes() {
        addRaceType({.nmbr = 500, .name = "Old Series"});
        addTeam({.nmbr = 1, .raceType = 500});
        addCar({.nmbr = 1, .raceType = 500});
        frmRaceTypes w;
        w.show();
        w.activateWindow();
        // The window must be active so that the later key click on the list reaches it.
        QVERIFY(QTest::qWaitForWindowActive(&w, kWindowWait));
        w.loadRaceTypes("Old Series");
        w.deleteButton()->click();
        QCOMPARE(ui().boxes.size(), 1);
        QCOMPARE(ui().lastBoxText(), QString("At least one Team is using this Race Type.\r\nYou must remove Race Type "
                                             "Old Series from all Teams before Race Type can be deleted."));
        QCOMPARE(ui().boxes.last().icon, MsgIcon::Critical);
        // Removing the teams exposes the next refusal in line, the one for cars. The list is
        // reloaded so it sees the current data.
        TestDataFile::exec("DELETE FROM teams");
        w.loadRaceTypes("Old Series");
        w.deleteButton()->click();
        QCOMPARE(ui().lastBoxText(), QString("At least one Car/Driver is using this Race Type.\r\nYou must remove Race "
                                             "Type Old Series from all Cars/Drivers before Race Type can be deleted."));
        QCOMPARE(storedName(500), QString("Old Series"));

        TestDataFile::exec("DELETE FROM cars");
        w.loadRaceTypes("Old Series");
        // The queued No answers the confirmation that the Delete key opens. Nothing is deleted and
        // the name stays stored.
        ui().answers << AnswerNo;
        QTest::keyClick(w.list(), Qt::Key_Delete);
        QCOMPARE(ui().lastBoxText(), QString("Are you sure you want to delete Race Type Old Series"));
        QCOMPARE(storedName(500), QString("Old Series"));
        // Before the real delete, the test records the name one row below the chosen one. After
        // the delete, that row moves into the freed place and must become the chosen row.
        const int place = w.list()->indexOfTopLevelItem(w.list()->currentItem());
        const QString next = names(w).value(place + 1);
        ui().answers << AnswerYes;
        w.deleteButton()->click();
        QVERIFY(TestDataFile::scalar("SELECT COUNT(*) FROM race_type_dm WHERE race_type_nmbr = 500").toInt() == 0);
        QVERIFY(!names(w).contains("Old Series"));
        // The row that took the deleted one's place is chosen, not the first.
        QCOMPARE(w.selectedRaceType()->raceTypeName(), next);
    }

    void addNumbersFrom500AndEscapeStoresNothing() {
        frmRaceTypes w;
        w.loadRaceTypes("");
        // Each handler is registered before the click that opens the editor. The checks after that
        // click see the result once the editor has closed.
        whileModal<frmRaceType>([](frmRaceType* e) {
            // Apply stays disabled until the name box holds an edit.
            QVERIFY(!e->applyButton()->isEnabled());
            QTest::keyClicks(e->nameBox(), "Sprint Series");
            QVERIFY(e->applyButton()->isEnabled());
            e->okButton()->click();
        });
        w.addButton()->click();
        // New race types are numbered from 500 upward. The second add below gets 501.
        QCOMPARE(storedName(500), QString("Sprint Series"));
        QCOMPARE(w.selectedRaceType()->raceTypeName(), QString("Sprint Series")); // the entry added is chosen

        whileModal<frmRaceType>([](frmRaceType* e) {
            QTest::keyClicks(e->nameBox(), "Second");
            e->okButton()->click();
        });
        w.addButton()->click();
        QCOMPARE(storedName(501), QString("Second"));

        whileModal<frmRaceType>([](frmRaceType*) { QTest::keyClick(keyTarget(), Qt::Key_Escape); });
        w.addButton()->click();
        // Six starting rows plus the two adds make eight, so the Escape added nothing.
        QCOMPARE(TestDataFile::scalar("SELECT COUNT(*) FROM race_type_dm").toInt(), 8);
        QVERIFY(ui().boxes.isEmpty());                                     // nothing typed: Cancel asks nothing
        QCOMPARE(w.selectedRaceType()->raceTypeName(), QString("Second")); // nothing made: the row stays
    }

    void updateThenCancelNoKeepsTheStoredName() {
        frmRaceTypes w;
        w.loadRaceTypes("F1");
        // The editor's title carries the name it opened with. The save question that Cancel raises
        // is titled with the edited name.
        whileModal<frmRaceType>([this](frmRaceType* e) {
            QCOMPARE(e->windowTitle(), QString("Race Type - F1"));
            e->nameBox()->selectAll();
            QTest::keyClicks(e->nameBox(), "Formula");
            ui().answers << AnswerNo;
            e->cancelButton()->click();
            QCOMPARE(ui().lastBoxText(), QString("Do you want to save changes"));
            QCOMPARE(ui().boxes.last().title, QString("Formula"));
        });
        w.updateButton()->click();
        // Answering No to the save question leaves both the table and the list with the old name.
        QCOMPARE(storedName(6), QString("F1"));
        QVERIFY(names(w).contains("F1"));
        QVERIFY(!names(w).contains("Formula"));
    }

    // Escape and then No in the question: the list that opened the editor has the focus again, so
    // its keys and shortcuts work without a click first.
    void escapeThenNoGivesTheFocusBackToTheList() {
        frmRaceTypes w;
        w.loadRaceTypes("F1");
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, kWindowWait));
        QString asked;
        bool ran = false;
        // The ran flag proves the handler really ran. Otherwise a handler that never fired would
        // pass the later checks.
        whileModal<frmRaceType>([this, &asked, &ran](frmRaceType* e) {
            ran = true;
            // Typing starts only once the name box has the focus, so the keys land in it.
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), e->nameBox(), kWindowWait);
            QTest::keyClicks(keyTarget(), "Formula");
            RealMessageBoxes boxes(&ui());
            // The No answer goes to the next box, and its text lands in asked, which is checked
            // once the editor has closed.
            answerNextBox(QMessageBox::No, &asked);
            QTest::keyClick(keyTarget(), Qt::Key_Escape);
            QVERIFY(!e->isVisible());
        });
        QTest::mouseClick(w.updateButton(), Qt::LeftButton);
        QVERIFY(ran);
        QCOMPARE(asked, QString("Do you want to save changes"));
        QCOMPARE(storedName(6), QString("F1"));
        // The list window becomes active again before the focus checks.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &w, kWindowWait);
        // The focus is back where the click on Update left it.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), w.updateButton(), kWindowWait);
        // Shortcuts reach the list's window again: Alt+D asks about deleting the chosen race type.
        ui().clear();
        QTest::keyClick(keyTarget(), Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(ui().boxes.size(), 1);
        QVERIFY(ui().lastBoxText().contains("F1"));
    }

    void updateStoresAndKeepsTheRowChosen() {
        frmRaceTypes w;
        w.loadRaceTypes("F1");
        whileModal<frmRaceType>([](frmRaceType* e) {
            e->nameBox()->selectAll();
            QTest::keyClicks(e->nameBox(), "Formula One");
            e->okButton()->click();
        });
        w.updateButton()->click();
        QCOMPARE(storedName(6), QString("Formula One"));
        // After the rename the same row, number 6, stays chosen.
        QCOMPARE(w.selectedRaceType()->raceTypeNmbr(), 6);
    }

    void blankNameIsRefused() {
        // The editor is opened directly with an in-memory race type, with no list window.
        cRaceType raceType(6, "F1");
        whileModal<frmRaceType>([this](frmRaceType* e) {
            e->nameBox()->clear();
            e->okButton()->click();
            QCOMPARE(ui().lastBoxText(), QString("Name is a required field"));
            QCOMPARE(ui().boxes.last().icon, MsgIcon::Critical);
            QVERIFY(e->isVisible());
            // Cancel, Yes: the store is refused again and the window stays open with the edit.
            ui().answers << AnswerYes;
            // Cancel asks whether to save, and Yes tries to store. The blank name is refused
            // again, so the last box is the refusal, not the question.
            e->cancelButton()->click();
            QVERIFY(e->isVisible());
            QCOMPARE(ui().lastBoxText(), QString("Name is a required field"));
            // The click puts the focus back in the name box so the typed keys reach it.
            QTest::mouseClick(e->nameBox(), Qt::LeftButton);
            settle();
            QTest::keyClicks(keyTarget(), "Formula One");
            ui().answers << AnswerYes;
            e->cancelButton()->click();
            QVERIFY(!e->isVisible());
        });
        frmRaceType editor;
        editor.showWith(raceType);
        QCOMPARE(storedName(6), QString("Formula One"));
        // Four boxes in all: the refusal on OK, the question on the first Cancel, the second
        // refusal, and the question on the last Cancel, which stores.
        QCOMPARE(ui().boxes.size(), 4);
    }

    // A name another race type has, trimmed and in any letter case, is refused on every path that
    // stores; a race type keeps its own name, and its own name in other letters is a rename.
    void nameInUseIsRefused() {
        frmRaceTypes w;
        w.loadRaceTypes("");
        whileModal<frmRaceType>([this](frmRaceType* e) {
            // The spaces and the lower case still match the stored F1 after trimming and ignoring
            // case.
            QTest::keyClicks(e->nameBox(), " f1 ");
            e->okButton()->click();
            QCOMPARE(ui().lastBoxText(), QString("Duplicate Race Type"));
            QCOMPARE(ui().boxes.last().icon, MsgIcon::Critical);
            QCOMPARE(ui().boxes.last().title, QString("Quorvanti"));
            QVERIFY(e->isVisible());
            settle();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), e->nameBox(), kWindowWait);
            // After the refusal, the name box holds the focus with all its text selected. The
            // typing below therefore replaces " f1 " with "F2".
            QCOMPARE(e->nameBox()->selectedText(), QString(" f1 "));
            // Apply takes the same refusal path, adding a second box.
            e->applyButton()->click();
            QCOMPARE(ui().boxes.size(), 2);
            QTest::keyClicks(keyTarget(), "F2");
            e->okButton()->click();
            QVERIFY(!e->isVisible());
        });
        w.addButton()->click();
        QCOMPARE(storedName(500), QString("F2"));
        // Trimming and upper-casing both sides shows that exactly one F1 remains.
        QCOMPARE(
            TestDataFile::scalar("SELECT COUNT(*) FROM race_type_dm WHERE upper(trim(race_type_name)) = 'F1'").toInt(),
            1);

        // The boxes from the add are cleared so the count below covers only the update.
        ui().clear();
        choose(w, "F2");
        whileModal<frmRaceType>([this](frmRaceType* e) {
            e->nameBox()->selectAll();
            // This name already belongs to another race type, so it is refused.
            QTest::keyClicks(e->nameBox(), "Wexford Cup");
            e->okButton()->click();
            QCOMPARE(ui().lastBoxText(), QString("Duplicate Race Type"));
            e->nameBox()->selectAll();
            QTest::keyClicks(e->nameBox(), "f2");
            e->okButton()->click();
            QVERIFY(!e->isVisible());
        });
        w.updateButton()->click();
        // A race type's own name in other letters is stored as a rename. Only the one duplicate
        // refusal was shown.
        QCOMPARE(storedName(500), QString("f2"));
        QCOMPARE(ui().boxes.size(), 1);
    }
};

QTEST_MAIN(tst_RaceTypes)
#include "tst_racetypes.moc"
