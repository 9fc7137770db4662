/*
 * Drives the editing panel of the cars/drivers list window through its boxes, lists and buttons,
 * and checks what it refuses, where the focus goes, which row the list highlights and what reaches
 * the data file. Each test function gets a fresh data file seeded with car "24A" (500), driver "7"
 * (501) and the bonus entry "Top Bonus" (502), and the window that displayCars(-1) opens with no
 * car named. clickRow loads a row into the panel with a real click, and fillNew fills a new entry
 * without moving the focus. Boxes go to the data file's recorder unless a test brings up real
 * ones, and some tests route Enter in the list to the real car editor through commands().editCar.
 */
#include "ListTestHelpers.h"
#include "ModalHelpers.h"
#include "ScopedLocale.h"
#include "data/cCar.h"
#include "editors/teams/frmCar.h"
#include "exchange/Import.h"
#include "shell/Commands.h"
#include "shell/EntityCommands.h"
#include "shell/frmDisplayCars.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <memory>

// The editing panel of the cars/drivers window, driven through its fields and buttons.
class CarsPanelTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after every test function and every data row.
    void init();
    void cleanup();

    void typingInANewEntryEnablesOnlyAdd();
    void duplicateCarNumberIsRefusedAsStored();
    void duplicateDriverIsRefusedBeforeTheNameQuestion();
    void refusalsComeInOrderWithFocus_data();
    void refusalsComeInOrderWithFocus();
    void newDriverIsStoredOnlyAfterTheNameQuestion();
    void storedEntriesLockTheirKeyFields();
    void bonusEntryCannotBeUpdated();
    void groupChangeIsStored();
    void salaryIsReadInTheUsersOwnFormOnly_data();
    void salaryIsReadInTheUsersOwnFormOnly();
    void savePromptCancelKeepsTheEdits();
    void savePromptNoDropsTheEdits();
    void savePromptYesWithRefusedSaveKeepsTheEdits();
    void deleteRefusesACarWithResults();
    void deleteRemovesAFreeCarAndClearsThePanel();
    void deleteAsksAboutThePanelAsItWasWhateverIsStoredMeanwhile_data();
    void deleteAsksAboutThePanelAsItWasWhateverIsStoredMeanwhile();
    void keysTypedIntoThePanelActOnThePanelOnly();
    void clickIntoABoxSelectsItsText();
    void panelLetsGoOfACarDeletedThroughTheList();
    void aRebuiltListHighlightsThePanelsCar();
    void panelShowsWhatTheCarEditorStored();
    void importReachesTheOpenListAndPanel();
    void addedEntryIsLockedAndUpdateKeepsTheEditorsRules();
    void raceTypesOfOneNameAreToldApartByNumber();

private:
    // The window is fetched anew on each call rather than kept.
    frmDisplayCars* window() { return carsWindow(); }
    // These look the panel's widgets up by object name; a name that is not there gives null.
    QLineEdit* box(const char* name) { return window()->findChild<QLineEdit*>(QLatin1String(name)); }
    QComboBox* list(const char* name) { return window()->findChild<QComboBox*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return window()->findChild<QPushButton*>(QLatin1String(name)); }
    // Sets the index only; no activated signal is emitted. A number no item carries gives index
    // -1, which leaves the list with nothing chosen.
    void choose(const char* name, int number) { list(name)->setCurrentIndex(list(name)->findData(number)); }
    // Clicks the row whose first column shows the text.
    void clickRow(const QString& carTxt);
    void fillNew(const QString& number, const QString& driver, int carType, int raceType,
                 const QString& salary = QStringLiteral("100"));
    // The recorder that takes the program's boxes: tests read what it kept and set the answers it
    // gives.
    RecordingUi& ui() { return m_data->ui(); }
    // Shows the window active, as the user sees it, so keys go where the focus is.
    void activate();
    // The program's car editor, opened by Enter in the list.
    static void useCarEditor() {
        // The hook is shared by the whole program; cleanup resets it to null so no later test
        // inherits the editor.
        commands().editCar = [](cCar& car) {
            // The editor lives only for this call; the tests treat it as a modal window and queue
            // their checks with whileModal before the key that opens it.
            frmCar editor;
            editor.showWith(car);
        };
    }
    // A key typed by the user: it goes to whatever has the focus.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // keyTarget waits for an active window with a focused widget, so the key reaches the
        // widget that really has the focus.
        QTest::keyClick(keyTarget(), Qt::Key(key), modifiers);
    }

    std::unique_ptr<TestDataFile> m_data;
};

void CarsPanelTest::init() {
    m_data = std::make_unique<TestDataFile>();
    QVERIFY(m_data->ok());
    // All three rows are in race type 1, the one the list shows as "Wexford Cup".
    addCar({.nmbr = 500,
            .txt = "24A",
            .owner = "Owner",
            .driver = "Red Driver",
            .make = "Make",
            .sponsor = "Acme",
            .salary = 1500});
    addCar({.nmbr = 501,
            .carType = 2,
            .txt = "7",
            .owner = "Owner",
            .driver = "Blue Driver",
            .make = "Make",
            .sponsor = "Acme",
            .salary = 900});
    addCar({.nmbr = 502,
            .carType = 3,
            .txt = "Top Bonus",
            .owner = "Owner",
            .driver = "Bonus",
            .make = "Make",
            .sponsor = "Acme"});
    // -1 names no car, so the panel starts on a new, empty entry with no row highlighted.
    displayCars(-1);
    QVERIFY(window());
    // Exposed is enough for clicks and direct presses; tests that need typed keys to follow the
    // focus call activate() themselves.
    QVERIFY(QTest::qWaitForWindowExposed(window(), kWindowWait));
    // Starts each test's box count at zero.
    ui().clear();
}

void CarsPanelTest::cleanup() {
    // Puts the editor hook back before the window goes, so no test after one that used the editor
    // opens it.
    commands().editCar = nullptr;
    delete window();
    m_data.reset();
}

