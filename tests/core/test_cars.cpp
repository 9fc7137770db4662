/*
 * Tests the car, driver and Top Bonus entries through cCar, cCarCollection and the save rules of
 * CarRules.h, each against a fresh data file from TestDataFile. Each test seeds rows with the Rows
 * helpers such as addCar, acts on the object under test, and checks the result with SQL or a fresh
 * load. The expectations treat car type 1 as a car, 2 as a driver and 3 as the bonus entry. The
 * CarRules fixture runs carRefusal with a stub in place of the question dialog; the stub records
 * each question and returns a fixed answer.
 */
#include "Rows.h"
#include "ScopedLocale.h"
#include "TestDataFile.h"
#include "data/cCar.h"
#include "data/cCarCollection.h"
#include "rules/CarRules.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <span>

// The setters normalise their input: car text is trimmed, and a negative group or a non-numeric
// QVariant both become -1, meaning no group. Car type 3 makes the entry a bonus entry and not a
// car.
TEST(Car, PropertyRules) {
    cCar car;
    EXPECT_EQ(car.groupNmbr(), 0);
    car.setCarTxt("  12 ");
    EXPECT_EQ(car.carTxt(), "12");
    car.setGroupNmbr(-5);
    EXPECT_EQ(car.groupNmbr(), -1);
    car.setGroupNmbr(0);
    EXPECT_EQ(car.groupNmbr(), 0);
    car.setGroupNmbr(QVariant("abc"));
    EXPECT_EQ(car.groupNmbr(), -1);
    car.setGroupNmbr(QVariant("3"));
    EXPECT_EQ(car.groupNmbr(), 3);
    car.setCarTypeNmbr(3);
    EXPECT_TRUE(car.isBonus());
    EXPECT_FALSE(car.isCar());
    EXPECT_EQ(car.nameOf(), "CAR");
}

// A new number is the highest stored number plus one, but never below 500. With only 499 stored
// the next is still 500; with 612 stored it is 613.
TEST(Car, NewNumbersStartAt500) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    cCar first;
    first.setCarTxt("1");
    ASSERT_TRUE(first.CommitChanges());
    EXPECT_EQ(first.carNmbr(), 500);

    // Clears the row committed above, so the 499 row is the only one when the next number is
    // chosen.
    TestDataFile::exec("DELETE FROM cars");
    addCar({.nmbr = 499, .txt = "9", .driver = "Imported", .group = -1});
    cCar afterImport;
    ASSERT_TRUE(afterImport.CommitChanges());
    EXPECT_EQ(afterImport.carNmbr(), 500);

    addCar({.nmbr = 612, .txt = "10", .driver = "Other", .group = -1});
    cCar next;
    ASSERT_TRUE(next.CommitChanges());
    EXPECT_EQ(next.carNmbr(), 613);
}

// Checks that apostrophes in text, four-decimal currency and the -1 group survive a save and a
// load unchanged.
TEST(Car, ValuesRoundTripWithQuotesCentsAndGroups) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    // A locale with a decimal comma must not reach the statements.
    const QLocale before;
    // With a German default locale, a decimal comma could reach the SQL; the salary must still
    // read back exactly.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    cCar car;
    car.setRaceTypeNmbr(1);
    car.setCarTypeNmbr(2);
    car.setCarTxt("O'Neil");
    car.setDriverName("Pat O'Neil");
    car.setCarOwner("Owner's");
    car.setCarMake("Make");
    car.setSponsor("Joe's Diner");
    // fromUnits counts ten-thousandths, so 12345600 units are 1234.56.
    car.setSalary(Currency::fromUnits(12345600)); // 1234.56
    car.setGroupNmbr(-1);
    ASSERT_TRUE(car.CommitChanges());
    // A car with no group is stored as -1, not as NULL.
    EXPECT_TRUE(TestDataFile::scalar("SELECT group_nmbr FROM cars WHERE car_nmbr = 500").toInt() == -1);

    cCar back;
    ASSERT_EQ(back.load(500), 1);
    EXPECT_EQ(back.driverName(), "Pat O'Neil");
    EXPECT_EQ(back.sponsor(), "Joe's Diner");
    EXPECT_EQ(back.carOwner(), "Owner's");
    EXPECT_EQ(back.salary(), Currency::fromUnits(12345600));
    EXPECT_EQ(back.groupNmbr(), -1);

    // 99999999 units uses all four decimals (9999.9999), so any rounding to cents would show here.
    back.setSalary(Currency::fromUnits(99999999)); // 9999.9999
    back.setGroupNmbr(2);
    ASSERT_TRUE(back.CommitChanges());
    // A new collection reads the committed values from the data file rather than from the cCar
    // objects above.
    cCarCollection list;
    EXPECT_EQ(list.getCarSalary(500), Currency::fromUnits(99999999));
    // Group 2 shows as "Group B"; group 1 shows as "Group A" in LookupsByNumber.
    EXPECT_EQ(list.getCarGroupDisplay(500), "Group B");
    // Restores the default locale before the NULL-group check, so the German locale applies only
    // to the round trip above.
    QLocale::setDefault(before);

    // A NULL group loads as no group.
    TestDataFile::exec("UPDATE cars SET group_nmbr = NULL WHERE car_nmbr = 500");
    cCar nullGroup;
    nullGroup.load(500);
    EXPECT_EQ(nullGroup.groupNmbr(), -1);
    // No message box may be raised by any of the saves or loads above.
    EXPECT_TRUE(data.ui().boxes.isEmpty());
}

