/*
 * Checks how race results are saved, loaded, counted and checked against a test data file. Each
 * test opens a fresh TestDataFile, seeds races, results and postings through the Rows helpers,
 * then drives cResultsCollection or cResults and reads the tables back with SQL counts. Saving a
 * collection replaces a race's results and removes its postings, and the failure test adds SQLite
 * triggers to show that a save that fails part way changes nothing. The last tests call
 * placeClashes, resultsRefusal and resultNumberRefusal directly, and several tests end by
 * asserting that no message box was shown.
 */
#include "Rows.h"
#include "TestDataFile.h"
#include "posting/cResults.h"
#include "posting/cResultsCollection.h"
#include "rules/ResultRules.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Posted rows of the race in two leagues.
void post(int race) {
    // Both leagues get the same rows, so each call adds two team_results rows and two
    // team_results_summary rows, and postingsOf7 reads 4 after post(7).
    for (int league : {1, 2}) {
        addTeamResult({.race = race, .car = 5, .team = 1, .league = league});
        addSummary({.race = race, .team = 1, .league = league, .points = 40, .place = 1});
    }
}

// Car numbers in the collection's iteration order, so a whole load can be compared with one QList.
QList<int> cars(const cResultsCollection& list) {
    QList<int> out;
    for (const cResults& r : list)
        out.append(r.carNmbr());
    return out;
}

// Adds the posting rows of race 7 in both posting tables: 0 means fully unposted, 4 means both
// leagues still posted.
const char* postingsOf7 = "SELECT (SELECT count(*) FROM team_results WHERE race_nmbr = 7)"
                          " + (SELECT count(*) FROM team_results_summary WHERE race_nmbr = 7)";

} // namespace

TEST(Results, SavingReplacesTheRaceResultsAndRemovesItsPostings) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addRace({.nmbr = 7, .name = "Race 7", .track = "Track", .date = "2024-03-01", .status = 1});
    addRace({.nmbr = 8, .name = "Race 8", .track = "Track", .date = "2024-03-08", .status = 1});
    addResult({.car = 5, .race = 7, .place = 1, .adjustment = 7});
    addResult({.car = 6, .race = 7, .place = 2, .adjustment = 7});
    addResult({.car = 5, .race = 8, .place = 3, .adjustment = 7});
    post(7);
    post(8);

    cResultsCollection list;
    // The Add arguments are race, car, place, fast qualifier, laps led, qualified and adjustment,
    // as the reads after the load show: car 12 comes back with 40 laps led, fast qualifier 1 and
    // qualified 2.
    list.Add(7, 12, 1, 1, 40, 2, -3);
    list.Add(7, 5, 2, 0, 10, 1, 0);
    ASSERT_TRUE(list.insertResults());
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM results WHERE race_nmbr = 7"), 2);
    // Car 6 was in race 7 before the save but is not in the new list, so the save drops the old
    // rows rather than merging with them.
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM results WHERE race_nmbr = 7 AND car_nmbr = 6"), 0);
    // Here the adjustment given to Add is stored as given, unlike cResults::updateRow in the
    // import test, which keeps the stored one.
    EXPECT_EQ(TestDataFile::count("SELECT adjustment FROM results WHERE race_nmbr = 7 AND car_nmbr = 12"), -3);
    EXPECT_EQ(TestDataFile::count(postingsOf7), 0); // unposted in both leagues
    // Race 8's postings and result stay: only the race the list holds is touched.
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM team_results WHERE race_nmbr = 8"), 2);
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM results WHERE race_nmbr = 8"), 1);

    cResultsCollection back;
    EXPECT_EQ(back.load(7), 2);
    // Added as 12 then 5 but with places 1 and 2, they load in place order; Item counts from 1, so
    // Item(1) is car 12.
    EXPECT_EQ(cars(back), (QList<int>{12, 5})); // by place
    EXPECT_EQ(back.Item(1)->lapsLead(), 40);
    EXPECT_EQ(back.Item(1)->fastQual(), 1);
    EXPECT_EQ(back.Item(1)->qualified(), 2);
    EXPECT_TRUE(data.ui().boxes.isEmpty());

    cResultsCollection empty;
    // An empty list saves successfully and deletes nothing: cars 12 and 5 of race 7 and car 5 of
    // race 8 remain.
    EXPECT_TRUE(empty.insertResults());
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM results"), 3);
}

