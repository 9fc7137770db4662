/*
 * Checks races against a fresh data file in each test. Rows are seeded with the add* helpers, then
 * cRaces, cRacesCollection, cResultsCollection and the rule functions are called, and the outcome
 * is read back through those objects or through direct SQL. Most tests end by checking that no
 * message box was shown, so a refusal or failure counts only where a box is expected.
 */
#include "Rows.h"
#include "TestDataFile.h"
#include "posting/cRaces.h"
#include "posting/cRacesCollection.h"
#include "posting/cResultsCollection.h"
#include "rules/RaceRules.h"

#include <gtest/gtest.h>

namespace {

// Keeps the collection's own order, so a comparison with a QList checks the sequence as well as
// which races are there.
QList<int> numbers(const cRacesCollection& races) {
    QList<int> out;
    for (const cRaces& r : races)
        out.append(r.raceNmbr());
    return out;
}

// A season of two race types whose dates interleave, with two type-1 races on 3/15:
//   type 1: 10 (3/1), 12 (3/15), 13 (3/15), 15 (4/1)
//   type 2:  9 (3/1), 11 (3/10), 14 (3/20)
void interleavedSeason() {
    addRace({.nmbr = 9, .name = "Race 9", .track = "Track", .date = "2024-03-01", .raceType = 2, .status = 1});
    // Rows that leave .raceType out are the type-1 races of the listing above. No row sets
    // .carType, so all seven share car type 1, the value race 12 is later read back with.
    addRace({.nmbr = 10, .name = "Race 10", .track = "Track", .date = "2024-03-01", .status = 1});
    addRace({.nmbr = 11, .name = "Race 11", .track = "Track", .date = "2024-03-10", .raceType = 2, .status = 1});
    addRace({.nmbr = 12, .name = "Race 12", .track = "Track", .date = "2024-03-15", .status = 1});
    addRace({.nmbr = 13, .name = "Race 13", .track = "Track", .date = "2024-03-15", .status = 1});
    addRace({.nmbr = 14, .name = "Race 14", .track = "Track", .date = "2024-03-20", .raceType = 2, .status = 1});
    addRace({.nmbr = 15, .name = "Race 15", .track = "Track", .date = "2024-04-01", .status = 1});
}

} // namespace

TEST(Races, NewKeysStartAt500) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    cRaces first;
    first.setRaceName("Opener");
    first.setRaceDate(QDate(2024, 2, 18));
    ASSERT_TRUE(first.CommitChanges());
    // On an empty table the first key is 500.
    EXPECT_EQ(first.raceNmbr(), 500);
    // No status chosen: stored as the one whose pages carry no status line.
    EXPECT_EQ(TestDataFile::scalar("SELECT race_status_name FROM races JOIN race_status_dm USING (race_status_nmbr)"
                                   " WHERE race_nmbr = 500")
                  .toString(),
              "Scheduled");

    TestDataFile::exec("DELETE FROM races");
    // Imported numbers below 500 do not move the start: the next insert still gets 500.
    for (int n = 1; n <= 20; ++n)
        addRace(
            {.nmbr = n, .name = QStringLiteral("Race %1").arg(n), .track = "Track", .date = "2024-01-01", .status = 1});
    cRaces afterImport;
    afterImport.setRaceDate(QDate(2024, 3, 1));
    ASSERT_TRUE(afterImport.insertRow());
    EXPECT_EQ(afterImport.raceNmbr(), 500);

    // With 500 stored by insertRow and 501 to 503 added here, the highest key is 503, so the next
    // commit gets 504.
    for (int n = 501; n <= 503; ++n)
        addRace(
            {.nmbr = n, .name = QStringLiteral("Race %1").arg(n), .track = "Track", .date = "2024-01-01", .status = 1});
    cRaces next;
    next.setRaceDate(QDate(2024, 3, 2));
    ASSERT_TRUE(next.CommitChanges());
    EXPECT_EQ(next.raceNmbr(), 504);
    EXPECT_TRUE(data.ui().boxes.isEmpty());
}