void CarsPanelTest::clickRow(const QString& carTxt) {
    QTreeView* view = window()->detailsView();
    // A row is found by the text the user reads in its first column; the first match wins.
    for (int row = 0; row < window()->rowCount(); ++row) {
        if (window()->displayedText(row, 0) == carTxt) {
            const QModelIndex index = view->model()->index(row, 0);
            // Scrolling first puts the row's rectangle inside the viewport, where the click lands.
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row ") + carTxt));
}

void CarsPanelTest::fillNew(const QString& number, const QString& driver, int carType, int raceType,
                            const QString& salary) {
    // setText fills the boxes without moving the focus, so no check on leaving a box runs before
    // Add. The default salary 100 is a valid amount, so its refusal only shows when a test passes
    // another.
    box("txtCarNumber")->setText(number);
    box("txtDriver")->setText(driver);
    box("txtSalary")->setText(salary);
    // 0 leaves a list as it was, which for a new entry is unchosen.
    if (carType > 0)
        choose("cmbCarType", carType);
    if (raceType > 0)
        choose("cmbRaceType", raceType);
}

void CarsPanelTest::typingInANewEntryEnablesOnlyAdd() {
    // One digit typed into the empty panel starts a new entry: Add and Cancel come on, while
    // Update and Delete stay off.
    QTest::keyClicks(box("txtCarNumber"), "5");
    QVERIFY(button("cmdAdd")->isEnabled());
    QVERIFY(!button("cmdUpdate")->isEnabled());
    QVERIFY(!button("cmdDelete")->isEnabled());
    QVERIFY(button("cmdCancel")->isEnabled());
}

void CarsPanelTest::duplicateCarNumberIsRefusedAsStored() {
    // Stored as "24A": blanks around the typed text and letter case do not make it another car.
    fillNew(QStringLiteral(" 24a "), QStringLiteral("Green"), cCar::CarType, 1);
    // click() presses the button directly, without needing the window active.
    button("cmdAdd")->click();

    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Duplicate Car"));
    QCOMPARE(ui().boxes[0].title, QStringLiteral("Quorvanti"));
    QCOMPARE(ui().boxes[0].icon, MsgIcon::Critical);
    // The window's focusWidget names the widget that has, or will get, the focus when the window
    // is active, so this holds though the window was never activated.
    QCOMPARE(window()->focusWidget(), box("txtCarNumber"));
    // The whole typed text, blanks included, is selected so the user can type over it.
    QCOMPARE(box("txtCarNumber")->selectedText(), QStringLiteral(" 24a "));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars"), 3);
    QVERIFY(button("cmdAdd")->isEnabled());

    // The same text in another race type is another car.
    ui().clear();
    // The typed " 24a " stays in the box; only the race type changes.
    choose("cmbRaceType", 2);
    button("cmdAdd")->click();
    QCOMPARE(ui().boxes.size(), 0);
    // Stored trimmed but in the case it was typed: " 24a " becomes "24a".
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE race_type_nmbr = 2 AND car_txt = '24a'"), 1);
}

void CarsPanelTest::duplicateDriverIsRefusedBeforeTheNameQuestion() {
    // "blue driver " differs from driver 501's "Blue Driver" only in case and a trailing blank,
    // and still counts as the same driver.
    fillNew(QStringLiteral("8"), QStringLiteral("blue driver "), cCar::DriverType, 1);
    button("cmdAdd")->click();
    // One box only: the duplicate refusal comes before the name question, which would have made a
    // second.
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Duplicate Driver"));
    QCOMPARE(window()->focusWidget(), box("txtDriver"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars"), 3);
}

void CarsPanelTest::refusalsComeInOrderWithFocus_data() {
    // In the rows, carType 0 and raceType 0 leave the lists unchosen, and "abc" is never a salary,
    // so its refusal only shows where every earlier rule passes.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<int>("carType");
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // Nothing chosen and nothing typed: the race type is checked first.
    QTest::newRow("no race type") << ""
                                  << "" << 0 << 0 << "abc"
                                  << "Race Type is a required field"
                                  << "cmbRaceType";
    QTest::newRow("no number") << "  "
                               << "" << 1 << 1 << "abc"
                               << "Car Number is a required field"
                               << "txtCarNumber";
    QTest::newRow("car needs a driver") << "31"
                                        << "" << 1 << 1 << "abc"
                                        << "Driver is a required field"
                                        << "txtDriver";
    // With a race type but no kind, the kind is refused although number and driver are empty too,
    // so the panel checks the kind before them; the car editor asks for those two first.
    QTest::newRow("no car type") << ""
                                 << "" << 0 << 1 << "abc"
                                 << "You must define this as a Car or Driver"
                                 << "cmbCarType";
    QTest::newRow("letters for salary") << "31"
                                        << "Gray" << 1 << 1 << "abc"
                                        << "Invalid Salary amount\r\nType the amount in the form 1,234.56"
                                        << "txtSalary";
    // An empty salary box is refused as well, not read as zero.
    QTest::newRow("empty salary") << "31"
                                  << "Gray" << 1 << 1 << ""
                                  << "Invalid Salary amount\r\nType the amount in the form 1,234.56"
                                  << "txtSalary";
}

void CarsPanelTest::refusalsComeInOrderWithFocus() {
    QFETCH(QString, number);
    QFETCH(QString, driver);
    QFETCH(int, carType);
    QFETCH(int, raceType);
    QFETCH(QString, salary);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    fillNew(number, driver, carType, raceType, salary);
    button("cmdAdd")->click();
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, message);
    QCOMPARE(ui().boxes[0].icon, MsgIcon::Critical);
    // The refused field holds the window's focus.
    QCOMPARE(window()->focusWidget()->objectName(), focus);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars"), 3);
    QVERIFY(button("cmdAdd")->isEnabled());
}

void CarsPanelTest::newDriverIsStoredOnlyAfterTheNameQuestion() {
    // The amount may carry a currency sign and grouping, as the box itself shows money.
    fillNew(QStringLiteral("9"), QStringLiteral("Gray"), cCar::DriverType, 1, QStringLiteral("$1,250.50"));
    // No keeps the entry unsaved, with the focus on the name for correction.
    ui().answers = {AnswerNo};
    button("cmdAdd")->click();
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Driver name can not be changed once the Driver is saved.\r\n"
                                                "Are you sure the name is spelled correctly?"));
    QCOMPARE(ui().boxes[0].icon, MsgIcon::None);
    QCOMPARE(window()->focusWidget(), box("txtDriver"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars"), 3);

    ui().clear();
    ui().answers = {AnswerYes};
    button("cmdAdd")->click();
    // "$1,250.50" was stored as 1250.5.
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE driver_name = 'Gray' AND salary = 1250.5"), 1);
    // Once stored the entry is no longer new: Add goes off, Delete comes on, and the list
    // highlights the new row, which is also the panel's car.
    QVERIFY(!button("cmdAdd")->isEnabled());
    QVERIFY(button("cmdDelete")->isEnabled());
    QVERIFY(window()->selectedCar());
    QCOMPARE(window()->selectedCar()->driverName(), QStringLiteral("Gray"));
    QCOMPARE(window()->panelCar().carNmbr(), window()->selectedCar()->carNmbr());
}

void CarsPanelTest::storedEntriesLockTheirKeyFields() {
    clickRow(QStringLiteral("24A"));
    QCOMPARE(box("txtCarNumber")->text(), QStringLiteral("24A"));
    // A stored salary is shown as money in the current form.
    QCOMPARE(box("txtSalary")->text(), QStringLiteral("$1,500.00"));
    QCOMPARE(list("cmbRaceType")->currentText(), QStringLiteral("Wexford Cup"));
    QVERIFY(!box("txtCarNumber")->isEnabled());
    // A car's driver name may still change; a driver's may not, as row 7 shows below.
    QVERIFY(box("txtDriver")->isEnabled());
    QVERIFY(!list("cmbCarType")->isEnabled());
    QVERIFY(!list("cmbRaceType")->isEnabled());
    QVERIFY(list("cmbGroup")->isEnabled());
    QVERIFY(!button("cmdAdd")->isEnabled());
    QVERIFY(!button("cmdUpdate")->isEnabled());
    QVERIFY(button("cmdDelete")->isEnabled());
    // A locked box is painted with the button color as its base, so it reads as not editable.
    QCOMPARE(box("txtCarNumber")->palette().color(QPalette::Base),
             box("txtCarNumber")->palette().color(QPalette::Button));

    clickRow(QStringLiteral("7"));
    QVERIFY(box("txtCarNumber")->isEnabled());
    QVERIFY(!box("txtDriver")->isEnabled());
    QVERIFY(!list("cmbCarType")->isEnabled());
    // Moving between rows with no edit pending asks nothing.
    QVERIFY(ui().boxes.isEmpty());
}

void CarsPanelTest::bonusEntryCannotBeUpdated() {
    clickRow(QStringLiteral("Top Bonus"));
    // No item of the kind list stands for a bonus entry, so nothing is chosen.
    QCOMPARE(list("cmbCarType")->currentIndex(), -1);
    box("txtSponsor")->setText(QStringLiteral("New sponsor"));
    // An edit to any field enables Update.
    QVERIFY(button("cmdUpdate")->isEnabled());
    button("cmdUpdate")->click();
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("You must define this as a Car or Driver"));
    // The refusal does not move the focus to the kind list.
    QVERIFY(window()->focusWidget() != list("cmbCarType"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE sponsor = 'New sponsor'"), 0);
}

void CarsPanelTest::groupChangeIsStored() {
    clickRow(QStringLiteral("24A"));
    choose("cmbGroup", 2);
    QVERIFY(button("cmdUpdate")->isEnabled());
    button("cmdUpdate")->click();
    // count returns the query's single value, here the group number rather than a count.
    QCOMPARE(TestDataFile::count("SELECT group_nmbr FROM cars WHERE car_nmbr = 500"), 2);
    // Update goes off once the edit is stored.
    QVERIFY(!button("cmdUpdate")->isEnabled());

    choose("cmbGroup", -1);
    // With the group cleared, Update stores the car without a group.
    button("cmdUpdate")->click();
    cCar stored;
    // load returns 1 when it finds the row.
    QCOMPARE(stored.load(500), 1);
    QVERIFY(!stored.hasGroup());
    QVERIFY(ui().boxes.isEmpty());
}

void CarsPanelTest::salaryIsReadInTheUsersOwnFormOnly_data() {
    // Each row gives the box's text for car 500's 1,500, an amount in another country's notation,
    // the example the refusal then quotes, the user's own form typed next with the value it stores
    // and the list's text for it, and the box's text for driver 501's 1.005.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("shown");     // the box's 1,500
    QTest::addColumn<QString>("otherForm"); // refused
    QTest::addColumn<QString>("example");   // the form the refusal gives
    QTest::addColumn<QString>("ownForm");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("imported"); // the box's 1.005
    const QLocale german(QLocale::German, QLocale::Germany);
    // Germany: dots group and a comma marks the decimals, so the American form is refused;
    // "12.500,5" with one decimal digit is read as 12500.5 and listed with two.
    QTest::newRow("de_DE") << german << QString::fromUtf8("1.500,00\u00a0\u20ac") << "12,500.50"
                           << "1.234,56"
                           << "12.500,5" << 12500.5 << QString::fromUtf8("12.500,50\u00a0\u20ac")
                           << QString::fromUtf8("1,005\u00a0\u20ac");
    // Poland: four digits are not grouped (1500,00); a million typed with plain spaces is
    // accepted, and the list writes its groups with no-break spaces.
    QTest::newRow("pl_PL") << QLocale(QLocale::Polish, QLocale::Poland) << QString::fromUtf8("1500,00\u00a0z\u0142")
                           << "12,500.50"
                           << "1234,56"
                           << "1 000 000,00" << 1000000.0 << QString::fromUtf8("1\u00a0000\u00a0000,00\u00a0z\u0142")
                           << QString::fromUtf8("1,005\u00a0z\u0142");
    // Spain: "1000.000,00" has a group of four digits and is refused; "9.999,99" is accepted,
    // though the list, like the box, writes four digits without a separator.
    QTest::newRow("es_ES") << QLocale(QLocale::Spanish, QLocale::Spain) << QString::fromUtf8("1500,00\u00a0\u20ac")
                           << "1000.000,00"
                           << "1234,56"
                           << "9.999,99" << 9999.99 << QString::fromUtf8("9999,99\u00a0\u20ac")
                           << QString::fromUtf8("1,005\u00a0\u20ac");
    // Portugal groups with spaces, so dots as group marks are refused, while the million typed
    // with plain spaces is taken.
    QTest::newRow("pt_PT") << QLocale(QLocale::Portuguese, QLocale::Portugal)
                           << QString::fromUtf8("1500,00\u00a0\u20ac") << "1.000.000,00"
                           << "1234,56"
                           << "1 000 000,00" << 1000000.0 << QString::fromUtf8("1\u00a0000\u00a0000,00\u00a0\u20ac")
                           << QString::fromUtf8("1,005\u00a0\u20ac");
    // A currency without decimals: a fraction typed is listed with it, not as another amount.
    QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << QString::fromUtf8("\uffe51,500.00")
                           << "12.500,5"
                           << "1,234.56"
                           << "12500.5" << 12500.5 << QString::fromUtf8("\uffe512,500.5")
                           << QString::fromUtf8("\uffe51.005");
}

// An amount in another country's notation is refused, not stored as another number; the user's own
// form, grouped as its people type it, is stored and listed; what the panel shows of a stored salary
// with more than cents is stored back unchanged.
void CarsPanelTest::salaryIsReadInTheUsersOwnFormOnly() {
    QFETCH(QLocale, locale);
    QFETCH(QString, shown);
    QFETCH(QString, otherForm);
    QFETCH(QString, example);
    QFETCH(QString, ownForm);
    QFETCH(double, stored);
    QFETCH(QString, listed);
    QFETCH(QString, imported);
    // The locale holds until scoped goes at the end of the function, so every parse and display
    // below uses it.
    ScopedLocale scoped(locale);
    // Gives driver 501 a salary with more than cents for the last part.
    TestDataFile::exec("UPDATE cars SET salary = 1.005 WHERE car_nmbr = 501");
    // Active, so the clicks below give real focus and typed keys follow it.
    activate();
    clickRow(QStringLiteral("24A"));
    // The click selects the shown amount, so the typed text replaces it.
    QTest::mouseClick(box("txtSalary"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSalary"), kWindowWait);
    QTRY_COMPARE(box("txtSalary")->selectedText(), shown);
    QTest::keyClicks(keyTarget(), otherForm);
    // Clicking Update with the mouse may take the focus away from the salary box, yet the refusal
    // hands it back, as checked below.
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, "Invalid Salary amount\r\nType the amount in the form " + example);
    QCOMPARE(QApplication::focusWidget(), box("txtSalary"));
    // The refused amount left the stored 1500 alone.
    QCOMPARE(TestDataFile::scalar("SELECT salary FROM cars WHERE car_nmbr = 500").toDouble(), 1500.0);

    ui().clear();
    // The refused text is still in the box; selecting it all lets the user's own form replace it.
    box("txtSalary")->selectAll();
    QTest::keyClicks(keyTarget(), ownForm);
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    QCOMPARE(TestDataFile::scalar("SELECT salary FROM cars WHERE car_nmbr = 500").toDouble(), stored);
    // Column 5 of the highlighted row is the salary as the list writes it.
    QCOMPARE(window()->displayedText(window()->selectedDisplayRow(), 5), listed);

    clickRow(QStringLiteral("7"));
    // Shown as stored, with its third decimal.
    QCOMPARE(box("txtSalary")->text(), imported);
    QTest::mouseClick(box("txtSponsor"), Qt::LeftButton);
    QTRY_COMPARE(box("txtSponsor")->selectedText(), QStringLiteral("Acme"));
    QTest::keyClicks(keyTarget(), QStringLiteral("Beta"));
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    QCOMPARE(TestDataFile::scalar("SELECT sponsor FROM cars WHERE car_nmbr = 501").toString(), QStringLiteral("Beta"));
    // Update writes the shown 1.005 back unchanged instead of rounding it.
    QCOMPARE(TestDataFile::scalar("SELECT salary FROM cars WHERE car_nmbr = 501").toDouble(), 1.005);
}

void CarsPanelTest::savePromptCancelKeepsTheEdits() {
    clickRow(QStringLiteral("24A"));
    box("txtSponsor")->setText(QStringLiteral("Edited"));
    ui().answers = {AnswerCancel};
    // Clicking another row with an edit pending asks; Cancel stays put.
    clickRow(QStringLiteral("7"));
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Do you want to save changes"));
    // The question's title is the number and the driver, three spaces apart.
    QCOMPARE(ui().boxes[0].title, QStringLiteral("24A   Red Driver"));
    QCOMPARE(box("txtSponsor")->text(), QStringLiteral("Edited"));
    QCOMPARE(window()->panelCar().carNmbr(), 500);
    // The list's highlight goes back to the edited car too.
    QCOMPARE(window()->selectedCar()->carNmbr(), 500);
    QVERIFY(button("cmdUpdate")->isEnabled());
    // Moved by a letter or an arrow, Cancel in a real box puts the highlight and current row back.
    QTreeView* view = window()->detailsView();
    // From here boxes are real message boxes with their own event loop, each answered Cancel.
    AnsweredBoxes boxes({QMessageBox::Cancel, QMessageBox::Cancel});
    for (Qt::Key key : {Qt::Key_T, Qt::Key_Down}) {
        // T moves to a row starting with that letter through the view's keyboard search, and Down
        // moves one row; each asks to save.
        QTest::keyClick(view, key);
        QCOMPARE(window()->selectedCar()->carNmbr(), 500);
        // The view's current row is put back onto the highlighted one, so the next key starts from
        // the edited car.
        QCOMPARE(view->currentIndex().row(), window()->selectedDisplayRow());
    }
    // One box per key.
    QCOMPARE(boxes.texts.size(), 2);
}

void CarsPanelTest::savePromptNoDropsTheEdits() {
    // Typing into the empty panel makes a new entry with edits pending.
    QTest::keyClicks(box("txtCarNumber"), "5");
    ui().answers = {AnswerNo};
    clickRow(QStringLiteral("7"));
    QCOMPARE(ui().boxes.size(), 1);
    // A new entry has an empty number and driver around the three-space separator, which leaves "
    // ".
    QCOMPARE(ui().boxes[0].title, QStringLiteral("   "));
    // No discards the new entry and loads row 7.
    QCOMPARE(window()->panelCar().carNmbr(), 501);
    QCOMPARE(box("txtCarNumber")->text(), QStringLiteral("7"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars"), 3);
}

void CarsPanelTest::savePromptYesWithRefusedSaveKeepsTheEdits() {
    clickRow(QStringLiteral("24A"));
    box("txtSponsor")->setText(QStringLiteral("Edited"));
    // A salary that will fail the save.
    box("txtSalary")->setText(QStringLiteral("abc"));
    ui().answers = {AnswerYes};
    clickRow(QStringLiteral("7"));

    // Two boxes: the question, then the salary refusal from the save that Yes started.
    QCOMPARE(ui().boxes.size(), 2);
    QCOMPARE(ui().boxes[1].text, QStringLiteral("Invalid Salary amount\r\nType the amount in the form 1,234.56"));
    // The panel stays on the edited car with its edits, instead of moving on and losing them.
    QCOMPARE(window()->panelCar().carNmbr(), 500);
    QCOMPARE(box("txtSponsor")->text(), QStringLiteral("Edited"));
    QCOMPARE(box("txtSalary")->text(), QStringLiteral("abc"));
    QVERIFY(button("cmdUpdate")->isEnabled());
    QCOMPARE(window()->selectedCar()->carNmbr(), 500);
    QCOMPARE(window()->focusWidget(), box("txtSalary"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE sponsor = 'Edited'"), 0);

    // Mended, the same prompt's Yes stores the edits and moves on.
    box("txtSalary")->setText(QStringLiteral("1600"));
    ui().clear();
    ui().answers = {AnswerYes};
    clickRow(QStringLiteral("7"));
    // Only the question this time; Yes stores and the panel moves on to row 7.
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE sponsor = 'Edited' AND salary = 1600"), 1);
    QCOMPARE(window()->panelCar().carNmbr(), 501);
    QVERIFY(!button("cmdUpdate")->isEnabled());
}

void CarsPanelTest::deleteRefusesACarWithResults() {
    addRace({.nmbr = 500, .name = "Opener", .track = "Track 500", .date = "2024-02-18", .status = 1});
    addResult({.car = 500, .race = 500, .place = 1, .qualified = 1});
    clickRow(QStringLiteral("24A"));
    button("cmdDelete")->click();
    QCOMPARE(ui().boxes.size(), 1);
    // The refusal names the car by its text, "24A".
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Results have been posted for at least one Race for this Car.\r\n"
                                                "You must clear results for all Races with this Car (24A) before "
                                                "Car can be deleted"));
    QCOMPARE(ui().boxes[0].title, QStringLiteral("Quorvanti"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE car_nmbr = 500"), 1);
    // The panel keeps the car it could not delete.
    QCOMPARE(window()->panelCar().carNmbr(), 500);

    // A holding, even one that has ended, is refused first.
    addTeam({.nmbr = 500, .name = "Rockets", .owner = "Owner"});
    addHolding({.team = 500, .car = 500, .from = "2024-01-01", .to = "2024-02-01"});
    ui().clear();
    // With both a holding and a result now, the holding's message comes, so the team check runs
    // before the results check.
    button("cmdDelete")->click();
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Car is a member of at least one Team.\r\n"
                                                "You must remove Car 24A from all Teams before car can be deleted"));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE car_nmbr = 500"), 1);
}

void CarsPanelTest::deleteRemovesAFreeCarAndClearsThePanel() {
    clickRow(QStringLiteral("7"));
    // A driver with no team and no results is deleted without any box.
    button("cmdDelete")->click();
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE car_nmbr = 501"), 0);
    QCOMPARE(window()->panelCar().carNmbr(), 0);
    QCOMPARE(box("txtDriver")->text(), QString());
    // The emptied panel still shows a zero salary as money.
    QCOMPARE(box("txtSalary")->text(), QStringLiteral("$0.00"));
    QVERIFY(!button("cmdDelete")->isEnabled());
    // Two rows left and no highlight.
    QCOMPARE(window()->rowCount(), 2);
    QCOMPARE(window()->selectedDisplayRow(), -1);
}

void CarsPanelTest::deleteAsksAboutThePanelAsItWasWhateverIsStoredMeanwhile_data() {
    QTest::addColumn<int>("answer");
    // The answer is kept as an int and turned back into a StandardButton below.
    QTest::newRow("Yes") << int(QMessageBox::Yes);
    QTest::newRow("No") << int(QMessageBox::No);
    QTest::newRow("Cancel") << int(QMessageBox::Cancel);
}

// Delete with an edit pending deletes, then asks whether to save the edit. While the question is
// open the panel and the list stay as they were when it was asked, though the delete and another
// change are stored meanwhile: the answer acts on what the question was about and no other box
// follows. Afterwards both show what is stored.
void CarsPanelTest::deleteAsksAboutThePanelAsItWasWhateverIsStoredMeanwhile() {
    QFETCH(int, answer);
    activate();
    clickRow(QStringLiteral("7"));
    // The click may select the old sponsor, so the typed text may replace it or follow it; the
    // check below accepts either and keeps what the box holds.
    QTest::mouseClick(box("txtSponsor"), Qt::LeftButton);
    QTest::keyClicks(keyTarget(), QStringLiteral("Fresh Paint"));
    const QString typed = box("txtSponsor")->text();
    QVERIFY(typed.endsWith(QStringLiteral("Fresh Paint")));
    QString sponsorWhileAsked;
    int rowsWhileAsked = -1;
    RealBoxes boxes(ui(), {QMessageBox::StandardButton(answer)}, [&] {
        // While the question is open, car 500 is renamed in the data file and the test waits 50 ms
        // so the change has time to reach the window, then reads the sponsor box and the row count
        // as the user sees them.
        TestDataFile::exec(QStringLiteral("UPDATE cars SET driver_name = 'Renamed' WHERE car_nmbr = 500"));
        QTest::qWait(50);
        sponsorWhileAsked = box("txtSponsor")->text();
        rowsWhileAsked = window()->rowCount();
    });
    QTest::mouseClick(button("cmdDelete"), Qt::LeftButton);

    QCOMPARE(boxes.texts, QStringList{QStringLiteral("Do you want to save changes")});
    // The panel still shows the typed edit while it is asked about.
    QCOMPARE(sponsorWhileAsked, typed);
    // Three rows while asked: the deleted driver is still listed.
    QCOMPARE(rowsWhileAsked, 3);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE car_nmbr = 501"), 0);
    // No answer stores the typed sponsor, since its car is gone; LIKE matches it whether or not it
    // followed "Acme".
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE sponsor LIKE '%Fresh Paint'"), 0);
    QCOMPARE(window()->panelCar().carNmbr(), 0);
    QCOMPARE(box("txtSponsor")->text(), QString());
    QVERIFY(!window()->hasEdits());
    // The list catches up only after the question, so these checks poll.
    QTRY_COMPARE(window()->rowCount(), 2);
    QTRY_COMPARE(window()->displayedText(0, 1), QStringLiteral("Renamed"));
}

void CarsPanelTest::activate() {
    // window()->window() is the top-level window holding the panel, the one that becomes active.
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()->window(), kWindowWait));
}

void CarsPanelTest::keysTypedIntoThePanelActOnThePanelOnly() {
    activate();
    clickRow(QStringLiteral("24A"));
    QTest::mouseClick(box("txtSponsor"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), box("txtSponsor"));
    // A window opened by mistake (the car editor) is closed again and counted.
    int modals = 0;
    // The timer stops when it goes out of scope at the end of the function.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&modals] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++modals;
            modal->reject();
        }
    });
    // Checks every 20 ms while the keys are pressed.
    closer.start(20);

    // These keys would act on the list (delete, open, insert, move); in the sponsor box they only
    // move the cursor. End puts it after "Acme" and Delete there removes nothing, so " Co" makes
    // "Acme Co".
    for (int key : {int(Qt::Key_End), int(Qt::Key_Delete), int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Insert),
                    int(Qt::Key_Up), int(Qt::Key_Down), int(Qt::Key_PageDown)})
        press(key);
    QTest::keyClicks(keyTarget(), QStringLiteral(" Co"));
    // A double-click selects a word but types nothing.
    QTest::mouseDClick(box("txtSponsor"), Qt::LeftButton);
    // Lets anything the keys queued run before the checks.
    settle();

    QCOMPARE(modals, 0);
    QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars"), 3);
    QCOMPARE(window()->panelCar().carNmbr(), 500);
    QCOMPARE(window()->selectedCar()->carNmbr(), 500);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSponsor"), kWindowWait);
    QCOMPARE(box("txtSponsor")->text(), QStringLiteral("Acme Co"));

    // Update stores the edit typed there.
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(TestDataFile::scalar("SELECT sponsor FROM cars WHERE car_nmbr = 500").toString(),
             QStringLiteral("Acme Co"));
}

void CarsPanelTest::clickIntoABoxSelectsItsText() {
    activate();
    clickRow(QStringLiteral("24A"));
    for (const char* name : {"txtDriver", "txtSalary", "txtSponsor"}) {
        // The click alone, with no keys, must select the box's whole text.
        QTest::mouseClick(box(name), Qt::LeftButton);
        // Runs the events that follow the click before the selection is read.
        settle();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box(name), kWindowWait);
        QCOMPARE(box(name)->selectedText(), box(name)->text());
    }
    // Typing then replaces the whole text.
    QTest::keyClicks(keyTarget(), QStringLiteral("Beta"));
    QCOMPARE(box("txtSponsor")->text(), QStringLiteral("Beta"));
}