// A trigger refuses the insert, so CommitChanges fails, and the object must keep number 0 so that
// a later commit inserts again.
TEST(Car, FailedInsertLeavesObjectUnstored) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    TestDataFile::exec("CREATE TRIGGER no_insert BEFORE INSERT ON cars BEGIN SELECT RAISE(ABORT, 'refused'); END");
    cCar car;
    car.setCarTxt("7");
    EXPECT_FALSE(car.CommitChanges());
    EXPECT_EQ(car.carNmbr(), 0);
    TestDataFile::exec("DROP TRIGGER no_insert");
    // After the trigger is gone, the same object commits; a count of exactly one shows the failed
    // attempt left no row behind.
    ASSERT_TRUE(car.CommitChanges());
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM cars WHERE car_txt = '7'"), 1);
}

// The arguments are the text, the number to exclude (the entry being edited, 0 for none), the race
// type and the car type. A match must agree on both types.
TEST(Car, DuplicateChecks) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addCar({.nmbr = 507, .txt = "12", .driver = "Ann", .group = -1});
    // The stored driver name has a trailing space, yet the lookups below still match it.
    addCar({.nmbr = 508, .carType = 2, .txt = "", .driver = "Pat O'Neil ", .group = -1});
    addCar({.nmbr = 509, .raceType = 2, .txt = "44", .driver = "", .group = -1});
    cCar c;
    EXPECT_TRUE(c.carTxtExists("12", 0, 1, 1));
    // The typed text is trimmed before the match, so " 12 " finds "12".
    EXPECT_TRUE(c.carTxtExists(" 12 ", 0, 1, 1));
    EXPECT_FALSE(c.carTxtExists("12", 507, 1, 1)); // the entry being edited
    EXPECT_FALSE(c.carTxtExists("12", 0, 2, 1));   // another race type
    EXPECT_FALSE(c.carTxtExists("12", 0, 1, 2));   // another car type
    // Driver names match without regard to case, and excluding 600 (no such row) still finds 508.
    EXPECT_TRUE(c.driverExists("pat o'neil", 0, 1, 2));
    EXPECT_TRUE(c.driverExists("PAT O'NEIL", 600, 1, 2));
    EXPECT_FALSE(c.driverExists("Pat O'Neil", 508, 1, 2));
    addCar({.nmbr = 510, .carType = 2, .txt = "", .driver = "Ånders Ökvist", .group = -1});
    // Case folding must cover non-ASCII letters: "åNDERS öKVIST" finds "Ånders Ökvist".
    EXPECT_TRUE(c.driverExists("åNDERS öKVIST", 0, 1, 2));
}