TEST(Races, RoundTripsTextsDatesAndCopies) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    cRaces race;
    // Apostrophes check that texts reach the table quoted and come back whole.
    race.setRaceName("Driver's 500");
    race.setTrackName("O'Reilly Speedway");
    race.setRaceDate(QStringLiteral("2/18/2024"));
    race.setRaceTypeNmbr(1);
    race.setCarTypeNmbr(2);
    race.setRaceStatusNmbr(3);
    ASSERT_TRUE(race.CommitChanges());
    // The month/day/year text is stored in ISO form.
    EXPECT_EQ(TestDataFile::scalar("SELECT race_dt FROM races").toString(), "2024-02-18");

    cRaces back;
    ASSERT_TRUE(back.load(race.raceNmbr()));
    EXPECT_EQ(back.raceName(), "Driver's 500");
    EXPECT_EQ(back.trackName(), "O'Reilly Speedway");
    EXPECT_EQ(back.raceDate(), QDate(2024, 2, 18));
    EXPECT_EQ(back.carTypeNmbr(), 2);
    EXPECT_EQ(back.raceStatusNmbr(), 3);

    // The copy is a separate object: its new track leaves back unchanged. Its commit updates the
    // same row, so exactly one row holds the new track.
    auto copy = back.copy();
    copy->setTrackName("Elsewhere");
    ASSERT_TRUE(copy->CommitChanges()); // an update: the number is kept
    EXPECT_EQ(copy->raceNmbr(), race.raceNmbr());
    EXPECT_EQ(back.trackName(), "O'Reilly Speedway");
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM races WHERE track_name = 'Elsewhere'"), 1);

    back.setRaceDate(QStringLiteral("not a date"));
    EXPECT_FALSE(back.raceDate().isValid());
    // A failed load keeps every field, including the name set before it.
    EXPECT_FALSE(back.load(4711)); // missing race: object unchanged
    EXPECT_EQ(back.raceName(), "Driver's 500");
}

TEST(Races, PreviousRaceIsTheLatestEarlierOfItsTypeAndCarTypeWithResults) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    interleavedSeason();
    addRace({.nmbr = 16,
             .name = "Race 16",
             .track = "Track",
             .date = "2024-03-20",
             .carType = 2,
             .status = 1}); // scored by drivers
    // Race 13 was rained out and race 15 not run yet: neither has results.
    for (int n : {9, 10, 11, 12, 14, 16})
        addResult({.car = 1, .race = n, .place = 1});
    // Returns 0 when loadPrevious finds nothing, so a miss compares like a number.
    auto previousOf = [](int n) {
        cRaces r;
        return r.loadPrevious(n) ? r.raceNmbr() : 0;
    };
    // Race 9 of type 2 shares race 10's date; it must never be taken for a type-1 race.
    EXPECT_EQ(previousOf(12), 10);
    EXPECT_EQ(previousOf(13), 12); // same date, lower number
    // For 15 (4/1, type 1, car type 1) the earlier candidates are 10, 12 and 13. Race 13 has no
    // results, which leaves 12.
    EXPECT_EQ(previousOf(15), 12); // 13 has no results, 16 is of the other car type
    EXPECT_EQ(previousOf(14), 11);
    EXPECT_EQ(previousOf(11), 9);
    EXPECT_EQ(previousOf(16), 0); // the first driver race of its type
    // Arguments are race type, car type, then a race whose date is the cut-off. Type 1 with car
    // type 2 before 4/1 finds 16 (3/20). Type 1 with car type 1 before 3/20 finds 12, because 13
    // has no results.
    EXPECT_EQ(cRaces::previousRaceNmbr(1, 2, 15), 16);
    EXPECT_EQ(cRaces::previousRaceNmbr(1, 1, 16), 12);

    cRaces first;
    first.setRaceName("untouched");
    // Race 10 is the first type-1 race, so nothing is loaded and the object keeps its name and
    // number 0.
    EXPECT_FALSE(first.loadPrevious(10));
    EXPECT_EQ(first.raceName(), "untouched");
    EXPECT_EQ(first.raceNmbr(), 0);
}

