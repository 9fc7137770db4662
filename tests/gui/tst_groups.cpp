/*
 * Drives the group list window (frmGroups) and the single-group editor (frmGroup) through their
 * widgets against a test data file, then checks the rows shown, the message boxes recorded by ui()
 * and the rows stored in group_dm. Each slot first seeds groups, and sometimes a car, with
 * addGroup and addCar. It then either loads an frmGroups and works its list and buttons, or
 * registers a whileModal callback that inspects an frmGroup while showWith or a button runs it
 * modally. Message boxes do not wait for a person: answers pushed into ui().answers beforehand
 * reply to the boxes the code raises, and ui().boxes keeps each box's text, title and icon for
 * later checks.
 */
#include "DataFileTest.h"
#include "ModalHelpers.h"
#include "Rows.h"
#include "data/cGroup.h"
#include "editors/teams/frmGroup.h"
#include "editors/teams/frmGroups.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

// Each private slot is one test case run by QTEST_MAIN; ui(), addGroup, addCar, settle and
// keyTarget are reached unqualified, through the DataFileTest base or the included helpers.
class tst_Groups : public DataFileTest {
    Q_OBJECT

private:
    // Looks for the list row whose column 1 is exactly the name and returns the first match, or
    // nullptr when there is none, so a caller can check that a deleted group has left the list.
    static QTreeWidgetItem* row(frmGroups& w, const QString& name) {
        const auto items = w.list()->findItems(name, Qt::MatchExactly, 1);
        return items.isEmpty() ? nullptr : items.first();
    }
    // Counts the group_dm rows with that number straight from the data file rather than through
    // the window, so delete checks see what was really stored: 1 means kept, 0 means deleted.
    static int groupCount(int nmbr) {
        return TestDataFile::scalar(QStringLiteral("SELECT COUNT(*) FROM group_dm WHERE group_nmbr = %1").arg(nmbr))
            .toInt();
    }

private slots:
    // Column 2 shows the maximum: 3 shows as "3", while -1 and a group added without maxNmbr
    // (Legacy) both show as No Limit. The name given to loadGroups decides the selection, here
    // "Open", which is group 501.
    void listShowsLimits() {
        addGroup({.nmbr = 500, .maxNmbr = 3, .name = "Rookies"});
        addGroup({.nmbr = 501, .maxNmbr = -1, .name = "Open"});
        addGroup({.nmbr = 502, .name = "Legacy"});
        frmGroups w;
        w.loadGroups("Open");
        QCOMPARE(row(w, "Rookies")->text(2), QString("3"));
        QCOMPARE(row(w, "Open")->text(2), QString("No Limit"));
        QCOMPARE(row(w, "Legacy")->text(2), QString("No Limit"));
        QCOMPARE(w.selectedGroup()->groupNmbr(), 501);
    }

    // Three ways a delete can end. Group 499 is refused as system generated in a box with no icon;
    // group 500, which a car uses, is refused in a Critical box; unused group 501 asks for
    // confirmation first and is removed only after Yes.
    void deleteRules() {
        addGroup({.nmbr = 499, .maxNmbr = 2, .name = "Shipped"});
        addGroup({.nmbr = 500, .maxNmbr = 2, .name = "Used"});
        addGroup({.nmbr = 501, .maxNmbr = 2, .name = "Spare"});
        addCar({.nmbr = 1, .carType = 2, .driver = "Pat", .group = 500});
        frmGroups w;
        w.loadGroups("Shipped");
        // No answer is queued because a refusal box needs none; the count of 1 afterwards shows
        // that nothing was removed.
        w.deleteGroup();
        QCOMPARE(ui().lastBoxText(), QString("Can't delete system generated Group Shipped"));
        QCOMPARE(ui().boxes.last().icon, MsgIcon::None);
        QCOMPARE(groupCount(499), 1);

        // Car 1 names group 500 in its group field, and that is what blocks this delete.
        w.loadGroups("Used");
        w.deleteGroup();
        QCOMPARE(ui().lastBoxText(),
                 QString("At least one Car/Driver is using this Group.\r\nYou must remove Group Used "
                         "from all Cars/Drivers before Group can be deleted."));
        QCOMPARE(ui().boxes.last().icon, MsgIcon::Critical);
        QCOMPARE(groupCount(500), 1);

        w.loadGroups("Spare");
        // Cancel is queued before the key so the confirmation box gets it; the Delete key on the
        // list leads to the same question as the button.
        ui().answers << AnswerCancel;
        QTest::keyClick(w.list(), Qt::Key_Delete);
        QCOMPARE(ui().lastBoxText(), QString("Are you sure you want to delete Group Spare"));
        QCOMPARE(groupCount(501), 1);
        // Yes through the Delete button removes both the stored row and the list row.
        ui().answers << AnswerYes;
        w.deleteButton()->click();
        QCOMPARE(groupCount(501), 0);
        QVERIFY(!row(w, "Spare"));
    }