TEST(Results, AFailedSaveLeavesResultsAndPostingsAsTheyWere) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addRace({.nmbr = 7, .name = "Race 7", .track = "Track", .date = "2024-03-01", .status = 1});
    addResult({.car = 5, .race = 7, .place = 1, .adjustment = 7});
    addResult({.car = 6, .race = 7, .place = 2, .adjustment = 7});
    post(7);
    // The trigger aborts only the insert of car 99, the second of three, so car 12 is already
    // written when the save fails; the checks after it show that insert and the posting delete are
    // undone.
    TestDataFile::exec("CREATE TRIGGER refuse_99 BEFORE INSERT ON results WHEN NEW.car_nmbr = 99"
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END");

    cResultsCollection list;
    list.Add(7, 12, 1, 0, 0, 0, 0);
    list.Add(7, 99, 2, 0, 0, 0, 0);
    list.Add(7, 13, 3, 0, 0, 0, 0);
    EXPECT_FALSE(list.insertResults());
    // The failing statement's SQLite message reaches exactly one box.
    ASSERT_EQ(data.ui().boxes.size(), 1);
    EXPECT_TRUE(data.ui().boxes[0].text.contains("refused"));
    EXPECT_EQ(
        TestDataFile::scalar("SELECT group_concat(car_nmbr) FROM (SELECT car_nmbr FROM results ORDER BY car_nmbr)")
            .toString(),
        "5,6");
    EXPECT_EQ(TestDataFile::count(postingsOf7), 4);

    // A failing delete of the postings also changes nothing.
    TestDataFile::exec("DROP TRIGGER refuse_99");
    // Now the delete of race 7's old results is refused; the save reports failure, and both the
    // four posting rows and the two old results are still there.
    TestDataFile::exec("CREATE TRIGGER keep_results BEFORE DELETE ON results BEGIN SELECT RAISE(ABORT, 'kept'); END");
    cResultsCollection second;
    second.Add(7, 12, 1, 0, 0, 0, 0);
    EXPECT_FALSE(second.insertResults());
    EXPECT_EQ(TestDataFile::count(postingsOf7), 4);
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM results WHERE race_nmbr = 7"), 2);
}

TEST(Results, DeletesOfPostingsAndResults) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addRace({.nmbr = 7, .name = "Race 7", .track = "Track", .date = "2024-03-01", .status = 1});
    addResult({.car = 5, .race = 7, .place = 1, .adjustment = 7});
    cResultsCollection list;
    // Deleting the postings of a race that has none counts as success.
    EXPECT_TRUE(list.deletePosting(7)); // never posted
    post(7);
    EXPECT_TRUE(list.deletePosting(7));
    EXPECT_EQ(TestDataFile::count(postingsOf7), 0);
    // deletePosting leaves the race's results in place; deleteResults below removes results and
    // postings together.
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM results WHERE race_nmbr = 7"), 1);
    post(7);
    EXPECT_TRUE(list.deleteResults(7));
    EXPECT_EQ(TestDataFile::count(postingsOf7) + TestDataFile::count("SELECT count(*) FROM results"), 0);
}

TEST(Results, MostLapsLedReturnsEveryTiedCar) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addRace({.nmbr = 7, .name = "Race 7", .track = "Track", .date = "2024-03-01", .status = 1});
    addResult({.car = 1, .race = 7, .place = 1, .lapsLed = 40, .adjustment = 7});
    addResult({.car = 2, .race = 7, .place = 2, .lapsLed = 12, .adjustment = 7});
    addResult({.car = 3, .race = 7, .place = 3, .lapsLed = 40, .adjustment = 7});
    addResult({.car = 4, .race = 7, .place = 0, .adjustment = 7});
    {
        cResultsCollection most;
        // Cars 1 and 3 both led 40 laps, the maximum, so both come back; car 2 with 12 does not.
        EXPECT_EQ(most.loadMostLapsLed(7), 2);
        EXPECT_EQ(cars(most), (QList<int>{1, 3}));
    }
    {
        cResultsCollection led;
        // Three of the four results: car 4, with no laps led and place 0, is left out.
        EXPECT_EQ(led.loadLapsLed(7), 3);
    }
    // Nobody led a lap: everyone is tied at 0, so every result comes back; the posting pays only
    // the placed ones.
    addRace({.nmbr = 8, .name = "Race 8", .track = "Track", .date = "2024-03-08", .status = 1});
    addResult({.car = 1, .race = 8, .place = 1, .adjustment = 7});
    addResult({.car = 2, .race = 8, .place = 2, .adjustment = 7});
    addResult({.car = 3, .race = 8, .place = 0, .adjustment = 7});
    {
        cResultsCollection most;
        // All three come back, car 3 with place 0 included.
        EXPECT_EQ(most.loadMostLapsLed(8), 3);
    }
    {
        cResultsCollection noResults;
        // Race 9 has no results at all: nothing loads and the count is 0.
        EXPECT_EQ(noResults.loadMostLapsLed(9), 0);
    }
    // Only car 2 gets the fast-qualifier flag, so exactly that result loads.
    TestDataFile::exec("UPDATE results SET fast_qual = 1 WHERE race_nmbr = 7 AND car_nmbr = 2");
    cResultsCollection fast;
    EXPECT_EQ(fast.loadFastQualifier(7), 1);
    EXPECT_EQ(fast.Item(1)->carNmbr(), 2);
    EXPECT_TRUE(data.ui().boxes.isEmpty());
}