TEST(Races, LaterAndEarlierRacesFollowTheSeasonOrder) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    interleavedSeason();
    {
        cRacesCollection later;
        // Race 13 counts as later than 12 because it has the same date and a higher number. Race
        // 14 is type 2 and is skipped. The return value is the number of races loaded.
        EXPECT_EQ(later.loadFutureRaces(12), 2);
        EXPECT_EQ(numbers(later), (QList<int>{13, 15}));
    }
    {
        cRacesCollection later;
        EXPECT_EQ(later.loadFutureRaces(10), 3);
        EXPECT_EQ(numbers(later), (QList<int>{12, 13, 15}));
    }
    {
        cRacesCollection later;
        EXPECT_EQ(later.loadFutureRaces(15), 0);
    }
    // Winners in 9 (other type), 10, 12 (twice) and 13; race 11 has results but no winner.
    addResult({.car = 1, .race = 9, .place = 1});
    addResult({.car = 1, .race = 10, .place = 1});
    addResult({.car = 1, .race = 12, .place = 1});
    addResult({.car = 2, .race = 12, .place = 1});
    addResult({.car = 1, .race = 13, .place = 1});
    addResult({.car = 1, .race = 11, .place = 2});
    {
        cRacesCollection earlier;
        // One entry per winning result row, so race 12 with two winners appears twice. Race 9 is
        // of the other type.
        earlier.loadPreviouRacesWithResults(15);
        EXPECT_EQ(numbers(earlier), (QList<int>{10, 12, 12, 13}));
    }
    {
        cRacesCollection earlier;
        // Race 12 shares race 13's date but has a lower number, so it counts as earlier; race 13
        // itself is left out.
        earlier.loadPreviouRacesWithResults(13);
        EXPECT_EQ(numbers(earlier), (QList<int>{10, 12, 12}));
    }
    {
        cRacesCollection earlier;
        EXPECT_EQ(earlier.loadPreviouRacesWithResults(14), 1); // 9; race 11 has no winner
        // Item is indexed from 1: with a single race loaded, Item(1) is that race.
        EXPECT_EQ(earlier.Item(1)->raceNmbr(), 9);
    }
    // The previous race's results: race 13 follows race 12 on the same date.
    cRaces race13;
    ASSERT_TRUE(race13.load(13));
    cResultsCollection previous;
    // The two rows are the two results of race 12.
    EXPECT_EQ(previous.loadPrevious(race13), 2);
    EXPECT_EQ(previous.Item(1)->raceNmbr(), 12);
    EXPECT_TRUE(data.ui().boxes.isEmpty());
}

TEST(Races, ListsAndMostCurrentRaces) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    interleavedSeason();
    addRace({.nmbr = 16,
             .name = "Race 16",
             .track = "Track",
             .date = "2024-03-15",
             .carType = 2,
             .status = 1}); // scored by drivers, same date as 12 and 13
    addResult({.car = 1, .race = 13, .place = 1});
    addResult({.car = 1, .race = 10, .place = 1});
    addResult({.car = 1, .race = 16, .place = 1});

    cRacesCollection all;
    // All eight races. A second load adds to the list instead of replacing it: type 1 with car
    // type 2 adds race 16, giving 9.
    EXPECT_EQ(all.load(), 8);
    EXPECT_EQ(all.load(1, 2), 9); // appends
    cRacesCollection drivers;
    EXPECT_EQ(drivers.load(std::nullopt, 2), 1);

    cRacesCollection withResults;
    // Only races with results of the given race type and car type, ordered by date. Race 16 has
    // results but car type 2.
    withResults.loadRacesWithResults(1, 1);
    EXPECT_EQ(numbers(withResults), (QList<int>{10, 13}));

    // Every race of the type on the latest date with results for cars.
    cRacesCollection current;
    // The date comes from the latest type-1, car-type-1 race with results (13 on 3/15). Then every
    // type-1 race of that date is taken, including 12 without results and 16 of the other car
    // type.
    current.loadMostCurrentRaceWithResults(1, 1);
    EXPECT_EQ(numbers(current), (QList<int>{12, 13, 16}));
    cRacesCollection none;
    EXPECT_EQ(none.loadMostCurrentRaceWithResults(3, 1), 0);

    // Only race 10 gets a team result, so it counts as posted although race 13 is later and has
    // results.
    addTeamResult({.race = 10, .car = 1, .team = 1, .league = 1});
    cRacesCollection posted;
    posted.loadMostCurrentRaceWithPostedResults(1);
    EXPECT_EQ(numbers(posted), (QList<int>{10}));
    cRacesCollection notPosted;
    EXPECT_EQ(notPosted.loadMostCurrentRaceWithPostedResults(2), 0);
}