void CarsPanelTest::panelLetsGoOfACarDeletedThroughTheList() {
    activate();
    clickRow(QStringLiteral("7"));
    QCOMPARE(window()->panelCar().carNmbr(), 501);
    // The list has the focus after the click; Delete there asks and deletes (answered Yes).
    QCOMPARE(QApplication::focusWidget(), window()->detailsView());
    // Delete goes to the list, which has the focus, so the row is deleted through the list and not
    // the panel.
    press(Qt::Key_Delete);
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE car_nmbr = 501"), 0);

    // The panel lets go of the deleted car: no car and no edits.
    QCOMPARE(window()->panelCar().carNmbr(), 0);
    QCOMPARE(box("txtCarNumber")->text(), QString());
    QVERIFY(!window()->hasEdits());
    QVERIFY(!button("cmdUpdate")->isEnabled());
    QVERIFY(!button("cmdDelete")->isEnabled());
    // What is typed next is a new entry, stored by Add.
    ui().clear();
    // What is typed next is a new entry.
    fillNew(QStringLiteral("9"), QStringLiteral("Green"), cCar::CarType, 1);
    QVERIFY(button("cmdAdd")->isEnabled());
    button("cmdAdd")->click();
    QVERIFY(ui().boxes.isEmpty());
    QCOMPARE(TestDataFile::count("SELECT count(*) FROM cars WHERE car_txt = '9'"), 1);
}