    // The callback is registered before showWith blocks and runs while the editor is modal. Apply
    // starts disabled and turns on at the first change (ticking No Limit); Cancel after that
    // change asks to save, in a box titled with the group name, and No closes the editor without
    // saving.
    void editorOpensUnchangedUntilAnEdit() {
        cGroup group(500, "Rookies", 3);
        addGroup({.nmbr = 500, .maxNmbr = 3, .name = "Rookies"});
        whileModal<frmGroup>([this](frmGroup* e) {
            QCOMPARE(e->maxBox()->text(), QString("3"));
            QVERIFY(!e->noLimitBox()->isChecked());
            QVERIFY(!e->applyButton()->isEnabled());
            e->noLimitBox()->click();
            QVERIFY(e->applyButton()->isEnabled());
            ui().answers << AnswerNo;
            e->cancelButton()->click();
            QCOMPARE(ui().lastBoxText(), QString("Do you want to save changes"));
            QCOMPARE(ui().boxes.last().title, QString("Rookies"));
        });
        frmGroup editor;
        editor.showWith(group);
        // Exactly one box, the save question, so opening the editor raised none of its own.
        QCOMPARE(ui().boxes.size(), 1);
    }

    // The max box, the No Limit tick and group.maxNmbr move together at each edit, so the group
    // object changes while the editor is still open. A maximum of -1 shows as an empty box with No
    // Limit ticked.
    void noLimitAndTheMaximumBox() {
        cGroup group(500, "Open", -1);
        whileModal<frmGroup>([&group](frmGroup* e) {
            QCOMPARE(e->maxBox()->text(), QString());
            QVERIFY(e->noLimitBox()->isChecked());
            // A number typed into the box unticks "No Limit" and stays as typed.
            QTest::mouseClick(e->maxBox(), Qt::LeftButton);
            settle();
            // Keys go to keyTarget(), so the max box must hold the focus before "5" is typed.
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), e->maxBox(), kWindowWait);
            QTest::keyClicks(keyTarget(), "5");
            QCOMPARE(e->maxBox()->text(), QString("5"));
            QVERIFY(!e->noLimitBox()->isChecked());
            QCOMPARE(group.maxNmbr(), 5);
            // Ticking No Limit empties the box and sets -1; unticking it puts 1 in the box, so the
            // group leaves No Limit with a maximum of 1.
            e->noLimitBox()->click();
            QCOMPARE(e->maxBox()->text(), QString());
            QCOMPARE(group.maxNmbr(), -1);
            e->noLimitBox()->click();
            QCOMPARE(e->maxBox()->text(), QString("1"));
            QCOMPARE(group.maxNmbr(), 1);
            // Typing over the selection replaces the 1, so the result is 12 and not 112.
            e->maxBox()->selectAll();
            QTest::keyClicks(e->maxBox(), "12");
            QCOMPARE(group.maxNmbr(), 12);
            // Clearing the box and leaving it means no limit.
            e->maxBox()->clear();
            e->nameBox()->setFocus();
            settle();
            QVERIFY(e->noLimitBox()->isChecked());
            QCOMPARE(group.maxNmbr(), -1);
        });
        frmGroup editor;
        editor.showWith(group);
    }

    // Yes to the save question goes through the save checks. The emptied name is refused, and the
    // editor stays open with the typed 7 kept and the focus on the name. The second Yes saves both
    // edits, which the data file shows once showWith returns.
    void cancelYesStaysOpenWhenTheSaveIsRefused() {
        addGroup({.nmbr = 500, .maxNmbr = 3, .name = "Rookies"});
        cGroup group(500, "Rookies", 3);
        whileModal<frmGroup>([this](frmGroup* e) {
            QTest::mouseClick(e->nameBox(), Qt::LeftButton);
            // Ctrl+A followed by Delete empties the name through the keyboard, as a user would.
            QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(keyTarget(), Qt::Key_Delete);
            QTest::mouseClick(e->maxBox(), Qt::LeftButton);
            settle();
            QTest::keyClicks(keyTarget(), "7");
            ui().answers << AnswerYes;
            e->cancelButton()->click();
            QCOMPARE(ui().lastBoxText(), QString("Name is a required field"));
            QVERIFY(e->isVisible());
            QCOMPARE(e->maxBox()->text(), QString("7"));
            // The refused name has the focus: the next keys mend it and leave the maximum alone.
            settle();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), e->nameBox(), kWindowWait);
            QTest::keyClicks(keyTarget(), "Veterans");
            QCOMPARE(e->maxBox()->text(), QString("7"));
            ui().answers << AnswerYes;
            e->cancelButton()->click();
            QVERIFY(!e->isVisible());
        });
        frmGroup editor;
        editor.showWith(group);
        QCOMPARE(TestDataFile::scalar("SELECT group_name FROM group_dm WHERE group_nmbr = 500").toString(),
                 QString("Veterans"));
        QCOMPARE(TestDataFile::scalar("SELECT max_nmbr FROM group_dm WHERE group_nmbr = 500").toInt(), 7);
    }

    // Three texts the max box must refuse: one that is not a number, one that is negative, and
    // 40000, which is above 32767, the largest signed 16-bit value.
    void badMaximumsAreRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "abc";
        QTest::newRow("negative") << "-2";
        QTest::newRow("beyond 16 bits") << "40000";
    }
    // The text is set directly instead of typed, and the check runs when the focus moves to the
    // name box. The box then shows Invalid Entry, is emptied and takes the focus back, and the
    // group keeps its maximum of 3.
    void badMaximumsAreRefused() {
        QFETCH(QString, typed);
        cGroup group(500, "Rookies", 3);
        whileModal<frmGroup>([this, &group, typed](frmGroup* e) {
            e->maxBox()->setFocus();
            settle();
            e->maxBox()->setText(typed);
            e->nameBox()->setFocus();
            settle();
            QCOMPARE(ui().lastBoxText(), QString("Invalid Entry"));
            QCOMPARE(e->maxBox()->text(), QString());
            QTRY_VERIFY_WITH_TIMEOUT(e->maxBox()->hasFocus(), kWindowWait);
            QCOMPARE(group.maxNmbr(), 3);
        });
        frmGroup editor;
        editor.showWith(group);
    }

    // No group is seeded here. Add opens the editor with maximum 0 and No Limit unticked; OK
    // without a name is refused and puts the focus on the name. The second OK stores the group as
    // number 500 with maximum 4, and the list shows it.
    void newGroupIsNumbered500AndNeedsAName() {
        frmGroups w;
        w.loadGroups("");
        whileModal<frmGroup>([this](frmGroup* e) {
            QCOMPARE(e->maxBox()->text(), QString("0"));
            QVERIFY(!e->noLimitBox()->isChecked());
            QTest::mouseClick(e->maxBox(), Qt::LeftButton);
            settle();
            QTest::keyClicks(keyTarget(), "4");
            QTest::mouseClick(e->okButton(), Qt::LeftButton);
            QCOMPARE(ui().lastBoxText(), QString("Name is a required field"));
            QVERIFY(e->isVisible());
            settle();
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), e->nameBox(), kWindowWait);
            QTest::keyClicks(keyTarget(), "Veterans");
            QCOMPARE(e->maxBox()->text(), QString("4"));
            QTest::mouseClick(e->okButton(), Qt::LeftButton);
            QVERIFY(!e->isVisible());
        });
        // Add opens the editor modally; control comes back here only after the callback's second
        // OK has closed it.
        w.addButton()->click();
        QCOMPARE(TestDataFile::scalar("SELECT group_name FROM group_dm WHERE group_nmbr = 500").toString(),
                 QString("Veterans"));
        QCOMPARE(TestDataFile::scalar("SELECT max_nmbr FROM group_dm WHERE group_nmbr = 500").toInt(), 4);
        QVERIFY(row(w, "Veterans"));
    }

    // Apply stores the rename and disables itself, so the later Cancel has nothing to ask and
    // closes. After Update returns, the list still selects group 500 under its new name.
    void updateKeepsTheGroupChosen() {
        addGroup({.nmbr = 500, .maxNmbr = 3, .name = "Rookies"});
        frmGroups w;
        w.loadGroups("Rookies");
        whileModal<frmGroup>([](frmGroup* e) {
            e->nameBox()->selectAll();
            QTest::keyClicks(e->nameBox(), "Sophomores");
            e->applyButton()->click();
            QVERIFY(!e->applyButton()->isEnabled());
            e->cancelButton()->click(); // nothing left to ask about
            QVERIFY(!e->isVisible());
        });
        w.updateButton()->click();
        QCOMPARE(TestDataFile::scalar("SELECT group_name FROM group_dm WHERE group_nmbr = 500").toString(),
                 QString("Sophomores"));
        QCOMPARE(w.selectedGroup()->groupName(), QString("Sophomores"));
        // No box at all: neither Apply nor Cancel asked anything.
        QVERIFY(ui().boxes.isEmpty());
    }
};

// QTEST_MAIN creates the application and runs every private slot in order; the moc include
// supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(tst_Groups)
#include "tst_groups.moc"