TEST(Races, ExistenceChecksLoadOnlyAnEmptyList) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    interleavedSeason();
    cRacesCollection all;
    // On an empty list the check first loads all races, which is why the count is 7 afterwards.
    EXPECT_TRUE(all.raceTypeNmbrExists(2));
    EXPECT_FALSE(all.raceTypeNmbrExists(5));
    EXPECT_TRUE(all.carTypeNmbrExists(1));
    EXPECT_EQ(all.Count(), 7);

    cRacesCollection typeTwo;
    // Once the list holds races, a check does not reload: it finds no type 1 among the three
    // type-2 races loaded here.
    typeTwo.load(2);
    EXPECT_FALSE(typeTwo.raceTypeNmbrExists(1)); // searches only what the list holds
    EXPECT_EQ(typeTwo.Count(), 3);
}

// What the race window and the import store: a name, a track, a series and a free date for a new race;
// a race with results keeps its series.
TEST(Races, RulesOfWhatMayBeStored) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    interleavedSeason();
    addResult({.car = 1, .race = 12, .place = 1});
    // Builds an entry whose date defaults to an invalid QDate.
    const auto race = [](std::optional<int> nmbr, const QString& name, const QString& track,
                         std::optional<int> raceType, std::optional<int> carType,
                         const QDate& date = QDate()) { return RaceEntry{nmbr, name, track, raceType, carType, date}; };
    std::optional<StoredRace> stored12, none;
    ASSERT_TRUE(readStoredRace(12, &stored12));
    ASSERT_TRUE(stored12 && stored12->hasResults && stored12->raceTypeNmbr == 1 && stored12->carTypeNmbr == 1);
    // A race that is not there is no failure: the call succeeds and leaves the optional empty.
    ASSERT_TRUE(readStoredRace(99, &none));
    EXPECT_FALSE(none);
    // Fifty characters is the longest allowed. The cases that add one more character are refused.
    const QString fifty(50, QLatin1Char('x'));
    const struct {
        RaceEntry race;
        std::optional<StoredRace> stored;
        RaceField field;
        const char* text;
    } cases[] = {
        {race({}, " ", "", 1, 1), none, RaceField::RaceName, "Race Name is a required field"},
        {race({}, fifty + "x", "", 1, 1), none, RaceField::RaceName, "Race Name can not be longer than 50 characters"},
        {race({}, fifty, fifty + "x", 1, 1), none, RaceField::TrackName,
         "Track Name can not be longer than 50 characters"},
        {race({}, fifty, fifty, {}, 1), none, RaceField::RaceType, "Race Type is a required field"},
        {race({}, "R", "", 1, {}), none, RaceField::ScoreBy, "Scoring By is a required field"},
        {race(12, "R", "", 2, 1), stored12, RaceField::RaceType,
         "Can not change Race Type while Results exist for the Race"},
        {race(12, "R", "", 1, 2), stored12, RaceField::ScoreBy,
         "Can not change Scoring By while Results exist for the Race"},
        {race(12, "R", "", 1, 1), stored12, RaceField::None, ""},
        {race(13, "R", "", 2, 2), StoredRace{1, 1, false}, RaceField::None, ""},
    };
    for (const auto& c : cases) {
        // The checks run in a fixed order: name, track, race type, then scoring. Each case breaks
        // only one rule, or an earlier rule is already met. A blank name counts as empty. A series
        // may change when the stored race has no results, as in the last case.
        const RaceRefusal refusal = raceRefusal(c.race, c.stored);
        EXPECT_EQ(refusal.field, c.field) << c.text;
        EXPECT_EQ(refusal.text, QLatin1String(c.text));
    }
    const QString taken = "A Race already exists for this Date.\r\nOnly one Race can exist per date per Race Type and "
                          "Scoring By.";
    // Races 12 and 13 already take 3/15 for type 1 with car type 1.
    EXPECT_EQ(raceDateRefusal(race({}, "R", "", 1, 1, QDate(2024, 3, 15)), false).text, taken);
    EXPECT_FALSE(raceDateRefusal(race({}, "R", "", 2, 1, QDate(2024, 3, 15)), false).refused()); // other race type
    EXPECT_FALSE(raceDateRefusal(race({}, "R", "", 1, 2, QDate(2024, 3, 15)), false).refused()); // other Score By
    // With the second argument true the date check does not refuse: race 10 with 3/15 passes.
    EXPECT_FALSE(raceDateRefusal(race(10, "R", "", 1, 1, QDate(2024, 3, 15)), true).refused());  // a stored race
    // Race 12 has a result, so its series is locked. Race 13 has none and gets an empty text.
    EXPECT_EQ(raceSeriesChangeRefusal(12, RaceField::RaceType),
              "Can not change Race Type while Results exist for the Race");
    EXPECT_EQ(raceSeriesChangeRefusal(12, RaceField::ScoreBy),
              "Can not change Scoring By while Results exist for the Race");
    EXPECT_EQ(raceSeriesChangeRefusal(13, RaceField::RaceType), "");
    EXPECT_TRUE(data.ui().boxes.isEmpty());
}