// getTopBonusCar finds the race type's bonus entry or creates it. With 700 the highest number, the
// first is 701.
TEST(Car, TopBonusEntryIsCreatedOncePerRaceType) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addCar({.nmbr = 700, .txt = "3", .driver = "Driver", .group = -1});
    cCar first;
    first.getTopBonusCar(1);
    EXPECT_EQ(first.carNmbr(), 701);
    EXPECT_TRUE(first.isBonus());
    EXPECT_EQ(first.carTxt(), "Top Bonus");
    EXPECT_EQ(first.driverName(), "Top Bonus");
    // A second call finds the existing 701 and adds no second row for race type 1.
    cCar again;
    again.getTopBonusCar(1);
    EXPECT_EQ(again.carNmbr(), 701);
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM cars WHERE car_type_nmbr = 3 AND race_type_nmbr = 1"), 1);

    // Race type 6 has no bonus entry yet, so it gets its own at the next free number, 702.
    cCar other;
    other.getTopBonusCar(6);
    EXPECT_EQ(other.carNmbr(), 702);
    EXPECT_EQ(other.raceTypeNmbr(), 6);
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM cars WHERE car_type_nmbr = 3"), 2);
}

// The import writes new rows with insert and refreshes known ones with updateImportRow. A known
// row keeps its salary and group.
TEST(Car, ImportWritersKeepSalaryAndGroupOfKnownEntries) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    // A salary of 1500.25 is stored as 15002500 units, as checked below.
    addCar({.nmbr = 42, .txt = "42", .driver = "Old Name", .group = 2, .salary = 1500.25});
    cCar imported;
    imported.setCarNmbr(42);
    imported.setRaceTypeNmbr(1);
    imported.setCarTypeNmbr(1);
    imported.setCarTxt("42");
    imported.setDriverName("New Name");
    // Row 42 already exists, so the insert adds nothing but still reports success.
    EXPECT_TRUE(imported.insert()); // dropped by the key, without an error
    // The update replaces the driver name and leaves salary and group as stored.
    EXPECT_TRUE(imported.updateImportRow());
    cCar back;
    back.load(42);
    EXPECT_EQ(back.driverName(), "New Name");
    EXPECT_EQ(back.salary(), Currency::fromUnits(15002500));
    EXPECT_EQ(back.groupNmbr(), 2);
    EXPECT_TRUE(data.ui().boxes.isEmpty());
}

// load takes an optional race type and a car type; a missing race type takes every race type.
TEST(CarCollection, LoadFiltersAndOrders) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addCar({.nmbr = 501, .carType = 2, .txt = "", .driver = "Zed", .group = -1});
    addCar({.nmbr = 502, .txt = "9", .driver = "Amy", .group = -1});
    addCar({.nmbr = 503, .carType = 2, .txt = "", .driver = "bob", .group = -1});
    addCar({.nmbr = 504, .txt = "10", .driver = "Cy", .group = -1});
    addCar({.nmbr = 505, .raceType = 2, .carType = 2, .txt = "", .driver = "Al", .group = -1});

    cCarCollection drivers;
    // Race type 1 holds drivers 501 "Zed" and 503 "bob". "bob" comes first, so names sort without
    // regard to case.
    ASSERT_EQ(drivers.load(1, 2), 2);
    EXPECT_EQ(drivers.Item(1)->driverName(), "bob");
    EXPECT_EQ(drivers.Item(2)->driverName(), "Zed");

    cCarCollection cars;
    ASSERT_EQ(cars.load(1, 1), 2);
    // Car text sorts as text, so "10" is ahead of "9".
    EXPECT_EQ(cars.Item(1)->carTxt(), "10"); // car text is text: "10" before "9"

    cCarCollection ofType;
    // Race type 1 alone gives 501 to 504, four rows. A second load on the same collection returns
    // 8, so the rows are added to those already held.
    EXPECT_EQ(ofType.load(1), 4);
    EXPECT_EQ(ofType.load(1), 8);
    cCarCollection allDrivers;
    // Without a race type all three drivers load, 501, 503 and 505, and "Al" sorts first.
    EXPECT_EQ(allDrivers.load(std::nullopt, 2), 3);
    EXPECT_EQ(allDrivers.Item(1)->driverName(), "Al");
}

