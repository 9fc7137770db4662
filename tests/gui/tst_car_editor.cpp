/*
 * Drives the car/driver editor window as a user would, checking what it refuses, in which order,
 * where the focus goes afterwards and what reaches the data file. Each test function gets a fresh
 * data file seeded with a car (500), a driver (501) and a bonus entry (502), plus a new editor
 * window. open() loads a cCar into that window and empties the recorder, so each test counts only
 * the boxes its own clicks and keys raise. stored() reads a row back from the data file, so checks
 * see what was saved rather than what the window holds. Questions are answered by the value set in
 * ui().answers before the click that raises them.
 */
#include "ListTestHelpers.h"
#include "ModalHelpers.h"
#include "ScopedLocale.h"
#include "data/cCar.h"
#include "editors/teams/frmCar.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

// The car/driver editor driven through its boxes, options and buttons, as the user would.
class CarEditorTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after every test function, and for a data-driven one
    // around every row, so each starts from the same three rows and an unused window.
    void init();
    void cleanup();

    void fillingIsNoEdit();
    // QtTest pairs a function ending in _data with the one of the same name and runs the latter
    // once per row the former adds.
    void saveRefusalsComeInOrder_data();
    void saveRefusalsComeInOrder();
    void duplicatesAreScopedByRaceTypeAndCarType();
    void onlyOneTopBonusPerRaceType();
    void newDriverIsStoredOnlyAfterTheNameQuestion();
    void raceTypeOfAHeldCarIsFrozen();
    void emptyGroupStoresNoGroup();
    void salaryBoxCannotBeLeftBlankAndEnterStoresTheShownAmount();
    void salaryIsReadInTheUsersOwnFormAndAnUneditedOneIsKept();
    void cancelPaths();
    void leaveChecksOutliveAWindowClosedDuringARefusal();
    void keyLabelShowsTheNumber();
    void screenshot();

private:
    // Opens the editor on the car, visible and active, with the recorded boxes cleared.
    void open(cCar& car);
    // These look the editor's widgets up by object name on every call; a name that is not there
    // gives null.
    QLineEdit* box(const char* name) { return m_window->findChild<QLineEdit*>(QLatin1String(name)); }
    QComboBox* combo(const char* name) { return m_window->findChild<QComboBox*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return m_window->findChild<QPushButton*>(QLatin1String(name)); }
    QRadioButton* option(const char* name) { return m_window->findChild<QRadioButton*>(QLatin1String(name)); }
    // The user picks the item of that number from the list.
    void choose(const char* name, int number);
    void type(const char* name, const QString& text);
    // The recorder that stands in for the program's message boxes: tests read the boxes it kept
    // and set the answers it gives.
    RecordingUi& ui() { return m_data->ui(); }
    // Loads the row anew, so a comparison sees what was stored and not what the window's own cCar
    // holds.
    static std::unique_ptr<cCar> stored(int carNmbr) {
        auto c = std::make_unique<cCar>();
        c->load(carNmbr);
        return c;
    }

    // cleanup resets the window before the data file, so the window goes while the file it worked
    // on still exists.
    std::unique_ptr<TestDataFile> m_data;
    std::unique_ptr<frmCar> m_window;
};