// The highlighted row is the car the panel holds, and none while it holds a new entry: shown again
// from the menu (display with no car named), the list highlights the panel's car, not its first
// row; Update then stores into the car both show, in the user's own form.
void CarsPanelTest::aRebuiltListHighlightsThePanelsCar() {
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    activate();
    // Opened with no car named, nothing is highlighted.
    QVERIFY(!window()->selectedCar());
    clickRow(QStringLiteral("24A"));
    QCOMPARE(window()->panelCar().carNmbr(), 500);
    // Showing the window again with -1 keeps the panel's car highlighted.
    displayCars(-1);
    QCOMPARE(window()->selectedCar()->carNmbr(), 500);

    // The focus is set directly and the text then selected, so the German form "2.000,75" replaces
    // the shown amount.
    box("txtSalary")->setFocus(Qt::OtherFocusReason);
    box("txtSalary")->selectAll();
    QTest::keyClicks(keyTarget(), QStringLiteral("2.000,75"));
    // Alt+U reaches Update from the keyboard, as the stored salary below shows.
    press(Qt::Key_U, Qt::AltModifier);
    // Polled, since Update goes off only once the store has run.
    QTRY_VERIFY(!button("cmdUpdate")->isEnabled());
    QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    // "2.000,75" in the German form is stored as 2000.75, on car 500 only.
    QCOMPARE(TestDataFile::scalar("SELECT salary FROM cars WHERE car_nmbr = 500").toDouble(), 2000.75);
    QCOMPARE(TestDataFile::scalar("SELECT salary FROM cars WHERE car_nmbr = 501").toDouble(), 900.0);
    QCOMPARE(window()->selectedCar()->carNmbr(), 500);
    displayCars(501); // as after a new car in the car editor
    QCOMPARE(window()->panelCar().carNmbr(), 501);

    // A panel emptied by Cancel holds no stored car: no row stays highlighted, nor is the first.
    button("cmdCancel")->click();
    QVERIFY(!window()->selectedCar());
    displayCars(-1);
    QVERIFY(!window()->selectedCar());
}