// Lookups by number need no explicit load; the collection fills itself on the first one.
TEST(CarCollection, LookupsByNumber) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addCar({.nmbr = 501, .carType = 2, .txt = "D1", .driver = "Dana", .group = 1, .salary = 250.5});
    addCar({.nmbr = 502, .txt = "22", .driver = "Cal", .group = -1, .salary = 100});
    cCarCollection list;
    // The display text is the driver name for a driver and the car text for a car; an unknown
    // number gives an empty string.
    EXPECT_EQ(list.getCarDisplay(501), "Dana");
    EXPECT_EQ(list.getCarDisplay(502), "22");
    EXPECT_EQ(list.getCarDisplay(999), "");
    // 250.5 is 2505000 units; an unknown number gives a default Currency.
    EXPECT_EQ(list.getCarSalary(501), Currency::fromUnits(2505000));
    EXPECT_EQ(list.getCarSalary(999), Currency());
    EXPECT_EQ(list.getCarGroupDisplay(501), "Group A");
    EXPECT_EQ(list.getCarGroupDisplay(502), "");
    // Row 502 has group -1, so -1 counts as an existing group number.
    EXPECT_TRUE(list.groupNmbrExists(-1));
    EXPECT_TRUE(list.groupNmbrExists(1));
    EXPECT_FALSE(list.groupNmbrExists(3));
    EXPECT_EQ(list.Count(), 2); // loaded once, on the first lookup
}

// A typed text names an entry only whole: a prefix, or a number of no entry, names none.
TEST(CarCollection, ATypedTextNamesAnEntryWhole) {
    // In the drivers list a text names an entry by its car text or by its driver name, trimmed and
    // without regard to case. In the cars list only the car text counts.
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addCar({.nmbr = 501, .carType = 2, .txt = "20", .driver = "Ann Hale", .group = -1});
    addCar({.nmbr = 502, .carType = 2, .txt = "9", .driver = "Bo Li", .group = -1});
    // 502 has car text "9" and 503 has driver name "9"; the drivers list must resolve "9" to 503.
    addCar({.nmbr = 503, .carType = 2, .txt = "13", .driver = "9", .group = -1}); // a name that is a number
    addCar({.nmbr = 504, .txt = "10", .driver = "Di", .group = -1});
    addCar({.nmbr = 505, .txt = "11", .driver = "Ed", .group = -1});
    cCarCollection drivers;
    // Drivers of race type 1 are 501, 502 and 503; cars of race type 1 are 504 and 505.
    drivers.load(1, 2);
    cCarCollection cars;
    cars.load(1, 1);
    using Case = std::pair<const char*, int>; // the text typed, the entry it names (0: none)
    // "2" is only a prefix of "20" and names nothing; a blank text names nothing.
    const Case driverCases[] = {{"20", 501}, {" ANN hale ", 501}, {"13", 503}, {"9", 503}, {"Ann", 0},
                                {"2", 0},    {"99", 0},           {" ", 0}};
    // "13" and "Di" belong to a driver, so they name nothing in the cars list.
    const Case carCases[] = {{"10", 504}, {" 11 ", 505}, {"1", 0}, {"13", 0}, {"Di", 0}};
    // Runs both tables through the same loop; each span pairs a list with the cases it must
    // resolve.
    for (const auto& [list, cases] :
         {std::pair{&drivers, std::span<const Case>(driverCases)}, std::pair{&cars, std::span<const Case>(carCases)}})
        for (const auto& [typed, nmbr] : cases) {
            // The typed text goes in streamed after a failed expectation, so the failing case can
            // be identified.
            const cCar* car = list->findByTypedText(QString::fromUtf8(typed));
            EXPECT_EQ(car ? car->carNmbr() : 0, nmbr) << typed;
        }
}

// ---- the rules a car, driver or Top Bonus entry is stored by ----