void CarEditorTest::init() {
    m_data = std::make_unique<TestDataFile>();
    QVERIFY(m_data->ok());
    // All three rows share race type 1, the one the combo shows as "Wexford Cup": choosing 1 makes
    // each of them a possible duplicate in the tests below. Car 500 gives no carType and is still
    // a car, as its title shows.
    addCar({.nmbr = 500,
            .txt = "24",
            .owner = "Owner",
            .driver = "Red Driver",
            .make = "Make",
            .sponsor = "Acme",
            .group = 1,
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
    // One window serves the whole test function; open() refills it for each car.
    m_window = std::make_unique<frmCar>();
}

void CarEditorTest::cleanup() {
    // The window goes before the data file it reads and writes.
    m_window.reset();
    m_data.reset();
}

void CarEditorTest::open(cCar& car) {
    m_window->fillWith(car);
    m_window->show();
    // setActiveWindow asks Qt, and the wait makes sure the window really became active, so focus
    // changes and the checks on leaving a box happen as for a user.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kWindowWait));
    // Starts the recorder at zero once the window is up.
    ui().clear();
}

void CarEditorTest::choose(const char* name, int number) {
    QComboBox* c = combo(name);
    // The item is found by the number it carries, not by its position; for the group list, -1
    // finds the entry that stands for no group.
    const int index = c->findData(number);
    QVERIFY(index >= 0);
    c->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick.
    // Emitting it runs the editor's handlers as a real choice would, including the refusal that
    // puts a held car's race type back.
    emit c->activated(index);
}

void CarEditorTest::type(const char* name, const QString& text) {
    // The box gets the focus first, so moving it elsewhere afterwards runs the editor's check on
    // leaving. Selecting all makes the typed text replace the old; typing nothing leaves the old
    // text selected, ready to be deleted.
    box(name)->setFocus();
    box(name)->selectAll();
    QTest::keyClicks(box(name), text);
}

void CarEditorTest::fillingIsNoEdit() {
    auto car = stored(500);
    open(*car);
    // A freshly filled window has no pending edit, so Apply waits for a change.
    QVERIFY(!button("cmdApply")->isEnabled());
    // A car's title is its kind, a dash, then its number and driver two spaces apart; a driver's
    // title puts the name first, as later tests show.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Car - 24  Red Driver"));
    // A stored car's number and kind are fixed.
    QVERIFY(!box("txtCarNumber")->isEnabled());
    QVERIFY(!option("OptCar")->isEnabled());
    // A stored car cannot become the race type's bonus entry.
    QVERIFY(!option("optBonus")->isEnabled());
    QCOMPARE(combo("cmbGroup")->currentText(), QStringLiteral("Group A"));
    // Without an edit Cancel closes at once.
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QVERIFY(ui().boxes.isEmpty());
    QVERIFY(!m_window->isVisible());
}

void CarEditorTest::saveRefusalsComeInOrder_data() {
    // In the rows, carType 0 clicks neither option, 1 the car option and 2 the driver option;
    // raceType 0 leaves the race type alone. A salary of "x" is never a valid amount, so its
    // refusal only shows where every other rule passes.
    QTest::addColumn<int>("carType");
    QTest::addColumn<int>("raceType");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("salary");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row breaks the rule under test and every later one, so the first failing check shows.
    QTest::newRow("race type first") << 1 << 0 << ""
                                     << ""
                                     << "x"
                                     << "Race Type is a required field"
                                     << "cmbRaceType";
    // A number of one blank counts as empty.
    QTest::newRow("number") << 1 << 1 << " "
                            << ""
                            << "x"
                            << "Car Number is a required field"
                            << "txtCarNumber";
    // 24 as a car in race type 1 is car 500's number.
    QTest::newRow("duplicate car") << 1 << 1 << "24"
                                   << ""
                                   << "x"
                                   << "Duplicate Car"
                                   << "txtCarNumber";
    // A driver name of blanks is empty; "Blue Driver" is driver 501, in race type 1.
    QTest::newRow("driver") << 2 << 1 << "9"
                            << "  "
                            << "x"
                            << "Driver is a required field"
                            << "txtDriver";
    QTest::newRow("duplicate driver") << 2 << 1 << "9"
                                      << "Blue Driver"
                                      << "x"
                                      << "Duplicate Driver"
                                      << "txtDriver";
    // With no type chosen, the number and the driver are asked for first.
    QTest::newRow("no type: the driver first") << 0 << 1 << "24"
                                               << ""
                                               << "x"
                                               << "Driver is a required field"
                                               << "txtDriver";
    // With no kind chosen, 24 and "Blue Driver" raise no duplicate refusal; only the missing kind
    // is reported.
    QTest::newRow("no type") << 0 << 1 << "24"
                             << "Blue Driver"
                             << "x"
                             << "You must define this as a Car or Driver"
                             << "OptCar";
    // 100,000,000,000 is one cent above the largest amount, 99,999,999,999.99.
    QTest::newRow("salary") << 1 << 1 << "25"
                            << "New Driver"
                            << "100,000,000,000" // more than a money box holds
                            << "Invalid Salary amount\r\nThe largest amount is 99,999,999,999.99"
                            << "txtSalary";
}

void CarEditorTest::saveRefusalsComeInOrder() {
    QFETCH(int, carType);
    QFETCH(int, raceType);
    QFETCH(QString, number);
    QFETCH(QString, driver);
    QFETCH(QString, salary);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    cCar car;
    open(car);
    if (raceType)
        choose("cmbRaceType", raceType);
    if (carType == 1)
        QTest::mouseClick(option("OptCar"), Qt::LeftButton);
    if (carType == 2)
        QTest::mouseClick(option("OptDriver"), Qt::LeftButton);
    // setText fills the boxes without moving the focus, so no check on leaving a box runs before
    // OK.
    box("txtCarNumber")->setText(number);
    box("txtDriver")->setText(driver);
    box("txtSalary")->setText(salary);
    // Empties the recorder, so the count below holds only what OK raises.
    ui().clear();

    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    // Exactly one box: the save stops at the first broken rule.
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes.first().text, message);
    QCOMPARE(ui().boxes.first().title, QStringLiteral("Quorvanti"));
    QCOMPARE(ui().boxes.first().icon, MsgIcon::Critical);
    QVERIFY(m_window->isVisible());
    // keyTarget waits until a window is active and a widget has the focus, so the focus handed
    // back after the refusal is in place before it is read.
    QCOMPARE(keyTarget()->objectName(), focus);
    // Apply stays on: the refused edits are still pending.
    QVERIFY(button("cmdApply")->isEnabled());
    // Still only the three seeded rows: nothing was stored.
    QCOMPARE(TestDataFile::count("SELECT COUNT(*) FROM cars"), 3);
}

void CarEditorTest::duplicatesAreScopedByRaceTypeAndCarType() {
    // The same number under another race type is a different car.
    {
        cCar car;
        open(car);
        choose("cmbRaceType", 2);
        QTest::mouseClick(option("OptCar"), Qt::LeftButton);
        box("txtCarNumber")->setText("24");
        box("txtDriver")->setText("Red Driver");
        QTest::mouseClick(button("cmdApply"), Qt::LeftButton);
        QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
        // The new car takes a number above the seeded 500 to 502.
        QVERIFY(car.carNmbr() >= 503);
        // Car 500 and the new one both carry "24", in race types 1 and 2.
        QCOMPARE(TestDataFile::count("SELECT COUNT(*) FROM cars WHERE car_txt = '24'"), 2);
        // The stored car locks its type and number.
        QVERIFY(!box("txtCarNumber")->isEnabled());
        QVERIFY(!option("OptDriver")->isEnabled());
    }
    // A driver row may carry a car's number, and a car row a driver's name.
    for (int carType : {cCar::DriverType, cCar::CarType}) {
        cCar car;
        open(car);
        choose("cmbRaceType", 1);
        // The driver row takes car 500's number 24, the car row driver 501's name.
        QTest::mouseClick(option(carType == cCar::DriverType ? "OptDriver" : "OptCar"), Qt::LeftButton);
        box("txtCarNumber")->setText(carType == cCar::DriverType ? "24" : "88");
        box("txtDriver")->setText(carType == cCar::DriverType ? "Green Driver" : "Blue Driver");
        QTest::mouseClick(button("cmdApply"), Qt::LeftButton);
        QCOMPARE(ui().boxes.size(), carType == cCar::DriverType ? 1 : 0); // the name question only
        QVERIFY(car.carNmbr() > 0);
    }
    // Leaving the number box of a car checks it at once and keeps the focus.
    cCar car;
    open(car);
    choose("cmbRaceType", 1);
    QTest::mouseClick(option("OptCar"), Qt::LeftButton);
    // The number box has the focus, so moving it away next runs the check on leaving.
    type("txtCarNumber", "24");
    box("txtSponsor")->setFocus();
    // The refusal comes at once, before any OK or Apply.
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Duplicate Car"));
    // The focus comes back to the number box later than the box, so the check polls for it.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtCarNumber"), kWindowWait);
}

void CarEditorTest::onlyOneTopBonusPerRaceType() {
    {
        cCar car;
        open(car);
        choose("cmbRaceType", 1);
        QTest::mouseClick(option("optBonus"), Qt::LeftButton);
        // Race type 1 already has bonus entry 502, so a second one is refused at save.
        QTest::mouseClick(button("cmdApply"), Qt::LeftButton);
        QCOMPARE(ui().lastBoxText(), QStringLiteral("You can only have one Bonus type per Race Type."));
        // Still 0: the entry was not stored.
        QCOMPARE(car.carNmbr(), 0);
    }
    // The stored entry itself saves; a new one for a race type without one needs no number or name.
    {
        auto car = stored(502);
        open(*car);
        // Once stored, even the bonus entry itself has the option disabled.
        QVERIFY(!option("optBonus")->isEnabled());
        // The bonus title follows the car pattern: kind, dash, text, two spaces, driver name.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Bonus - Top Bonus  Bonus"));
        type("txtSponsor", "Acme Oil");
        QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
        QVERIFY(ui().boxes.isEmpty());
        // Saving 502 is not refused as a second bonus: the rule does not count the entry against
        // itself.
        QCOMPARE(stored(502)->sponsor(), QStringLiteral("Acme Oil"));
    }
    {
        cCar car;
        open(car);
        // None of the seeded rows is in race type 6, so this bonus entry is stored though its
        // number and driver are empty.
        choose("cmbRaceType", 6);
        QTest::mouseClick(option("optBonus"), Qt::LeftButton);
        QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
        QVERIFY(ui().boxes.isEmpty());
        QCOMPARE(TestDataFile::count("SELECT COUNT(*) FROM cars WHERE race_type_nmbr = 6 AND car_type_nmbr = 3"), 1);
    }
    // A stored driver, and a new car once Apply has stored it, are offered no "Top Bonus".
    auto driver = stored(501);
    open(*driver);
    QVERIFY(!option("optBonus")->isEnabled());
    // A click on the disabled option changes nothing; the driver keeps kind 2.
    QTest::mouseClick(option("optBonus"), Qt::LeftButton);
    QVERIFY(!option("optBonus")->isChecked());
    QCOMPARE(driver->carTypeNmbr(), 2);
    cCar car;
    open(car);
    choose("cmbRaceType", 6);
    QTest::mouseClick(option("OptCar"), Qt::LeftButton);
    type("txtCarNumber", "88");
    type("txtDriver", "Green Driver");
    // The option is offered to this new entry although the block above gave race type 6 a bonus
    // entry; the rule is applied when saving, as the first block shows.
    QVERIFY(option("optBonus")->isEnabled());
    QTest::mouseClick(button("cmdApply"), Qt::LeftButton);
    QVERIFY(car.carNmbr() > 0);
    // Once Apply has stored it, the entry is a stored car and loses the option.
    QVERIFY(!option("optBonus")->isEnabled());
}

void CarEditorTest::newDriverIsStoredOnlyAfterTheNameQuestion() {
    cCar car;
    open(car);
    choose("cmbRaceType", 1);
    QTest::mouseClick(option("OptDriver"), Qt::LeftButton);
    box("txtCarNumber")->setText("12");
    box("txtDriver")->setText("Grey Driver");
    // Both No and Cancel leave the driver unsaved with the focus on the name, ready to be
    // corrected.
    for (int answer : {AnswerNo, AnswerCancel}) {
        // The recorder answers the next question with this value.
        ui().answers = {answer};
        QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
        QVERIFY(ui().lastBoxText().startsWith(QStringLiteral("Driver name can not be changed once")));
        // A question, not an error: it carries no icon.
        QCOMPARE(ui().boxes.last().icon, MsgIcon::None);
        QVERIFY(m_window->isVisible());
        QCOMPARE(QApplication::focusWidget(), box("txtDriver"));
        QCOMPARE(TestDataFile::count("SELECT COUNT(*) FROM cars WHERE driver_name = 'Grey Driver'"), 0);
    }
    ui().clear();
    ui().answers = {AnswerYes};
    QTest::mouseClick(button("cmdApply"), Qt::LeftButton);
    // Yes lets Apply store the row as a driver, kind 2.
    QCOMPARE(TestDataFile::count("SELECT COUNT(*) FROM cars WHERE driver_name = 'Grey Driver' AND car_type_nmbr = 2"),
             1);
    // The name is locked once stored.
    QVERIFY(!box("txtDriver")->isEnabled());
    // A driver's title puts the name before the number, with one space.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Driver - Grey Driver 12"));
    // Once stored, the name is final and the question is not asked again.
    ui().clear();
    type("txtMake", "Other");
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    // No question this time; OK stores and closes the window.
    QVERIFY(ui().boxes.isEmpty());
    QVERIFY(!m_window->isVisible());
}

void CarEditorTest::raceTypeOfAHeldCarIsFrozen() {
    addTeam({.nmbr = 600, .name = "T"});
    // An ended holding still freezes the race type.
    addHolding({.team = 600, .car = 500, .to = "2024-02-01"});
    {
        auto car = stored(500);
        open(*car);
        // The choice arrives through activated, so the check runs at once.
        choose("cmbRaceType", 2);
        QCOMPARE(ui().lastBoxText(), QStringLiteral("Can not change Race Type.\r\nThis Car is a member of at least "
                                                    "one Team for the current Race Type."));
        // The combo is put back to race type 1 and the in-memory car keeps 1.
        QCOMPARE(combo("cmbRaceType")->currentText(), QStringLiteral("Wexford Cup"));
        QCOMPARE(car->raceTypeNmbr(), 1);
        // Apply stays off: the refused choice does not count as an edit.
        QVERIFY(!button("cmdApply")->isEnabled());
    }
    // So does a result of any race: the race window would lose the car of the stored result.
    addRace({.nmbr = 1, .name = "R", .carType = 2, .status = 0});
    addResult({.car = 501, .race = 1, .place = 3});
    {
        auto car = stored(501);
        open(*car);
        choose("cmbRaceType", 2);
        QCOMPARE(ui().lastBoxText(), QStringLiteral("Can not change Race Type.\r\nThis Car has Results for at least "
                                                    "one Race."));
        QCOMPARE(combo("cmbRaceType")->currentText(), QStringLiteral("Wexford Cup"));
        QCOMPARE(car->raceTypeNmbr(), 1);
        QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
        QCOMPARE(stored(501)->raceTypeNmbr(), 1);
    }
    // With the results gone the change is allowed again, and choosing raises no box.
    TestDataFile::exec("DELETE FROM results");
    auto car = stored(501);
    open(*car);
    choose("cmbRaceType", 2);
    QVERIFY(ui().boxes.isEmpty());
    // A result stored after the race type was chosen still keeps it: the save checks again.
    TestDataFile::exec("INSERT INTO results (race_nmbr, car_nmbr, place) VALUES (1, 501, 3)");
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Can not change Race Type.\r\nThis Car has Results for at least "
                                                "one Race."));
    QVERIFY(m_window->isVisible());
    // The focus goes to the race type combo, the field that was refused.
    QCOMPARE(QApplication::focusWidget(), combo("cmbRaceType"));
    QCOMPARE(stored(501)->raceTypeNmbr(), 1);
    TestDataFile::exec("DELETE FROM results");
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    // With the results removed again, the same OK stores race type 2.
    QCOMPARE(stored(501)->raceTypeNmbr(), 2);

    // The held car keeps its kind too, read at the save: a window holding it as a car while the data
    // file has it as a driver stores neither.
    auto held = stored(500);
    TestDataFile::exec("UPDATE cars SET car_type_nmbr = 2 WHERE car_nmbr = 500");
    open(*held);
    type("txtMake", "Other");
    // Any edit will do: the kind check runs at save.
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Can not change Car Type.\r\nThis Car is a member of at least one "
                                                "Team for the current Race Type."));
    QVERIFY(m_window->isVisible());
    // Neither the edit nor a kind change was written.
    QCOMPARE(stored(500)->carMake(), QStringLiteral("Make"));
    QCOMPARE(stored(500)->carTypeNmbr(), 2);
}