TEST(Races, DeleteRemovesEverythingOfTheRaceOrNothing) {
    TestDataFile data;
    ASSERT_TRUE(data.ok());
    addRace({.nmbr = 7, .name = "Race 7", .track = "Track", .date = "2024-03-01", .status = 1});
    addRace({.nmbr = 8, .name = "Race 8", .track = "Track", .date = "2024-03-08", .status = 1});
    for (int race : {7, 8}) {
        addResult({.car = 1, .race = race, .place = 1});
        addTeamResult({.race = race, .car = 1, .team = 1, .league = 1});
        addSummary({.race = race, .team = 1, .league = 1, .points = 40, .place = 1});
        addPairing({.race = race, .league = 1, .team1 = 501, .team2 = 502});
    }
    // Race 7 has one row in each of five tables, so the sum is 5 before deletion.
    const QString rowsOf7 = "SELECT (SELECT count(*) FROM races WHERE race_nmbr = 7)"
                            " + (SELECT count(*) FROM results WHERE race_nmbr = 7)"
                            " + (SELECT count(*) FROM team_results WHERE race_nmbr = 7)"
                            " + (SELECT count(*) FROM team_results_summary WHERE race_nmbr = 7)"
                            " + (SELECT count(*) FROM race_head_head WHERE race_nmbr = 7)";

    // The last delete is refused: the earlier ones are undone with it.
    TestDataFile::exec("CREATE TRIGGER keep_race BEFORE DELETE ON races BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // The trigger aborts only the delete from races. The count staying at 5 shows that the rows
    // removed from the other tables were restored.
    cRaces race;
    ASSERT_TRUE(race.load(7));
    EXPECT_FALSE(race.deleteRow());
    // The failure is reported in a single message box.
    EXPECT_EQ(data.ui().boxes.size(), 1);
    EXPECT_EQ(TestDataFile::count(rowsOf7), 5);

    TestDataFile::exec("DROP TRIGGER keep_race");
    // With the trigger gone the same object deletes all five rows of race 7 and leaves race 8's
    // rows in place.
    EXPECT_TRUE(race.deleteRow());
    EXPECT_EQ(TestDataFile::count(rowsOf7), 0);
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM race_head_head WHERE race_nmbr = 8"), 1);
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM results WHERE race_nmbr = 8"), 1);

    cRaces neverPosted;
    addRace({.nmbr = 9, .name = "Race 9", .track = "Track", .date = "2024-03-15", .status = 1});
    addResult({.car = 1, .race = 9, .place = 1});
    // A race with results but no team results, summary or pairing still deletes, removing its
    // results.
    ASSERT_TRUE(neverPosted.load(9));
    EXPECT_TRUE(neverPosted.deleteRow());
    EXPECT_EQ(TestDataFile::count("SELECT count(*) FROM results WHERE race_nmbr = 9"), 0);
}