// Race type 1 holds car 500 "24" (Red Driver; an ended holding of team 600), driver 501 "Blue Driver",
// the Top Bonus entry 502, car 503 "30" (a result in race 1) and car 504 "31"; race type 6 its own Top
// Bonus entry 505.
class CarRules : public ::testing::Test {
protected:
    // Car 500 has a holding (ended) in team 600, and car 503 has a result in race 1. Cars 504 and
    // 505 have neither, and later tests depend on that.
    void SetUp() override {
        ASSERT_TRUE(data.ok());
        addCar({.nmbr = 500, .txt = "24", .driver = "Red Driver", .group = -1});
        addCar({.nmbr = 501, .carType = 2, .txt = "7", .driver = "Blue Driver", .group = -1});
        addCar({.nmbr = 502, .carType = 3, .txt = "Top Bonus", .driver = "Top Bonus", .group = -1});
        addCar({.nmbr = 503, .txt = "30", .driver = "Green Driver", .group = -1});
        addCar({.nmbr = 504, .txt = "31", .driver = "White Driver", .group = -1});
        addCar({.nmbr = 505, .raceType = 6, .carType = 3, .txt = "Top Bonus", .driver = "Top Bonus", .group = -1});
        addTeam({.nmbr = 600, .name = "T"});
        addHolding({.team = 600, .car = 500, .from = "2024-01-01", .to = "2024-02-01"});
        addRace({.nmbr = 1, .name = "R"});
        addResult({.car = 503, .race = 1, .place = 3});
    }

    // carNmbr 0: a new entry of the windows.
    static CarEntry entry(int carNmbr, int carType, std::optional<int> raceType, const QString& number,
                          const QString& driver, std::optional<Currency> salary = Currency(),
                          bool typeAskedLast = false) {
        // Number 0 becomes an empty optional, which the rules take as an entry not yet stored. An
        // empty salary optional stands for a salary that would not parse.
        return {carNmbr == 0 ? std::nullopt : std::optional<int>(carNmbr),
                carType,
                raceType,
                number,
                driver,
                salary,
                typeAskedLast};
    }
    // The rule's verdict, answering its question with answer and keeping what it asked.
    CarRefusal check(const CarEntry& car, int answer = AnswerYes) {
        // The callback records the text, title and buttons of each question the rule asks, and
        // answers every question with the same value.
        return carRefusal(car, [this, answer](const QString& text, const QString& title, MsgButtons buttons) {
            asked << text + " | " + title + " | " + QString::number(int(buttons));
            return answer;
        });
    }

    // Each test gets a fresh data file, rebuilt by SetUp.
    TestDataFile data;
    // Collects the questions asked; tests clear it or expect it empty.
    QStringList asked;
};

TEST_F(CarRules, RefusalsComeInOrderWithTheFieldTheyConcern) {
    // Pairs an entry with the field and the exact text the first failing rule must report.
    struct Case {
        const char* what;
        CarEntry car;
        CarField field;
        QString text;
    };
    // Each case breaks its rule and every later one, so the first failing rule shows.
    const Case cases[] = {
        {"race type", entry(0, 1, std::nullopt, "", "", std::nullopt), CarField::RaceType,
         "Race Type is a required field"},
        {"number", entry(0, 1, 1, "  ", "", std::nullopt), CarField::CarNumber, "Car Number is a required field"},
        {"duplicate car, as stored", entry(0, 1, 1, " 24 ", "", std::nullopt), CarField::CarNumber, "Duplicate Car"},
        {"a car needs a driver", entry(0, 1, 1, "25", " ", std::nullopt), CarField::Driver,
         "Driver is a required field"},
        {"driver", entry(0, 2, 1, "9", "", std::nullopt), CarField::Driver, "Driver is a required field"},
        {"duplicate driver, before the name question", entry(0, 2, 1, "9", "blue driver ", std::nullopt),
         CarField::Driver, "Duplicate Driver"},
        {"second bonus", entry(0, 3, 1, "", "", std::nullopt), CarField::RaceType,
         "You can only have one Bonus type per Race Type."},
        // The panel and the import ask for the type before the number and the name; the car editor after them.
        {"no type", entry(0, 0, 1, "", "", std::nullopt), CarField::CarType, "You must define this as a Car or Driver"},
        {"no type, in the car editor: the number", entry(0, 0, 1, " ", "", std::nullopt, true), CarField::CarNumber,
         "Car Number is a required field"},
        {"no type, in the car editor: the driver", entry(0, 0, 1, "24", " ", std::nullopt, true), CarField::Driver,
         "Driver is a required field"},
        {"no type, in the car editor, last", entry(0, 0, 1, "24", "Blue Driver", std::nullopt, true), CarField::CarType,
         "You must define this as a Car or Driver"},
        {"held car's race type", entry(500, 1, 2, "24", "Red Driver", std::nullopt), CarField::RaceType,
         "Can not change Race Type.\r\nThis Car is a member of at least one Team for the current Race Type."},
        {"salary", entry(0, 1, 1, "25", "New Driver", std::nullopt), CarField::Salary,
         "Invalid Salary amount\r\nType the amount in the form 1,234.56"},
    };
    // With the American locale, the salary message shows the form "1,234.56".
    ScopedLocale us(ScopedLocale::american());
    for (const Case& c : cases) {
        const CarRefusal refusal = check(c.car);
        EXPECT_TRUE(refusal.refused()) << c.what;
        EXPECT_EQ(refusal.field, c.field) << c.what;
        EXPECT_EQ(refusal.text, c.text) << c.what;
    }
    // None of these cases reaches the driver-name question. Even the salary case is a car, whose
    // driver name is never asked about.
    EXPECT_TRUE(asked.isEmpty()) << qPrintable(asked.join('\n'));
    // Checking writes nothing: the six rows from SetUp are still the only ones.
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM cars"), 6);

    // The salary message follows the locale, giving "1.234,56" under German.
    ScopedLocale de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(check(entry(0, 1, 1, "25", "New Driver", std::nullopt)).text,
              "Invalid Salary amount\r\nType the amount in the form 1.234,56");
    // A valid salary of 1250.005 lets the same entry pass.
    EXPECT_FALSE(check(entry(0, 1, 1, "25", "New Driver", Currency::fromUnits(12500050))).refused());
}