TEST(Results, PlacesAndExistenceChecks) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    cResultsCollection list;
    // An empty list has no place for any car, so 0.
    EXPECT_EQ(list.getPlace(5), 0);
    list.Add(7, 5, 3, 0, 0, 0, 0);
    list.Add(7, 5, 9, 0, 0, 0, 0);
    // Car 5 is held twice; the first entry's place, 3, is returned.
    EXPECT_EQ(list.getPlace(5), 3);

    addRace({.nmbr = 7, .name = "Race 7", .track = "Track", .date = "2024-03-01", .status = 1});
    addResult({.car = 5, .race = 7, .place = 1, .adjustment = 7});
    cResultsCollection fresh;
    // raceExists loads the race into the list, which is why Count is 1 afterwards.
    EXPECT_TRUE(fresh.raceExists(7));
    EXPECT_EQ(fresh.Count(), 1);
    addResult({.car = 6, .race = 7, .place = 2, .adjustment = 7}); // not seen: the list answers from what it holds
    // Car 6 was added to the table after the load, so carExists, answering from the held rows,
    // says no.
    EXPECT_FALSE(fresh.carExists(6));
    EXPECT_TRUE(fresh.carExists(5));
    EXPECT_EQ(fresh.Count(), 1);
}

TEST(Results, SeasonCountsAndCurrentRace) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addLeague({.nmbr = 500, .name = "L"});
    addRace({.nmbr = 7, .name = "Race 7", .track = "Track", .date = "2024-03-01", .status = 1});
    addRace({.nmbr = 8, .name = "Race 8", .track = "Track", .date = "2024-03-08", .status = 1});
    addRace({.nmbr = 9, .name = "Race 9", .track = "Track", .date = "2024-03-08", .status = 1});
    addRace({.nmbr = 20, .name = "Race 20", .track = "Track", .date = "2024-05-01", .raceType = 2, .status = 1});
    addResult({.car = 5, .race = 7, .place = 1, .qualified = 1, .adjustment = 7});
    addResult({.car = 5, .race = 8, .place = 0, .qualified = 4, .adjustment = 7});
    addResult({.car = 5, .race = 9, .place = 7, .qualified = 1, .adjustment = 7});
    addResult({.car = 5, .race = 20, .place = 1, .qualified = 1, .adjustment = 7}); // another race type: never counted

    cResults r;
    // Only race 7's win counts; race 20 is also a win but of race type 2.
    EXPECT_EQ(r.wins(500, 5), 1);
    // Race 8 has no finishing place: no top finish.
    EXPECT_EQ(r.top5s(500, 5), 1);
    // Races 7 and 9: place 7 is within ten.
    EXPECT_EQ(r.top10s(500, 5), 2);
    // Qualified 1 in races 7 and 9 gives two poles; in race 8 the car qualified 4.
    EXPECT_EQ(r.poles(500, 5), 2);
    EXPECT_EQ(r.wins(500, 6), 0);

    // Two races of the type on the latest date: the higher number is the later one.
    EXPECT_EQ(r.currentRaceNmbr(1), 9);
    TestDataFile::exec("DELETE FROM results WHERE race_nmbr = 9");
    // With race 9's results gone, race 9 is no longer current, so only races holding results are
    // considered, and race 8 is next.
    EXPECT_EQ(r.currentRaceNmbr(1), 8);
    // No race of type 3 exists, so 0.
    EXPECT_EQ(r.currentRaceNmbr(3), 0);
    EXPECT_TRUE(data.ui().boxes.isEmpty());
}

