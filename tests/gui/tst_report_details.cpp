/*
 * Qt Test GUI tests drive the report-details dialog the way a user would and check what it stores
 * in the test data file. prepare() seeds three reports, their available and current columns, and
 * four colours. The open() helper shows a dialog, switches to the tab the test needs and then
 * picks a report, in that order. The static helpers read report_columns and report_attributes back
 * as short strings, counts or single values, so each test can compare exactly what was saved.
 * Message boxes and their queued answers go through ui(). The tests use it to check the questions,
 * refusals and error texts the dialog raises, and to answer them.
 */
#include "DataFileTest.h"
#include "FailingDisk.h"
#include "ModalHelpers.h"
#include "Rows.h"
#include "data/Paths.h"
#include "reports/framework/frmReportDetails.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <memory>

// Report 1 "Alpha" may show columns 1..5; report 2 "Beta" columns 1, 2; report 3 "Gamma" none.
// Colours 0 (default), 10 red, 20 blue, 30 green.
class tst_ReportDetails : public DataFileTest {
    Q_OBJECT

private:
    // Collects the item texts in the order the list shows them, so a comparison also checks
    // ordering.
    static QStringList texts(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Yields "column:order" pairs ordered by column_order, e.g. the seeded Alpha gives "4:1 2:2".
    // A report with no rows makes group_concat return NULL, which the tests compare to an empty
    // QString.
    static QString storedColumns(int report) {
        return TestDataFile::scalar(QStringLiteral("SELECT group_concat(column_nmbr || ':' || column_order, ' ') FROM "
                                                   "(SELECT * FROM report_columns WHERE report_nmbr = %1 "
                                                   "ORDER BY column_order)")
                                        .arg(report))
            .toString();
    }
    // Returns the amt column of one attribute row. The tests treat a null result as "nothing
    // stored for that attribute".
    static QVariant amt(int report, int attr) {
        return TestDataFile::scalar(
            QStringLiteral("SELECT amt FROM report_attributes WHERE report_nmbr = %1 AND attribute_nmbr = %2")
                .arg(report)
                .arg(attr));
    }
    // Every stored attribute of the report as "number=amt" or "number='text'", NULLs left out.
    static QString storedAttributes(int report) {
        // A row with a NULL amt and NULL string_value still appears as "n=", e.g. "2=". A text
        // value is wrapped in char(39) quotes, so a header image reads as 19='top.gif'.
        return TestDataFile::scalar(
                   QStringLiteral("SELECT group_concat(attribute_nmbr || '=' || coalesce(amt, '') || "
                                  "coalesce(char(39) || string_value || char(39), ''), ' ') FROM (SELECT * FROM "
                                  "report_attributes WHERE report_nmbr = %1 ORDER BY attribute_nmbr)")
                       .arg(report))
            .toString();
    }
    // Counts rows, including rows whose values are all NULL, so it shows whether a save touched a
    // report at all.
    static int attributeRows(int report) {
        return TestDataFile::scalar(
                   QStringLiteral("SELECT COUNT(*) FROM report_attributes WHERE report_nmbr = %1").arg(report))
            .toInt();
    }
    // A choice in a drop-down list as the user makes it.
    static void choose(QComboBox* list, int index) {
        // setCurrentIndex alone does not emit activated, which Qt raises only for user
        // interaction. The signal is emitted by hand so the dialog's user-choice handler runs.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // findText gives -1 for a name the list lacks, which would choose index -1 and clear the
    // choice.
    static void chooseColor(QComboBox* list, const QString& name) { choose(list, list->findText(name)); }
    static void select(QListWidget* list, const QString& text) {
        // first() needs at least one exact match, so the text must be present in the list.
        list->setCurrentItem(list->findItems(text, Qt::MatchExactly).first());
    }

    // reportIndex -1 leaves no report chosen. Otherwise the tab is set before the report, so
    // choosing the report loads the tab the test will look at.
    std::unique_ptr<frmReportDetails> open(int reportIndex, int tab = frmReportDetails::ColumnsTab) {
        auto w = std::make_unique<frmReportDetails>();
        w->show();
        w->activateWindow();
        // A window that never becomes active only logs a warning; later key-driven checks are what
        // fail.
        if (!QTest::qWaitForWindowActive(w.get(), kWindowWait))
            qWarning("window not active");
        if (tab != frmReportDetails::ColumnsTab)
            w->SSTab1()->setCurrentIndex(tab);
        if (reportIndex >= 0)
            choose(w->cmbReports(), reportIndex);
        return w;
    }

protected:
    // Rows that name a report are deleted before the reports themselves, then the catalogue is
    // rebuilt. Alpha may show columns 1 to 5, Beta 1 and 2, and Gamma none.
    void prepare() override {
        for (const char* table :
             {"report_attributes", "report_columns", "available_report_columns", "report", "column_dm", "color_dm"})
            TestDataFile::exec(QStringLiteral("DELETE FROM %1").arg(table));
        TestDataFile::exec("INSERT INTO report (report_nmbr, report_id, report_name, file_handle) VALUES "
                           "(1, 'RD', 'Alpha', 11), (2, 'LS', 'Beta', 12), (3, 'TC', 'Gamma', 13)");
        TestDataFile::exec("INSERT INTO column_dm (column_nmbr, column_name) VALUES "
                           "(1, 'Place'), (2, 'Car'), (3, 'Driver'), (4, 'Points'), (5, 'Owner')");
        TestDataFile::exec("INSERT INTO available_report_columns (report_nmbr, column_nmbr) VALUES "
                           "(1, 1), (1, 2), (1, 3), (1, 4), (1, 5), (2, 1), (2, 2)");
        // Alpha starts with Points then Car current, which leaves Place, Driver and Owner
        // available.
        addReportColumn({.report = 1, .column = 4, .order = 1});
        addReportColumn({.report = 1, .column = 2, .order = 2});
        // Colour 0 has an empty code. The formatting lists leave it out (see the count of 3
        // below), and the "Default" boxes stand for it.
        addColor({.nmbr = 0, .name = "Default", .code = ""});
        addColor({.nmbr = 10, .name = "Red", .code = "#FF0000"});
        addColor({.nmbr = 20, .name = "Blue", .code = "#0000FF"});
        addColor({.nmbr = 30, .name = "Green", .code = "#00FF00"});
    }

private slots:
    // With no report chosen, both lists are empty and Apply is off. Cancel then has nothing to
    // ask, closes at once and rejects.
    void opensWithoutReportAndCancelClosesAtOnce() {
        auto w = open(-1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Report Details"));
        QCOMPARE(w->cmbReports()->count(), 3);
        QCOMPARE(w->cmbReports()->currentIndex(), -1);
        QCOMPARE(w->SSTab1()->currentIndex(), 0);
        QCOMPARE(w->lvAvailable()->count() + w->lvCurrent()->count(), 0);
        QVERIFY(!w->cmdApply()->isEnabled());
        w->cmdCancel()->click();
        QVERIFY(ui().boxes.isEmpty());
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    // Trace: adding Owner then Place gives Points, Car, Owner, Place. Removing Points leaves Car,
    // Owner, Place and appends Points after Driver. Apply stores Car=2, Owner=5, Place=1 with
    // orders 1 to 3.
    void columnsShownChosenAndStoredInOrder() {
        auto w = open(0);
        QCOMPARE(texts(w->lvCurrent()), (QStringList{"Points", "Car"}));
        QCOMPARE(texts(w->lvAvailable()), (QStringList{"Place", "Driver", "Owner"}));
        QVERIFY(!w->cmdApply()->isEnabled());

        select(w->lvAvailable(), "Owner");
        w->lblAdd()->click();
        select(w->lvAvailable(), "Place");
        w->lblAdd()->click();
        QVERIFY(w->cmdApply()->isEnabled());
        // Back to the end of the available list, not to its old place.
        select(w->lvCurrent(), "Points");
        w->lblRemove()->click();
        QCOMPARE(texts(w->lvCurrent()), (QStringList{"Car", "Owner", "Place"}));
        QCOMPARE(texts(w->lvAvailable()), (QStringList{"Driver", "Points"}));

        w->cmdApply()->click();
        QVERIFY(!w->cmdApply()->isEnabled());
        QCOMPARE(storedColumns(1), QStringLiteral("2:1 5:2 1:3"));
        QVERIFY(ui().boxes.isEmpty());

        // Double-clicks move too; nothing selected moves nothing.
        emit w->lvCurrent()->itemDoubleClicked(w->lvCurrent()->item(0));
        // A double-click on Car removes it. lblAdd with nothing selected changes nothing, so OK
        // stores Owner then Place as "5:1 1:2".
        w->lvAvailable()->clearSelection();
        w->lblAdd()->click();
        QCOMPARE(texts(w->lvCurrent()), (QStringList{"Owner", "Place"}));
        w->cmdOK()->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(storedColumns(1), QStringLiteral("5:1 1:2"));

        auto again = open(0);
        QCOMPARE(texts(again->lvCurrent()), (QStringList{"Owner", "Place"}));
        // A freshly loaded available list comes out in column-number order 2, 3, 4, not in the
        // order columns were removed.
        QCOMPARE(texts(again->lvAvailable()), (QStringList{"Car", "Driver", "Points"}));
        QCOMPARE(storedColumns(2), QString());
        // Gamma has no available columns, so both lists are empty.
        choose(again->cmbReports(), 2);
        QCOMPARE(again->lvCurrent()->count() + again->lvAvailable()->count(), 0);
    }

    // Tab goes from the report to its columns and on as the controls stand, the tab bar last; each
    // control shows the focus; Return and Space move a list's highlighted column, as the arrow beside
    // it does, and press an arrow that has the focus, not OK.
    void theKeysWalkTheColumnsTabAndMoveTheHighlightedColumn() {
        // keyTarget() is read again after every press, so each key goes to whichever widget holds
        // the focus at that moment.
        auto w = open(0);
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(keyTarget(), key, modifiers);
        };
        // Eight Tabs from cmbReports give nine names; the last must wrap round to cmbReports.
        QStringList walk{keyTarget()->objectName()};
        for (int i = 0; i < 8; ++i) {
            QWidget* left = keyTarget();
            // The widget is grabbed before and after leaving it. An identical image would mean the
            // focus was never drawn on it.
            const QImage focused = left->grab().toImage();
            press(Qt::Key_Tab);
            QVERIFY2(left->grab().toImage() != focused, qPrintable(walk.last())); // the focus was shown
            QWidget* now = keyTarget();
            walk << (qobject_cast<QTabBar*>(now) ? QStringLiteral("tabs") : now->objectName());
        }
        // The tab bar has no fixed object name, so it is recorded as "tabs".
        QCOMPARE(walk, QStringList({"cmbReports", "lvAvailable", "lblAdd", "lblRemove", "lvCurrent", "cmdOK",
                                    "cmdCancel", "tabs", "cmbReports"}));
        // From lvAvailable, Space and Return move the highlighted columns one by one until Place,
        // Owner and Driver have joined Points and Car.
        press(Qt::Key_Tab);
        press(Qt::Key_Space);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        press(Qt::Key_Space, Qt::ControlModifier); // the highlight stays on the column the keys are on
        press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(texts(w->lvCurrent()), (QStringList{"Points", "Car", "Place", "Owner", "Driver"}));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        // The two Tabs land on lblRemove. Space and Return each press it, taking the highlighted
        // current column, Points and then Car, back to the available list.
        press(Qt::Key_Space);
        press(Qt::Key_Return);
        QCOMPARE(texts(w->lvAvailable()), (QStringList{"Points", "Car"}));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        // Two more Tabs reach cmdOK, where Return triggers it.
        press(Qt::Key_Return); // OK
        QVERIFY(!w->isVisible());
        // Only Place, Owner and Driver are left current, stored with orders 1 to 3.
        QCOMPARE(storedColumns(1), QStringLiteral("1:1 5:2 3:3"));
    }

    // Every current column is removed one by one, selecting the first each time, until the list is
    // empty.
    void emptyColumnListIsRefusedAndStoredColumnsKept() {
        auto w = open(0);
        while (w->lvCurrent()->count() > 0) {
            w->lvCurrent()->item(0)->setSelected(true);
            w->lblRemove()->click();
        }
        // OK with no columns gives one critical box. The dialog stays open with Apply still on,
        // and the stored "4:1 2:2" is untouched.
        w->cmdOK()->click();
        QCOMPARE(ui().boxes.size(), 1);
        QCOMPARE(ui().boxes.first().icon, MsgIcon::Critical);
        QVERIFY(w->isVisible());
        QVERIFY(w->cmdApply()->isEnabled());
        QCOMPARE(storedColumns(1), QStringLiteral("4:1 2:2"));
    }

    // Sets every formatting control on Alpha, saves with Apply, and reopens to check each value
    // reads back.
    void attributesStoredAndReadBack() {
        auto w = open(0, frmReportDetails::FormattingTab);
        QCOMPARE(w->cmbTextColor(0)->count(), 3); // the default colour is not offered
        chooseColor(w->cmbTextColor(0), "Red");
        chooseColor(w->cmbBackColor(1), "Blue");
        chooseColor(w->cmbTextColor(3), "Green");
        w->chkBackColor(2)->click(); // stays default
        w->txtTextSize(0)->setValue(5);
        w->txtTextSize(1)->setValue(6);
        w->txtTextSize(2)->setValue(2);
        w->txtTextSize(3)->setValue(3);
        w->txtBorderSize()->setValue(1);
        w->txtCellSpacing()->setValue(4);
        w->txtCellPadding()->setValue(2);
        chooseColor(w->cmbVisitedLinkColor(), "Red"); // the other two links stay default
        // The apostrophe in the name checks that text with a quote is stored intact.
        w->txtHeaderImage()->setText("O'Brien.gif");
        w->txtBackgroundImage()->clear();
        w->chkIncludeFooter()->click();
        QVERIFY(w->cmdApply()->isEnabled());
        w->cmdApply()->click();
        QVERIFY(!w->cmdApply()->isEnabled());
        QVERIFY(ui().boxes.isEmpty());

        // The expected text pairs the inputs with attribute numbers, e.g. border 1 as 9=1, spacing
        // 4 as 10=4, padding 2 as 11=2, text sizes 5 and 6 as 12=5 and 15=6, the footer as 22=1.
        // Colours left at default are stored as rows with no value.
        QCOMPARE(storedAttributes(1), QStringLiteral("1=10 2= 3= 4= 5=30 6= 7= 8=20 9=1 10=4 11=2 12=5 13=2 14=3 "
                                                     "15=6 16= 17=10 18= 19='O'Brien.gif' 20= 21= 22=1"));

        // A second dialog on the same file shows what was stored, not what the first dialog holds.
        auto again = open(0, frmReportDetails::FormattingTab);
        QCOMPARE(again->cmbTextColor(0)->currentText(), QStringLiteral("Red"));
        QVERIFY(!again->ChkTextColor(0)->isChecked());
        QCOMPARE(again->cmbBackColor(1)->currentText(), QStringLiteral("Blue"));
        QCOMPARE(again->cmbTextColor(3)->currentText(), QStringLiteral("Green"));
        // A default colour reads back as no choice in the list and a ticked Default box.
        QCOMPARE(again->cmbBackColor(2)->currentIndex(), -1);
        QVERIFY(again->chkBackColor(2)->isChecked());
        QCOMPARE(again->txtTextSize(1)->value(), 6);
        QCOMPARE(again->txtCellPadding()->text(), QStringLiteral("2"));
        QVERIFY(again->chkLinkColor()->isChecked());
        QCOMPARE(again->cmbVisitedLinkColor()->currentText(), QStringLiteral("Red"));
        QVERIFY(again->chkHoverLinkColor()->isChecked());
        QCOMPARE(again->txtHeaderImage()->text(), QStringLiteral("O'Brien.gif"));
        QVERIFY(!again->chkActiveDriversOnly()->isChecked());
        QVERIFY(again->chkIncludeFooter()->isChecked());
        QVERIFY(!again->cmdApply()->isEnabled());
    }

    void defaultBoxesAndColourLists() {
        // Attribute 1 holds a listed colour (Blue). Attribute 2 holds NULL. Attributes 3 and 4
        // hold numbers, 99 and -1, that no colour in the list has.
        TestDataFile::exec("INSERT INTO report_attributes (report_nmbr, attribute_nmbr, amt) VALUES "
                           "(1, 1, 20), (1, 2, NULL), (1, 3, 99), (1, 4, -1)");
        auto w = open(0, frmReportDetails::FormattingTab);
        QCOMPARE(w->cmbTextColor(0)->currentText(), QStringLiteral("Blue"));
        QVERIFY(w->chkBackColor(0)->isChecked());
        QCOMPARE(w->cmbBackColor(0)->currentIndex(), -1);
        // Colour numbers the list does not hold show the default, not what another report showed.
        QCOMPARE(w->cmbTextColor(2)->currentIndex(), -1);
        // An unmatched colour number ticks the Default box and leaves the list with no choice.
        QVERIFY(w->ChkTextColor(2)->isChecked());
        QCOMPARE(w->cmbBackColor(2)->currentIndex(), -1);

        // Ticking Default clears the colour and counts as an edit. Choosing a colour afterwards
        // unticks it again.
        w->ChkTextColor(0)->click();
        QCOMPARE(w->cmbTextColor(0)->currentIndex(), -1);
        QVERIFY(w->cmdApply()->isEnabled());
        chooseColor(w->cmbTextColor(0), "Green");
        QVERIFY(!w->ChkTextColor(0)->isChecked());
        // Unticking Default without choosing a colour leaves the default.
        w->chkBackColor(0)->click();
        QVERIFY(!w->chkBackColor(0)->isChecked());
        // The save stores Green (30) for attribute 1 and NULL for attribute 2. The unmatched 99 is
        // not written back.
        w->cmdApply()->click();
        QCOMPARE(amt(1, 1).toInt(), 30);
        QVERIFY(amt(1, 2).isNull());
        QVERIFY(amt(1, 3).isNull());

        // Switching tabs reloads from the store but fills the colour lists only once.
        w->SSTab1()->setCurrentIndex(frmReportDetails::ColumnsTab);
        // Returning to the formatting tab reloads it. A count still of 3 shows the colour list got
        // no second copy of its entries.
        w->SSTab1()->setCurrentIndex(frmReportDetails::FormattingTab);
        QCOMPARE(w->cmbHoverLinkColor()->count(), 3);
        QVERIFY(ui().boxes.isEmpty());
    }

    void numberBoxesLimitsAndEmptyText() {
        // Nothing is stored for Alpha, so every number box starts with empty text.
        auto w = open(0, frmReportDetails::FormattingTab);
        // Nothing stored yet: the boxes start empty, and a save stores 1 for sizes, 0 for the rest.
        QCOMPARE(w->txtTextSize(0)->text(), QString());
        // The header image is set only so there is an edit to save. The empty size box is then
        // stored as 1 and shown as "1".
        w->txtHeaderImage()->setText("x.gif");
        w->cmdApply()->click();
        QCOMPARE(amt(1, 12).toInt(), 1);
        QCOMPARE(w->txtTextSize(0)->text(), QStringLiteral("1"));
        // The border box shows 0 after the save, but its row holds NULL rather than 0.
        QVERIFY(amt(1, 9).isNull());
        QCOMPARE(w->txtBorderSize()->text(), QStringLiteral("0"));

        // The stored field is 16 bits; the box takes no more and refuses letters.
        QSpinBox* size = w->txtTextSize(1);
        QCOMPARE(size->minimum(), -32768);
        QCOMPARE(size->maximum(), 32767);
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, "99999");
        // The spin box range is -32768 to 32767, so the fifth 9, which would make 99999, is
        // refused and the text stops at 9999.
        QCOMPARE(size->text(), QStringLiteral("9999"));
        size->selectAll();
        // The letter is refused, so only the digit stays.
        QTest::keyClicks(size, "4x");
        QCOMPARE(size->text(), QStringLiteral("4"));

        // A box emptied by the user shows its fallback when left, and is stored as that.
        size->selectAll();
        // Deleting the selected text leaves the box empty while it keeps the focus.
        QTest::keyClick(size, Qt::Key_Delete);
        QCOMPARE(size->text(), QString());
        w->txtCellSpacing()->setFocus();
        // Moving the focus away fills in the fallback, 1 for a text size.
        QCOMPARE(size->text(), QStringLiteral("1"));
        QLineEdit* spacingEdit = w->txtCellSpacing()->findChild<QLineEdit*>();
        spacingEdit->selectAll();
        QTest::keyClick(spacingEdit, Qt::Key_Delete);
        // A lone "-" leaves cell spacing without a number, and Apply is clicked while the focus is
        // still in that box.
        QTest::keyClicks(spacingEdit, "-");
        w->cmdApply()->click(); // saved with the focus still in the box
        QCOMPARE(amt(1, 15).toInt(), 1);
        // The spacing box saves as NULL and then shows 0. Text size 1 keeps the fallback 1 set
        // earlier.
        QVERIFY(amt(1, 10).isNull());
        QCOMPARE(w->txtCellSpacing()->text(), QStringLiteral("0"));
    }

    // A text size outside 1 to 7, or a negative border, spacing or padding, is refused with a box
    // before anything is stored; the box in question gets the focus for correcting.
    void numbersOutsideWhatThePagesTakeAreRefused() {
        // Seeds text size 0 (attribute 12) as 3 and the border (attribute 9) as 2, so there is
        // stored state a refused save must leave alone.
        TestDataFile::exec("INSERT INTO report_attributes (report_nmbr, attribute_nmbr, amt) VALUES "
                           "(1, 12, 3), (1, 9, 2)");
        auto w = open(0, frmReportDetails::FormattingTab);
        // The snapshot taken before any case is compared after every refusal.
        const QString before = storedAttributes(1);
        struct Case {
            QSpinBox* box;
            const char* typed;
            const char* message;
        };
        // 4000 and -32768 both lie within the spin box range, so they reach the dialog's own range
        // check rather than being blocked while typed.
        const Case cases[] = {
            {w->txtTextSize(0), "4000", "Text Size must be a number from 1 to 7."},
            {w->txtTextSize(3), "8", "Text Size must be a number from 1 to 7."},
            {w->txtTextSize(1), "0", "Text Size must be a number from 1 to 7."},
            {w->txtBorderSize(), "-7", "Border Size must be a number from 0 to 32767."},
            {w->txtCellSpacing(), "-1", "Cell Spacing must be a number from 0 to 32767."},
            {w->txtCellPadding(), "-32768", "Cell Padding must be a number from 0 to 32767."},
        };
        for (const Case& c : cases) {
            // Each case starts from values that pass, so only the typed box can cause the refusal.
            for (int i = 0; i < 4; ++i)
                w->txtTextSize(i)->setValue(3);
            for (QSpinBox* box : {w->txtBorderSize(), w->txtCellSpacing(), w->txtCellPadding()})
                box->setValue(2);
            c.box->setFocus();
            c.box->selectAll();
            // Typing goes to whatever holds the focus, which for a spin box can be its inner line
            // edit.
            QTest::keyClicks(keyTarget(), c.typed);
            QTest::keyClick(keyTarget(), Qt::Key_Tab);
            // Earlier boxes are cleared so the counts below see only this OK.
            ui().boxes.clear();
            w->cmdOK()->click();
            QCOMPARE(ui().boxes.size(), 1);
            QCOMPARE(ui().boxes.first().text, QString::fromLatin1(c.message));
            QCOMPARE(ui().boxes.first().icon, MsgIcon::Critical);
            QVERIFY(w->isVisible());
            QVERIFY(w->cmdApply()->isEnabled());
            QCOMPARE(storedAttributes(1), before);
            // The focus may sit on the spin box or on its inner line edit, so either is accepted.
            QVERIFY(c.box->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == c.box);
        }
        // The edges themselves are taken.
        w->txtCellPadding()->setValue(0);
        // Text sizes 1 and 7, padding 0 and border 32767 all pass together, with no box.
        w->txtTextSize(0)->setValue(1);
        w->txtTextSize(1)->setValue(7);
        w->txtBorderSize()->setValue(32767);
        ui().boxes.clear();
        // The stored rows show text size 0 as 12=1, text size 1 as 15=7, and the border as
        // 9=32767.
        w->cmdApply()->click();
        QVERIFY(ui().boxes.isEmpty());
        QCOMPARE(amt(1, 12).toInt(), 1);
        QCOMPARE(amt(1, 15).toInt(), 7);
        QCOMPARE(amt(1, 9).toInt(), 32767);
    }

    void eachReportShowsOnlyItsOwnAttributes() {
        // Alpha gets a back colour (8=20), a border (9=3), a header image, and attribute 21 set to
        // 1. Beta gets only cell spacing, 10=7.
        TestDataFile::exec("INSERT INTO report_attributes (report_nmbr, attribute_nmbr, amt, string_value) VALUES "
                           "(1, 8, 20, NULL), (1, 9, 3, NULL), (1, 19, NULL, 'top.gif'), (1, 21, 1, NULL), "
                           "(2, 10, 7, NULL)");
        auto w = open(0, frmReportDetails::FormattingTab);
        // A border stored as 3 shows as 3, and back colour 1 shows Blue.
        QCOMPARE(w->txtBorderSize()->value(), 3);
        QCOMPARE(w->cmbBackColor(1)->currentText(), QStringLiteral("Blue"));
        // Beta has only its cell spacing: nothing of Alpha's page colour, image or switches stays.
        choose(w->cmbReports(), 1);
        // Nothing is pending on Alpha, so choosing Beta asks nothing and just reloads. Beta's
        // empty border box shows that Alpha's values were cleared, not kept.
        QCOMPARE(w->txtCellSpacing()->value(), 7);
        QCOMPARE(w->txtBorderSize()->text(), QString());
        QCOMPARE(w->cmbBackColor(1)->currentIndex(), -1);
        QVERIFY(w->chkBackColor(1)->isChecked());
        QCOMPARE(w->txtHeaderImage()->text(), QString());
        QVERIFY(!w->chkActiveDriversOnly()->isChecked());
        // A fresh load counts as unchanged, so Apply is off.
        QVERIFY(!w->cmdApply()->isEnabled());
        // Changing only the footer stores only Beta's own settings.
        w->chkIncludeFooter()->click();
        w->cmdApply()->click();
        QVERIFY(amt(2, 8).isNull());
        QVERIFY(amt(2, 9).isNull());
        QVERIFY(!storedAttributes(2).contains(QStringLiteral("top.gif")));
        QVERIFY(amt(2, 21).isNull());
        QCOMPARE(amt(2, 22).toInt(), 1);
        QCOMPARE(amt(2, 10).toInt(), 7);
        // Alpha still holds exactly its four seeded rows after Beta's save.
        QCOMPARE(attributeRows(1), 4);
        // Back on Alpha, its own settings show again.
        choose(w->cmbReports(), 0);
        // Footer is unticked because Alpha has no attribute 22 row.
        QCOMPARE(w->txtHeaderImage()->text(), QStringLiteral("top.gif"));
        QVERIFY(w->chkActiveDriversOnly()->isChecked());
        QVERIFY(!w->chkIncludeFooter()->isChecked());
    }

    void refusedSaveKeepsTheEditsAndTheirReport() {
        // Alpha's columns all removed, Yes to saving them when Beta is chosen: the empty list is
        // refused, and Alpha stays chosen with the edits.
        auto w = open(0);
        while (w->lvCurrent()->count() > 0) {
            w->lvCurrent()->item(0)->setSelected(true);
            w->lblRemove()->click();
        }
        // The Yes answers the save question. The empty column list then makes the save fail, so
        // the second box is the refusal.
        ui().answers << AnswerYes;
        choose(w->cmbReports(), 1);
        QCOMPARE(ui().boxes.size(), 2); // the question, then the refusal
        // Both the combo box and the report the dialog shows go back to Alpha.
        QCOMPARE(w->cmbReports()->currentIndex(), 0);
        QCOMPARE(w->shownReportIndex(), 0);
        QCOMPARE(w->lvCurrent()->count(), 0);
        QCOMPARE(w->lvAvailable()->count(), 5);
        QVERIFY(w->cmdApply()->isEnabled());
        QCOMPARE(storedColumns(1), QStringLiteral("4:1 2:2"));

        // The same when leaving the tab.
        ui().answers << AnswerYes;
        w->SSTab1()->setCurrentIndex(frmReportDetails::FormattingTab);
        // The refused save keeps the Columns tab current instead of switching.
        QCOMPARE(w->SSTab1()->currentIndex(), int(frmReportDetails::ColumnsTab));
        QCOMPARE(w->lvCurrent()->count(), 0);
        QVERIFY(w->cmdApply()->isEnabled());

        // Corrected, the change of report goes ahead and saves for Alpha.
        select(w->lvAvailable(), "Driver");
        // With one column, Driver, the same Yes save succeeds and Beta is shown. Alpha now holds
        // only "3:1".
        w->lblAdd()->click();
        ui().answers << AnswerYes;
        choose(w->cmbReports(), 1);
        QCOMPARE(w->shownReportIndex(), 1);
        QCOMPARE(storedColumns(1), QStringLiteral("3:1"));
        QVERIFY(!w->cmdApply()->isEnabled());
    }

    // A trigger refuses any insert of attribute 4. This makes a formatting save fail part-way,
    // after attribute 1 has been written.
    void failedAttributeStoreKeepsPreviousAttributes() {
        TestDataFile::exec("INSERT INTO report_attributes (report_nmbr, attribute_nmbr, amt) VALUES "
                           "(1, 1, 10), (1, 9, 2)");
        TestDataFile::exec("CREATE TRIGGER no_odd_back BEFORE INSERT ON report_attributes WHEN NEW.attribute_nmbr = 4 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        auto w = open(0, frmReportDetails::FormattingTab);
        chooseColor(w->cmbTextColor(0), "Blue");
        // The failure raises one box, keeps the dialog open and leaves Apply on.
        w->cmdOK()->click();
        QCOMPARE(ui().boxes.size(), 1);
        QVERIFY(w->isVisible());
        QVERIFY(w->cmdApply()->isEnabled());
        // Exactly the two seeded rows remain with their old values, so the rows written before the
        // refused one are not left behind.
        QCOMPARE(attributeRows(1), 2);
        QCOMPARE(amt(1, 1).toInt(), 10);
        QCOMPARE(amt(1, 9).toInt(), 2);
    }

    // A disk that is full, or fails to write, as the settings are saved by OK, Apply or a change of report: one box
    // says so in words, whichever statement met it, and what was stored stays; with room again they are saved.
    void aFullOrFailingDiskIsSaidInWordsAndKeepsWhatWasStored() {
        // Seeds one attribute so there is stored formatting whose survival can be checked.
        TestDataFile::exec("INSERT INTO report_attributes (report_nmbr, attribute_nmbr, amt) VALUES (1, 1, 10)");
        const QString attributes = storedAttributes(1);
        // Between fillAfter and heal the data file's writes meet the chosen failure; each round
        // heals before reading the store.
        FailingDisk disk;
        // The expected text names the data file by its native path, so the comparison matches what
        // the message shows on this platform.
        const QString file = QDir::toNativeSeparators(dataFilePath());
        // The same three saves (OK on formatting, Apply on columns, a change of report) are tried
        // under each kind of failure.
        for (const auto failure : {FailingDisk::Full, FailingDisk::WriteError}) {
            const QString why =
                failure == FailingDisk::Full
                    ? QStringLiteral("the disk that holds the data file '%1' is full").arg(file)
                    : QStringLiteral("the data file '%1' could not be written (disk I/O error)").arg(file);
            auto w = open(0, frmReportDetails::FormattingTab);
            chooseColor(w->cmbTextColor(0), "Blue");
            // Earlier boxes and answers are cleared so boxes[0] is the failure message.
            ui().clear();
            disk.fillAfter(0, failure);
            w->cmdOK()->click();
            QCOMPARE(ui().boxes.size(), 1);
            QCOMPARE(ui().boxes[0].text, "Error trying to save the formatting of the Alpha report.\n\nError: " + why +
                                             "; nothing was saved.");
            // The box title is checked as well as its text.
            QCOMPARE(ui().boxes[0].title, QStringLiteral("Quorvanti Error"));
            QVERIFY(w->isVisible());
            QVERIFY(w->cmdApply()->isEnabled());
            disk.heal();
            // The failed OK left the stored formatting as it was.
            QCOMPARE(storedAttributes(1), attributes);

            // The Blue edit is still pending after its failed save, so leaving the tab asks a
            // question, and No drops it.
            ui().answers << AnswerNo; // leaving the tab without saving the formatting
            w->SSTab1()->setCurrentIndex(frmReportDetails::ColumnsTab);
            select(w->lvAvailable(), "Driver");
            w->lblAdd()->click();
            ui().clear();
            disk.fillAfter(0, failure);
            // The column edit now fails the same way under Apply.
            w->cmdApply()->click();
            QCOMPARE(ui().boxes.size(), 1);
            QCOMPARE(ui().boxes[0].text,
                     "Error trying to save the columns of the Alpha report.\n\nError: " + why + "; nothing was saved.");
            // The change of report whose save question is answered Yes keeps the report and its edits.
            ui().clear();
            ui().answers << AnswerYes;
            // The change of report asks its question first, so the failure message is boxes[1].
            choose(w->cmbReports(), 1);
            QCOMPARE(ui().boxes.size(), 2); // the question, then the failure
            QCOMPARE(ui().boxes[1].text,
                     "Error trying to save the columns of the Alpha report.\n\nError: " + why + "; nothing was saved.");
            QCOMPARE(w->shownReportIndex(), 0);
            QCOMPARE(texts(w->lvCurrent()), (QStringList{"Points", "Car", "Driver"}));
            disk.heal();
            // Neither failed column save reached the store.
            QCOMPARE(storedColumns(1), QStringLiteral("4:1 2:2"));
        }
        // With the disk healed, a fresh dialog saves Driver after the seeded columns.
        auto w = open(0);
        select(w->lvAvailable(), "Driver");
        w->lblAdd()->click();
        w->cmdOK()->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(storedColumns(1), QStringLiteral("4:1 2:2 3:3"));
    }

    // An edit is made, then Cancel is answered Cancel: the dialog stays open and nothing is
    // stored.
    void cancelQuestionAnswers() {
        auto w = open(0, frmReportDetails::FormattingTab);
        w->txtTextSize(0)->setValue(4);
        ui().answers << AnswerCancel;
        w->cmdCancel()->click();
        QCOMPARE(ui().boxes.size(), 1);
        // The question has no icon and carries the report's name as its title.
        QCOMPARE(ui().boxes.last().text, QStringLiteral("Do you want to save changes"));
        QCOMPARE(ui().boxes.last().title, QStringLiteral("Alpha"));
        QCOMPARE(ui().boxes.last().icon, MsgIcon::None);
        QVERIFY(w->isVisible());
        QCOMPARE(attributeRows(1), 0);

        // Yes saves and stays open; the next Cancel has nothing to ask.
        ui().answers << AnswerYes;
        // Escape is handled as Cancel. Yes saves text size 4 as 12=4 and keeps the dialog open.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(amt(1, 12).toInt(), 4);
        // Nothing is pending after the save, so this Cancel closes without a second question.
        w->cmdCancel()->click();
        QCOMPARE(ui().boxes.size(), 2);
        QVERIFY(!w->isVisible());

        auto other = open(0);
        select(other->lvAvailable(), "Place");
        other->lblAdd()->click();
        ui().answers << AnswerNo;
        // Closing through the window handle asks the same question. No closes the dialog and drops
        // the added column.
        other->windowHandle()->close();
        QCOMPARE(ui().boxes.size(), 3);
        QVERIFY(!other->isVisible());
        QCOMPARE(storedColumns(1), QStringLiteral("4:1 2:2"));
    }

    // Escape, then No in a real box: the main window below has the keys again without a click.
    void escapeThenNoGivesTheKeysBackToTheWindowBelow() {
        // A real main window with an Alt-reachable File menu sits under the modal dialog.
        QMainWindow below;
        QMenu* file = below.menuBar()->addMenu(QStringLiteral("&File"));
        file->addAction(QStringLiteral("E&xit"));
        below.show();
        below.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&below, kWindowWait));
        QString asked;
        bool ran = false;
        // whileModal hands the lambda the dialog that exec() below opens. The flag ran proves the
        // lambda actually ran.
        whileModal<frmReportDetails>([this, &asked, &ran](frmReportDetails* w) {
            ran = true;
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), w, kWindowWait);
            choose(w->cmbReports(), 0);
            select(w->lvAvailable(), "Place");
            w->lblAdd()->click();
            QVERIFY(w->cmdApply()->isEnabled());
            // RealMessageBoxes lets the question appear as a real box. answerNextBox answers it No
            // and records its text in asked, which is checked after the dialog closes.
            RealMessageBoxes boxes(&ui());
            answerNextBox(QMessageBox::No, &asked);
            QTest::keyClick(keyTarget(), Qt::Key_Escape);
            QTRY_VERIFY(!w->isVisible());
        });
        {
            // The dialog is modal over below and destroyed at the end of this block, before the
            // focus checks run.
            frmReportDetails w(&below);
            w.exec();
        }
        QVERIFY(ran);
        QCOMPARE(asked, QStringLiteral("Do you want to save changes"));
        QCOMPARE(storedColumns(1), QStringLiteral("4:1 2:2"));
        // Alt+F opening the File menu shows below got keyboard focus back without a click.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &below, kWindowWait);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &below, Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), file);
        // The menu is closed so its popup does not outlast the test.
        file->close();
    }

    // With edits pending, "Do you want to save changes" is asked over the tab they were made on, before
    // the other tab shows: Cancel stays there with the edits, Yes stores them and shows the other tab
    // filled from the store, No drops them. Real boxes, answered while their event loop runs.
    void leavingATabAsksOverTheTabTheEditsAreOn() {
        // Attribute 1 holds Blue, so the formatting tab has a stored value to show once the Yes
        // save loads it.
        TestDataFile::exec("INSERT INTO report_attributes (report_nmbr, attribute_nmbr, amt) VALUES (1, 1, 20)");
        auto w = open(0);
        select(w->lvAvailable(), "Place");
        w->lblAdd()->click();
        QTabBar* bar = w->SSTab1()->findChild<QTabBar*>();
        QStringList shown; // the tab, the current columns and the heading colour while asked
        // The three boxes are answered Cancel, Yes, No in that order, and whileOpen records the
        // state shown while each one is up.
        AnsweredBoxes boxes({QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No});
        boxes.whileOpen = [&w, &shown](QMessageBox*) {
            shown << QStringLiteral("%1 %2 %3")
                         .arg(w->SSTab1()->currentIndex())
                         .arg(texts(w->lvCurrent()).join(','), w->cmbTextColor(0)->currentText());
        };
        // Ctrl+PageDown meets the first box, answered Cancel. The Columns tab stays with Place
        // still added.
        QTest::keyClick(keyTarget(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w->SSTab1()->currentIndex(), int(frmReportDetails::ColumnsTab));
        QVERIFY(w->cmdApply()->isEnabled());
        // The click meets Yes: the columns are stored, and the formatting tab shows Blue read from
        // the store.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(frmReportDetails::FormattingTab).center());
        QCOMPARE(storedColumns(1), QStringLiteral("4:1 2:2 1:3"));
        QCOMPARE(w->cmbTextColor(0)->currentText(), QStringLiteral("Blue"));
        chooseColor(w->cmbTextColor(0), "Green");
        // The click meets No while the formatting tab still shows Green. Green is dropped and the
        // Columns tab shows.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(frmReportDetails::ColumnsTab).center());
        // The heading colour is empty in the first two entries because the formatting tab had not
        // been filled yet.
        QCOMPARE(shown, QStringList({"0 Points,Car,Place ", "0 Points,Car,Place ", "1 Points,Car,Place Green"}));
        QCOMPARE(boxes.titles, QStringList(3, QStringLiteral("Alpha")));
        QCOMPARE(w->SSTab1()->currentIndex(), int(frmReportDetails::ColumnsTab));
        // The stored Blue (20) is unchanged and Apply is off.
        QCOMPARE(amt(1, 1).toInt(), 20);
        QVERIFY(!w->cmdApply()->isEnabled());
    }

    // Green on text colour 1 is pending when Beta is chosen with Yes.
    void pendingChangesFollowTheReportTheyWereMadeOn() {
        auto w = open(0, frmReportDetails::FormattingTab);
        chooseColor(w->cmbTextColor(1), "Green");
        ui().answers << AnswerYes;
        choose(w->cmbReports(), 1);
        // The question carries the newly chosen report's name, yet the edit is stored under Alpha
        // as 7=30 and Beta gets no rows.
        QCOMPARE(ui().boxes.last().title, QStringLiteral("Beta"));
        QCOMPARE(amt(1, 7).toInt(), 30);
        QCOMPARE(attributeRows(2), 0);
        QCOMPARE(w->shownReportIndex(), 1);
        QVERIFY(!w->cmdApply()->isEnabled());

        // Choosing the report shown again, answered No, throws the edits away.
        w->SSTab1()->setCurrentIndex(frmReportDetails::ColumnsTab);
        select(w->lvAvailable(), "Place");
        w->lblAdd()->click();
        ui().answers << AnswerNo;
        // Choosing the report already shown still asks. No reloads Beta from the store, so Place
        // goes back to the available list.
        choose(w->cmbReports(), 1);
        QCOMPARE(texts(w->lvCurrent()), QStringList());
        QCOMPARE(texts(w->lvAvailable()), (QStringList{"Place", "Car"}));
        QCOMPARE(storedColumns(2), QString());

        // Column edits pending when the tab is left are stored for their report on Yes.
        select(w->lvAvailable(), "Car");
        w->lblAdd()->click();
        ui().answers << AnswerYes;
        // Yes when leaving the tab stores Car for Beta as "2:1".
        w->SSTab1()->setCurrentIndex(frmReportDetails::FormattingTab);
        QCOMPARE(storedColumns(2), QStringLiteral("2:1"));
        const int asked = ui().boxes.size();
        // Nothing is pending after that save, so returning asks nothing and shows Car reloaded.
        w->SSTab1()->setCurrentIndex(frmReportDetails::ColumnsTab);
        QCOMPARE(ui().boxes.size(), asked);
        QCOMPARE(texts(w->lvCurrent()), QStringList{"Car"});

        // Back on the first report: column edits pending when another report is chosen go to the first.
        choose(w->cmbReports(), 0);
        // Choosing Alpha asks nothing, since Beta has nothing pending.
        select(w->lvAvailable(), "Owner");
        w->lblAdd()->click();
        ui().answers << AnswerYes;
        // The Owner edit is stored for Alpha as order 3, and Beta keeps "2:1".
        choose(w->cmbReports(), 1);
        QCOMPARE(storedColumns(1), QStringLiteral("4:1 2:2 5:3"));
        QCOMPARE(storedColumns(2), QStringLiteral("2:1"));
    }

    // With no report chosen, an edit still turns Apply on, but saving is refused.
    void noReportChosenRefusesSave() {
        auto w = open(-1, frmReportDetails::FormattingTab);
        QCOMPARE(w->shownReportIndex(), -1);
        w->chkIncludeFooter()->click();
        w->cmdApply()->click();
        // The refusal has no icon and stores no attribute rows for any report.
        QCOMPARE(ui().lastBoxText(), QStringLiteral("No report selected"));
        QCOMPARE(ui().boxes.last().icon, MsgIcon::None);
        QVERIFY(w->cmdApply()->isEnabled());
        QCOMPARE(TestDataFile::scalar("SELECT COUNT(*) FROM report_attributes").toInt(), 0);
    }

    // With the catalogue a new data file ships.
    void screenshot() {
        // The old data file is released before a fresh one replaces it. The fresh one carries the
        // shipped catalogue of 14 reports instead of the three seeded ones.
        m_data.reset();
        m_data = std::make_unique<TestDataFile>();
        auto w = open(0);
        QCOMPARE(w->cmbReports()->count(), 14);
        QVERIFY(w->lvCurrent()->count() > 0);
        w->resize(w->sizeHint());
        // Screenshots are written only when QV_SCREENSHOT_DIR names a directory.
        if (const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR"); !dir.isEmpty())
            QVERIFY(w->grab().save(QDir(dir).filePath(QStringLiteral("report-details.png"))));
        w->SSTab1()->setCurrentIndex(frmReportDetails::FormattingTab);
        QVERIFY(w->cmbTextColor(0)->count() > 0);
        if (const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR"); !dir.isEmpty())
            QVERIFY(w->grab().save(QDir(dir).filePath(QStringLiteral("report-details-formatting.png"))));
    }
};

// QTEST_MAIN builds a main that runs every private slot as a test. The .moc include supplies the
// Q_OBJECT code for a class declared in this file.
QTEST_MAIN(tst_ReportDetails)
#include "tst_report_details.moc"