TEST_F(CarRules, DuplicatesAreScopedByRaceTypeAndCarType) {
    // A car number or driver name is a duplicate only within the same race type and car type, and
    // never of the stored entry itself.
    EXPECT_FALSE(check(entry(0, 1, 2, "24", "Red Driver")).refused());   // another race type
    EXPECT_FALSE(check(entry(500, 1, 1, "24", "Red Driver")).refused()); // the stored car itself
    EXPECT_FALSE(check(entry(0, 1, 1, "88", "Blue Driver")).refused());  // a car may carry a driver's name
    EXPECT_FALSE(check(entry(0, 2, 1, "24", "Grey Driver")).refused());  // a driver a car's number
    EXPECT_FALSE(check(entry(501, 2, 1, "7", "Blue Driver")).refused());
    // The duplicate checks also stand alone and return the refusal text, or an empty string when
    // there is none.
    EXPECT_EQ(duplicateCarRefusal(entry(0, 1, 1, "24", "")), "Duplicate Car");
    EXPECT_EQ(duplicateCarRefusal(entry(0, 1, 6, "24", "")), "");
    EXPECT_EQ(duplicateDriverRefusal(entry(0, 2, 1, "", "BLUE DRIVER")), "Duplicate Driver");
    EXPECT_EQ(duplicateDriverRefusal(entry(501, 2, 1, "", "Blue Driver")), "");
}

// The posting pays every team's bonus through the one entry of the race type.
TEST_F(CarRules, OneTopBonusEntryPerRaceType) {
    // The stored entry itself saves, and needs neither a number nor a name; so does a new one for a
    // race type without one.
    EXPECT_FALSE(check(entry(502, 3, 1, "Top Bonus", "Top Bonus")).refused());
    // Race type 2 has no bonus entry, so a new one passes without a number or a name.
    EXPECT_FALSE(check(entry(0, 3, 2, "", "")).refused());
    // Race type 6 already holds 505, so a second one is refused.
    EXPECT_EQ(check(entry(0, 3, 6, "", "")).text, "You can only have one Bonus type per Race Type.");
    // Nor may a stored entry move to a race type that has its own.
    const CarRefusal moved = check(entry(502, 3, 6, "Top Bonus", "Top Bonus"));
    EXPECT_EQ(moved.field, CarField::RaceType);
    EXPECT_EQ(moved.text, "You can only have one Bonus type per Race Type.");
    // Race type 2 has no bonus entry, so 502 may move there.
    EXPECT_FALSE(check(entry(502, 3, 2, "Top Bonus", "Top Bonus")).refused());
}