namespace {

// The box of the window with that name, emptied and typed into as a person does.
void retype(QWidget* window, const char* name, const QString& text) {
    auto* box = window->findChild<QLineEdit*>(QLatin1String(name));
    QVERIFY(box);
    // Typing through keyTarget sends the keys where the focus really is, and the comparison shows
    // they landed in this box.
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    QTest::keyClicks(keyTarget(), text);
    QCOMPARE(box->text(), text);
}

} // namespace

void CarsPanelTest::panelShowsWhatTheCarEditorStored() {
    useCarEditor();
    activate();
    clickRow(QStringLiteral("24A"));
    QCOMPARE(box("txtSponsor")->text(), QStringLiteral("Acme"));
    // Queued before the Return that opens the editor, so the checks run inside the modal editor.
    whileModal<frmCar>([](frmCar* editor) {
        retype(editor, "txtSponsor", QStringLiteral("Zenith"));
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    // Return in the list opens the editor on the highlighted car through the hook set above.
    press(Qt::Key_Return);
    settle();
    QCOMPARE(TestDataFile::scalar("SELECT sponsor FROM cars WHERE car_nmbr = 500").toString(),
             QStringLiteral("Zenith"));
    QCOMPARE(box("txtSponsor")->text(), QStringLiteral("Zenith"));
    // After the editor saves, the panel shows the stored value with nothing pending.
    QVERIFY(!window()->hasEdits());

    // An Update of another field keeps what the editor stored.
    activate();
    // The click selects the shown salary, so "1750" replaces it.
    QTest::mouseClick(box("txtSalary"), Qt::LeftButton);
    settle();
    QTest::keyClicks(keyTarget(), QStringLiteral("1750"));
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    // Update writes the salary without putting back the "Acme" the panel held before the editor
    // ran.
    QCOMPARE(TestDataFile::scalar("SELECT sponsor FROM cars WHERE car_nmbr = 500").toString(),
             QStringLiteral("Zenith"));
    // count returns the salary value itself here.
    QCOMPARE(TestDataFile::count("SELECT salary FROM cars WHERE car_nmbr = 500"), 1750);
}

void CarsPanelTest::importReachesTheOpenListAndPanel() {
    useCarEditor();
    activate();
    clickRow(QStringLiteral("7"));
    // An edit under way in the panel survives the import; the fields not edited show the import.
    QTest::mouseClick(box("txtOwner"), Qt::LeftButton);
    settle();
    QTest::keyClicks(keyTarget(), QStringLiteral("Typed Owner"));

    QTemporaryDir files;
    // The file gives cars 501 and 500 new sponsors, "Imported" and "Also Imported", as the checks
    // below read back.
    const QString path = files.filePath(QStringLiteral("cars.qvi"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("11;501;2;1;\"7\";\"Owner\";\"Make\";\"Imported\";\"Blue Driver\"\r\n"
               "11;500;1;1;\"24A\";\"Owner\";\"Make\";\"Also Imported\";\"Red Driver\"\r\n");
    file.close();
    // importFile reports success with true.
    QVERIFY(importFile(path));
    settle();

    // The field not edited takes the imported value while the typed owner stays, still pending.
    QCOMPARE(box("txtSponsor")->text(), QStringLiteral("Imported"));
    QCOMPARE(box("txtOwner")->text(), QStringLiteral("Typed Owner"));
    QVERIFY(window()->hasEdits());
    QCOMPARE(window()->selectedCar()->carNmbr(), 501);
    // Column 2 of the highlighted row shows the new sponsor too.
    QCOMPARE(window()->displayedText(window()->selectedDisplayRow(), 2), QStringLiteral("Imported"));

    // Update stores both the typed owner and the imported sponsor.
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    QCOMPARE(TestDataFile::scalar("SELECT sponsor FROM cars WHERE car_nmbr = 501").toString(),
             QStringLiteral("Imported"));
    QCOMPARE(TestDataFile::scalar("SELECT car_owner FROM cars WHERE car_nmbr = 501").toString(),
             QStringLiteral("Typed Owner"));

    // Another car opened from the list after the import shows the import, and OK keeps it.
    clickRow(QStringLiteral("24A"));
    QString shown;
    // Queued before the Return that opens the editor on car 500.
    whileModal<frmCar>([&shown](frmCar* editor) {
        shown = editor->findChild<QLineEdit*>(QStringLiteral("txtSponsor"))->text();
        retype(editor, "txtOwner", QStringLiteral("New Owner"));
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    press(Qt::Key_Return);
    settle();
    // The editor shows car 500's imported sponsor, and its OK does not write an older one back.
    QCOMPARE(shown, QStringLiteral("Also Imported"));
    QCOMPARE(TestDataFile::scalar("SELECT sponsor FROM cars WHERE car_nmbr = 500").toString(),
             QStringLiteral("Also Imported"));
    QCOMPARE(TestDataFile::scalar("SELECT car_owner FROM cars WHERE car_nmbr = 500").toString(),
             QStringLiteral("New Owner"));
}

void CarsPanelTest::addedEntryIsLockedAndUpdateKeepsTheEditorsRules() {
    // Car 31 with driver Gray in race type 1; the default salary 100 passes.
    fillNew(QStringLiteral("31"), QStringLiteral("Gray"), cCar::CarType, 1);
    button("cmdAdd")->click();
    QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    // The new car's number is read from the panel.
    const int carNmbr = window()->panelCar().carNmbr();
    QVERIFY(carNmbr >= 1);
    // Stored, the entry is shown as a chosen one: its number, Car/Driver and Race Type are locked.
    QVERIFY(!box("txtCarNumber")->isEnabled());
    QVERIFY(!list("cmbCarType")->isEnabled());
    QVERIFY(!list("cmbRaceType")->isEnabled());
    QVERIFY(!button("cmdAdd")->isEnabled());
    QVERIFY(button("cmdDelete")->isEnabled());

    // A team takes it; the panel still shows it as stored and cannot move it to another race type.
    addTeam({.nmbr = 500, .name = "Rockets", .owner = "Owner"});
    addHolding({.team = 500, .car = carNmbr, .from = "2024-01-01"});
    // The holding is written straight to the data file; settle lets the window react before the
    // checks.
    settle();
    QCOMPARE(list("cmbRaceType")->currentData().toInt(), 1);
    QVERIFY(!list("cmbRaceType")->isEnabled());

    // A driver name of blanks is refused on Update, as the car editor refuses it.
    activate();
    QTest::mouseClick(box("txtDriver"), Qt::LeftButton);
    settle();
    // The click selected "Gray", so three blanks replace it.
    QTest::keyClicks(keyTarget(), QStringLiteral("   "));
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes[0].text, QStringLiteral("Driver is a required field"));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtDriver"), kWindowWait);
    // The refused blanks left the stored name alone.
    QCOMPARE(TestDataFile::scalar(QStringLiteral("SELECT driver_name FROM cars WHERE car_nmbr = %1").arg(carNmbr))
                 .toString(),
             QStringLiteral("Gray"));
    // count returns the race type number: still 1.
    QCOMPARE(TestDataFile::count(QStringLiteral("SELECT race_type_nmbr FROM cars WHERE car_nmbr = %1").arg(carNmbr)),
             1);
}

void CarsPanelTest::raceTypesOfOneNameAreToldApartByNumber() {
    // A data file from before names were unique; the new race type shows in the open panel at once.
    addRaceType({.nmbr = 500, .name = "Wexford Cup"});
    // Car 503, text "88", in the second race type of that name.
    addCar({.nmbr = 503,
            .raceType = 500,
            .txt = "88",
            .owner = "Owner",
            .driver = "Twin",
            .make = "Make",
            .sponsor = "Acme",
            .salary = 100});
    // Gives the open window the chance to pick up the new race type without being reopened.
    settle();
    QVERIFY(list("cmbRaceType")->findData(500) >= 0);
    activate();
    clickRow(QStringLiteral("88"));
    // The panel picks the race type by its number, 500, not by the first one with that name.
    QCOMPARE(list("cmbRaceType")->currentData().toInt(), 500);
    QTest::mouseClick(box("txtSponsor"), Qt::LeftButton);
    settle();
    QTest::keyClicks(keyTarget(), QStringLiteral("Other"));
    QTest::mouseClick(button("cmdUpdate"), Qt::LeftButton);
    QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
    // Update keeps race type 500 and does not fall back to race type 1 of the same name.
    QCOMPARE(TestDataFile::count("SELECT race_type_nmbr FROM cars WHERE car_nmbr = 503"), 500);
    QCOMPARE(TestDataFile::scalar("SELECT sponsor FROM cars WHERE car_nmbr = 503").toString(), QStringLiteral("Other"));
}

// QTEST_MAIN supplies main with a QApplication, and the moc file included below holds the Q_OBJECT
// code for a class declared in a .cpp.
QTEST_MAIN(CarsPanelTest)
#include "tst_cars_panel.moc"