void CarEditorTest::emptyGroupStoresNoGroup() {
    auto car = stored(500);
    open(*car);
    // The group list's -1 entry means no group; choosing it is an edit, which enables Apply.
    choose("cmbGroup", -1);
    QVERIFY(button("cmdApply")->isEnabled());
    QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
    QVERIFY(!stored(500)->hasGroup());
    // Reopened, the combo shows nothing chosen.
    auto again = stored(500);
    open(*again);
    // A car without a group selects the empty entry.
    QCOMPARE(combo("cmbGroup")->currentText(), QString());
}

void CarEditorTest::salaryBoxCannotBeLeftBlankAndEnterStoresTheShownAmount() {
    auto car = stored(500);
    open(*car);
    // Typing nothing leaves the whole text selected and the Delete clears it, so the box is left
    // blank.
    type("txtSalary", "");
    QTest::keyClick(box("txtSalary"), Qt::Key_Delete);
    // Leaving the blank box raises the refusal.
    box("txtSponsor")->setFocus();
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Invalid Salary amount\r\nType the amount in the form 1,234.56"));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSalary"), kWindowWait);

    // A good amount is taken and shown as money when the box is left.
    QTest::keyClicks(box("txtSalary"), "2000");
    box("txtSponsor")->setFocus();
    // Leaving with a good amount updates the window's car at once, before any save, and reformats
    // the text: 2000 is shown with grouping and cents as 2,000.00.
    QCOMPARE(car->salary(), Currency::fromDouble(2000));
    QVERIFY(box("txtSalary")->text().contains(QStringLiteral("2,000.00")));

    // Enter presses OK while the focus stays in the salary box: the amount shown is stored.
    type("txtSalary", "2500");
    // Return comes with no focus change before it, yet 2500, not the 2000 taken earlier, is what
    // gets stored.
    QTest::keyClick(box("txtSalary"), Qt::Key_Return);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(stored(500)->salary(), Currency::fromDouble(2500));
}