// Read from the data file at the save, whatever race type the window was opened with.
TEST_F(CarRules, AStoredEntryKeepsItsRaceTypeAndKindWhileHeldOrWithResults) {
    // The race type is locked by results as well as by holdings; 503 has a result in race 1.
    EXPECT_EQ(check(entry(503, 1, 2, "30", "Green Driver")).text,
              "Can not change Race Type.\r\nThis Car has Results for at least one Race.");
    // Car 504 has neither a holding nor a result, so its race type may change.
    EXPECT_FALSE(check(entry(504, 1, 2, "31", "White Driver")).refused());
    EXPECT_FALSE(check(entry(500, 1, 1, "24", "Red Driver")).refused()); // its own race type
    // The holding belongs to stored car 500, so a new entry with the same text and driver is not
    // held by it.
    EXPECT_FALSE(check(entry(0, 1, 2, "24", "Red Driver")).refused());   // a new entry is never held
    // Its kind as well: the results and the picks are of a car.
    EXPECT_EQ(check(entry(503, 2, 1, "30", "Green Driver")).text,
              "Can not change Car Type.\r\nThis Car has Results for at least one Race.");
    // Changing both race type and car type reports the race type, the first rule checked.
    const CarRefusal held = check(entry(500, 3, 2, "24", "Red Driver"));
    EXPECT_EQ(held.field, CarField::RaceType); // the race type is met first
    // Car 500's holding has ended, yet it still locks the car type.
    EXPECT_EQ(check(entry(500, 2, 1, "24", "Red Driver")).field, CarField::CarType);
    // With nothing attached, 504 may become a driver.
    EXPECT_FALSE(check(entry(504, 2, 1, "31", "White Driver")).refused());
    // Held since the window read it: refused all the same.
    addHolding({.team = 600, .car = 504, .from = "2024-03-01"});
    // The holding added just above, with no end, is found at check time, so 504 is now locked.
    EXPECT_EQ(check(entry(504, 1, 2, "31", "White Driver")).field, CarField::RaceType);
    EXPECT_EQ(check(entry(504, 2, 1, "31", "White Driver")).text,
              "Can not change Car Type.\r\nThis Car is a member of at least one Team for the current Race Type.");
}

// Only a new driver's name is confirmed, with a Yes/No/Cancel question. Any answer but Yes refuses
// on the driver field with no text, since the user already answered.
TEST_F(CarRules, ANewDriversNameIsConfirmedBeforeTheSalary) {
    for (int answer : {AnswerNo, AnswerCancel}) {
        asked.clear();
        const CarRefusal refusal = check(entry(0, 2, 1, "12", "Grey Driver"), answer);
        EXPECT_EQ(refusal.field, CarField::Driver);
        EXPECT_EQ(refusal.text, "") << "the answer is the user's own";
        EXPECT_EQ(asked, QStringList{"Driver name can not be changed once the Driver is saved.\r\nAre you sure the "
                                     "name is spelled correctly? | Quorvanti | " +
                                     QString::number(int(MsgButtons::YesNoCancel))});
    }
    asked.clear();
    // Answering Yes lets the entry pass.
    EXPECT_FALSE(check(entry(0, 2, 1, "12", "Grey Driver")).refused());
    // Given Yes, the same entry with a salary that would not parse is refused on the salary field.
    // So the question comes before the salary check, and two questions in all were asked.
    EXPECT_EQ(check(entry(0, 2, 1, "12", "Grey Driver", std::nullopt)).field, CarField::Salary);
    EXPECT_EQ(asked.size(), 2);
    // Once stored the name is final: nothing to ask. Nor is a car's driver name asked about.
    asked.clear();
    // A stored driver's name cannot change, so nothing is asked and the No answer is never used.
    EXPECT_FALSE(check(entry(501, 2, 1, "7", "Blue Driver"), AnswerNo).refused());
    EXPECT_FALSE(check(entry(0, 1, 1, "12", "Grey Driver"), AnswerNo).refused());
    EXPECT_TRUE(asked.isEmpty());
}