TEST(Results, ImportedAgainKeepsTheStoredAdjustment) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addResult({.car = 5, .race = 7, .place = 1, .adjustment = 7}); // adjustment 7
    cResults again;
    again.setRaceNmbr(7);
    again.setCarNmbr(5);
    again.setPlace(4);
    again.setLapsLead(3);
    again.setAdjustment(0);
    EXPECT_TRUE(again.insertRow()); // the key drops it silently
    EXPECT_TRUE(again.updateRow());
    // Still one row: the insert added nothing.
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM results"), 1);
    EXPECT_EQ(TestDataFile::count("SELECT place FROM results"), 4);
    EXPECT_EQ(TestDataFile::count("SELECT laps_led FROM results"), 3);
    // The update rewrote place and laps led from the object but not the adjustment: 7 is still
    // stored though the object holds 0.
    EXPECT_EQ(TestDataFile::count("SELECT adjustment FROM results"), 7);
    EXPECT_TRUE(again.deleteRow());
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM results"), 0);
}

TEST(Results, ValidateDataNamesDuplicateCarsAndPlaces) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addCar({.nmbr = 512, .txt = "12"});
    addCar({.nmbr = 524, .txt = "24"});

    cResultsCollection valid;
    valid.Add(7, 512, 1, 0, 0, 0, 0);
    valid.Add(7, 524, 2, 0, 0, 0, 0);
    valid.Add(7, 600, 0, 0, 0, 0, 0);
    valid.Add(7, 601, 0, 0, 0, 0, 0); // several results without a place are fine
    // Places of 0 are not compared, so two unplaced cars raise no clash; an empty string means no
    // problem.
    EXPECT_EQ(valid.validateData(), "");

    cResultsCollection sameCarSamePlace;
    sameCarSamePlace.Add(7, 512, 3, 0, 0, 0, 0);
    sameCarSamePlace.Add(7, 512, 3, 0, 0, 0, 0);
    // Two identical entries give one car line and one place line; the car is named by its text 12,
    // not its entry number 512, each line ends with CR LF, and place lines start with a space.
    EXPECT_EQ(sameCarSamePlace.validateData(),
              "Car Number 12 exists more than once.\r\n Place 3 exists more than once.\r\n");

    // One line per pair: a car entered three times gives three lines; a place shared by two
    // different cars gives one.
    cResultsCollection three;
    three.Add(7, 524, 1, 0, 0, 0, 0);
    three.Add(7, 524, 2, 0, 0, 0, 0);
    three.Add(7, 524, 4, 0, 0, 0, 0);
    three.Add(7, 512, 4, 0, 0, 0, 0);
    // Three entries of car 24 form three pairs (places 1-2, 1-4, 2-4), hence three lines; place 4
    // is shared by just one pair.
    EXPECT_EQ(three.validateData(), "Car Number 24 exists more than once.\r\n"
                                    "Car Number 24 exists more than once.\r\n"
                                    "Car Number 24 exists more than once.\r\n"
                                    " Place 4 exists more than once.\r\n");

    cResultsCollection unknownCar;
    unknownCar.Add(7, 999, 1, 0, 0, 0, 0);
    unknownCar.Add(7, 999, 2, 0, 0, 0, 0);
    // Car 999 is not in the cars table, so its text is empty and the message holds two spaces; its
    // places differ, so there is no place line.
    EXPECT_EQ(unknownCar.validateData(), "Car Number  exists more than once.\r\n");

    // The entries the grid offers for a race of race type 1 scored by cars, one line each.
    addRace({.nmbr = 7, .name = "Spring 200"});
    addCar({.nmbr = 530, .raceType = 6, .txt = "30"});
    addCar({.nmbr = 531, .carType = 2, .txt = "31", .driver = "Ann Hale"});
    addCar({.nmbr = 532, .carType = 3, .txt = "Top Bonus"});
    cResultsCollection entries;
    entries.Add(7, 512, 1, 1, 0, 0, 0);
    entries.Add(7, 530, 2, 0, 0, 0, 0);
    entries.Add(7, 531, 3, 0, 0, 0, 0);
    entries.Add(7, 532, 4, 0, 0, 0, 0);
    entries.Add(7, 533, 5, 0, 0, 0, 0);
    entries.Add(7, 524, 6, 2, 0, 0, 0);
    // One line for each refused entry, in entry order: 530 is of another race type, 531 is a
    // driver entry in a race scored by cars, 532 is the Top Bonus entry, 533 is unknown, and 524's
    // fast-qualifier value 2 is out of range; 512 passes.
    EXPECT_EQ(
        resultsRefusal(entries, 1, 1).toStdString(),
        "car 30 (entry number 530) is of race type F1, race Spring 200 (race number 7) of race type Wexford Cup.\r\n"
        "driver Ann Hale (entry number 531) cannot have results in race Spring 200 (race number 7), which is "
        "scored by cars.\r\n"
        "car Top Bonus (entry number 532) is the Top Bonus entry, which has no results of its own.\r\n"
        "car/driver 533 does not exist.\r\n"
        "the fastest qualifier is 1 (yes) or 0 (no), not 2.\r\n");
    cResultsCollection offered;
    offered.Add(7, 512, 1, 1, 0, 0, 0);
    offered.Add(7, 524, 2, 0, 0, 0, 0);
    // Entries of the race's type with valid flags give an empty refusal.
    EXPECT_EQ(resultsRefusal(offered, 1, 1), "");
    EXPECT_TRUE(data.ui().boxes.isEmpty());
}