void CarEditorTest::salaryIsReadInTheUsersOwnFormAndAnUneditedOneIsKept() {
    {
        ScopedLocale us(ScopedLocale::american());
        auto car = stored(500);
        open(*car);
        // A click into the box selects its whole text, which the next check waits for.
        QTest::mouseClick(box("txtSalary"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSalary"), kWindowWait);
        QTRY_COMPARE(box("txtSalary")->selectedText(), QStringLiteral("$1,500.00"));
        // 1.234,56 is the German way of writing 1,234.56; in the American locale it is refused
        // rather than read as another number.
        QTest::keyClicks(keyTarget(), QStringLiteral("1.234,56"));
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        QCOMPARE(ui().lastBoxText(), QStringLiteral("Invalid Salary amount\r\nType the amount in the form 1,234.56"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSalary"), kWindowWait);
        // The refused text did not reach the car.
        QCOMPARE(car->salary(), Currency::fromDouble(1500));
        // After the refusal the typed text is selected again, so the next keys replace it.
        QTRY_COMPARE(box("txtSalary")->selectedText(), QStringLiteral("1.234,56"));
        QTest::keyClicks(keyTarget(), QStringLiteral("1,234.56"));
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        QVERIFY(!m_window->isVisible());
        // 1,234.56 in the user's own form is stored exactly.
        QCOMPARE(stored(500)->salary(), Currency::fromDouble(1234.56));
    }
    {
        // An imported salary with more than cents: shown as it is, and OK after another edit keeps it.
        ScopedLocale de(QLocale(QLocale::German, QLocale::Germany));
        // 1.005 carries more than cents.
        TestDataFile::exec("UPDATE cars SET salary = 1.005 WHERE car_nmbr = 501");
        auto car = stored(501);
        open(*car);
        // Shown unrounded, in the German form with a decimal comma.
        QCOMPARE(box("txtSalary")->text(), QString::fromUtf8("1,005\u00a0\u20ac"));
        QTest::mouseClick(box("txtSalary"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSalary"), kWindowWait);
        // Entering the box and leaving it without typing does not edit the salary.
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        type("txtSponsor", "Beta");
        QTest::keyClick(keyTarget(), Qt::Key_Return);
        QVERIFY2(ui().boxes.isEmpty(), qPrintable(ui().lastBoxText()));
        QVERIFY(!m_window->isVisible());
        QCOMPARE(stored(501)->sponsor(), QStringLiteral("Beta"));
        // fromUnits(10050) equals the stored 1.005, so a unit is a ten-thousandth (1.005 × 10000 =
        // 10050): the amount was kept, not rounded to 1.01 or 1.00.
        QCOMPARE(stored(501)->salary(), Currency::fromUnits(10050));
    }
}

void CarEditorTest::cancelPaths() {
    auto car = stored(500);
    open(*car);
    // An edit, so Cancel has something to ask about.
    type("txtSponsor", "Changed");
    // Esc is Cancel: it asks too.
    ui().answers = {AnswerCancel};
    // The recorder answers Cancel, which keeps the window and the edit.
    QTest::keyClick(box("txtSponsor"), Qt::Key_Escape);
    QCOMPARE(ui().boxes.size(), 1);
    QCOMPARE(ui().boxes.last().text, QStringLiteral("Do you want to save changes"));
    // The question's title is the number and the driver, three spaces apart.
    QCOMPARE(ui().boxes.last().title, QStringLiteral("24   Red Driver"));
    QVERIFY(m_window->isVisible());
    QCOMPARE(stored(500)->sponsor(), QStringLiteral("Acme"));

    ui().answers = {AnswerYes};
    // Yes stores the edit but keeps the window open; with nothing left pending, Apply goes off.
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QVERIFY(m_window->isVisible());
    QCOMPARE(stored(500)->sponsor(), QStringLiteral("Changed"));
    QVERIFY(!button("cmdApply")->isEnabled());

    // Nothing left to save: Cancel closes without a question.
    ui().clear();
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QVERIFY(ui().boxes.isEmpty());
    QVERIFY(!m_window->isVisible());

    auto other = stored(501);
    open(*other);
    type("txtMake", "Dropped");
    ui().answers = {AnswerNo};
    // No drops the edit and closes the window.
    QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(stored(501)->carMake(), QStringLiteral("Make"));
}

void CarEditorTest::leaveChecksOutliveAWindowClosedDuringARefusal() {
    auto car = stored(500);
    open(*car);
    // Letters are no amount; leaving the box refuses them.
    type("txtSalary", "x");
    box("txtSponsor")->setFocus();
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Invalid Salary amount\r\nType the amount in the form 1,234.56"));
    // The window goes before the focus is given back.
    m_window.reset();
    // Runs whatever events are still queued, with the window already gone.
    QCoreApplication::processEvents();
    // A new window must still get its own check on leaving and the focus handed back.
    m_window = std::make_unique<frmCar>();
    auto other = stored(501);
    open(*other);
    type("txtSalary", "y");
    box("txtSponsor")->setFocus();
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Invalid Salary amount\r\nType the amount in the form 1,234.56"));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), box("txtSalary"), kWindowWait);
}

void CarEditorTest::keyLabelShowsTheNumber() {
    auto car = stored(501);
    open(*car);
    // A click on the number label tells the row's car number, 501, not the "7" in the number box.
    QTest::mouseClick(m_window->findChild<QLabel*>(QStringLiteral("lblCarNmbr")), Qt::LeftButton);
    QCOMPARE(ui().lastBoxText(), QStringLiteral("Car number is 501"));
    QCOMPARE(ui().boxes.last().icon, MsgIcon::None);
    // The driver's title: name, one space, then its text "7".
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Driver - Blue Driver 7"));
}

// With QV_SCREENSHOT_DIR set, saves a picture of the editor on a stored car.
void CarEditorTest::screenshot() {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("QV_SCREENSHOT_DIR not set");
    auto car = stored(500);
    open(*car);
    // grab renders the window into a pixmap, and save takes the PNG format from the file's suffix.
    QVERIFY(m_window->grab().save(QDir(dir).filePath(QStringLiteral("frmCar.png"))));
}

// QTEST_MAIN supplies main with a QApplication, and the moc file included below holds the Q_OBJECT
// code for a class declared in a .cpp.
QTEST_MAIN(CarEditorTest)
#include "tst_car_editor.moc"
