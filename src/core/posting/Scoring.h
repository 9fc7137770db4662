#pragma once

#include <QDate>
#include <QList>
#include <QString>

class SqlScript;
class cLeague;
class cRaces;
class cRacesCollection;

// Posting a race: its results scored for every league of its race type.
//
// The whole posting is one transaction: the race's earlier postings are deleted, then each
// league's chain runs inside a savepoint of its own. A league whose chain stops (a failed
// statement, a run-time fault, an invalid scoring option) is rolled back to its savepoint, so it
// holds no rows for the race rather than half-written ones, and the next league is still posted.
// A crash at any moment leaves the race's earlier posting as it was. So does a site script that is
// refused, cannot be read, is stopped by the user or ends the transaction (runSqlScript), and any
// statement that ends it: the posting of the race fails as a whole, after the one box of what stopped
// it. So does a full disk, or a data file that cannot be written, at the first write that fails, with
// one box of its own. Each box says that the race keeps its earlier posting, or, having none, was not
// posted (postingGivenUpText). The script is read once for the race.

// Deletes the race's team result summaries, then its team results, in every league (both or
// neither); true when both deletes succeeded.
bool deleteRacePosting(const cRaces& race);
// The same for the race and for each of the later races (loadRacesCarryingFrom), in one transaction: all
// of them or none.
bool deleteRacePostings(const cRaces& race, const cRacesCollection& later);
// Deletes the race's postings and posts it for every league of its race type, all leagues at once
// where it can (see postRaceAllLeagues), else league by league. Failures are shown to the user.
// False when the posting was given up as a whole: the race's postings are as they were.
bool postRace(const cRaces& race);
// The same, and in the same transaction the postings of the later races that carried their totals from
// the race's posting (loadRacesCarryingFrom) are deleted: however it ends, they never carry totals from a
// posting the race no longer has. A posting given up as a whole leaves them as they were, with the race's.
// hadPosting, when given, tells whether the race had a posting as the work began: read before anything was
// touched, it holds whatever the disk does afterwards.
bool postRaceUnpostingLater(const cRaces& race, const cRacesCollection& later, bool* hadPosting = nullptr);
// The same as postRace, always league by league through the scoring chain: the rules as written.
bool postRaceLeagueByLeague(const cRaces& race);
// Posts the race for one league inside a savepoint, with the site script read for the race; true
// when the league's rows were kept. Throws PostingStopped when the script gives up the posting.
bool postRaceForLeague(const cLeague& league, const cRaces& race, const SqlScript& script);
// True when the totals of the races after this one in the season order (cRacesCollection::
// loadFutureRaces) depend on its posting: some league of its race type is scored by its car type,
// so the race is in that league's chain of previous races. Otherwise no league carries anything
// from it and the later races' postings stay right whatever happens to it.
bool laterRacesDependOn(const cRaces& race);
// True when the race has team result rows in some league: a posting, which later races carry their
// totals from. (The summary rows a later posting fills in for an earlier race are none.)
bool racePosted(int raceNmbr);
// Takes away, inside the caller's transaction, the race's posting and the postings of the later races that
// carried their totals from it (loadRacesCarryingFrom): whoever changes what a posting read goes through here.
// unposted, when given, gets the races that had a posting, the race first, then in season order. False after
// the box of a failing statement.
bool unpostFrom(const cRaces& race, QList<int>* unposted = nullptr);
// The same for the stored race about to move to newDate, before the date is stored: the new season order
// changes what the postings carried only when the race has results (or a posting) and the move passes a race
// of its race type that has results or a posting, either way. Then its own posting goes, and those of every
// race of its race type from the earlier of its old and new places on; otherwise every posting stays.
bool unpostForDateMove(int raceNmbr, const QDate& newDate, QList<int>* unposted = nullptr);
// What took a race's posting away, for its box.
enum class PostingChange { Results, Date };
// The one box telling that a change took the race's posting away and that the race must be posted again:
// its own results or date, or, with changedRaceName, those of the race whose posting or place in the season
// it carried its totals from.
void tellPostingRemoved(const QString& raceName, const QString& changedRaceName = QString(),
                        PostingChange change = PostingChange::Results);
// The same for the stored races: raceNmbr lost its posting with the change of changedRaceNmbr (itself, or a race
// it carried from). Nothing is said of a race that cannot be read.
void tellPostingRemoved(int raceNmbr, int changedRaceNmbr, PostingChange change);
// The races whose postings carry on from the stored race: the later races of its race type in the
// season order when laterRacesDependOn(race), else none. Read them before the race is deleted. What
// becomes of them when the race's posting changes is settled by the use cases of
// RacePostingUseCases.h.
int loadRacesCarryingFrom(int raceNmbr, cRacesCollection& later);
// The fifteen scoring steps for one league; true when the chain ran to its end.
bool scoreLeagueRace(const cLeague& league, const cRaces& race, const SqlScript& script);
// Steps 6 to 15 of the chain, for a league whose rows the steps up to the site script have written
// (the all-leagues posting hands a league on here where it cannot finish it itself).
bool finishLeagueRace(const cLeague& league, const cRaces& race);