// Every two results on one place but 0, in the order of the results: the race window's check and the
// import's both go by it.
TEST(Results, PlaceClashesAreEveryTwoResultsOnOnePlaceButZero) {
    // Each pair is a place then a car. Place 3 holds cars 1, 5 and 7, giving three clashes in the
    // order the results appear; the two results on place 0 give none.
    const QList<PlaceClash> clashes = placeClashes({{3, 1}, {0, 2}, {3, 5}, {0, 6}, {1, 4}, {3, 7}});
    std::vector<std::array<int, 3>> found;
    for (const PlaceClash& c : clashes)
        found.push_back({c.place, c.cars[0], c.cars[1]});
    EXPECT_EQ(found, (std::vector<std::array<int, 3>>{{3, 1, 5}, {3, 1, 7}, {3, 5, 7}}));
    // Only place 0 repeats, so there is no clash.
    EXPECT_TRUE(placeClashes({{0, 1}, {0, 2}, {1, 3}}).isEmpty());
}

// What a result's numbers may be, for the results grid and the import alike: whole numbers their
// columns keep, never below 0 but for an adjustment, refused in words that name the range.
TEST(Results, AResultsNumbersAreWholeNumbersItsColumnsKeep) {
    // value is the parsed number, or nullopt when the text is no number; shown is the text as
    // entered, which the refusal quotes.
    struct Case {
        ResultNumber which;
        std::optional<double> value;
        const char* shown;
        const char* refusal;
    };
    // Each row traces one boundary: 32767 passes and 32768 fails; 2 shown as 2.0 is whole and
    // passes; only Adjustment allows negatives, down to -32768; the shown text is trimmed before
    // quoting, and a 45-character text is cut to 37 characters plus an ellipsis.
    const Case cases[] = {
        {ResultNumber::Place, 0, "0", ""},
        {ResultNumber::Place, 32767, "32767", ""},
        {ResultNumber::Place, 32768, "32768", "Place \"32768\" is not a whole number from 0 to 32767."},
        {ResultNumber::Qualified, 2, "2.0", ""},
        {ResultNumber::Qualified, -3, "-3", "Qualified \"-3\" is not a whole number from 0 to 32767."},
        {ResultNumber::LapsLed, 1.5, "1.5", "Laps Led \"1.5\" is not a whole number from 0 to 32767."},
        {ResultNumber::LapsLed, -5, "-5", "Laps Led \"-5\" is not a whole number from 0 to 32767."},
        {ResultNumber::LapsLed, std::nullopt, "x", "Laps Led \"x\" is not a whole number from 0 to 32767."},
        {ResultNumber::Adjustment, -32768, "-32768", ""},
        {ResultNumber::Adjustment, -32769, "-32769",
         "Adjustment \"-32769\" is not a whole number from -32768 to 32767."},
        {ResultNumber::Adjustment, -0.5, " -0.5 ", "Adjustment \"-0.5\" is not a whole number from -32768 to 32767."},
        {ResultNumber::Place, std::nullopt, "123456789012345678901234567890123456789012345",
         "Place \"1234567890123456789012345678901234567...\" is not a whole number from 0 to 32767."},
    };
    // The shown text is streamed on failure so a failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(resultNumberRefusal(c.which, c.value, QString::fromLatin1(c.shown)), QLatin1String(c.refusal))
            << c.shown;
}
