#pragma once

#include "data/UiServices.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class cRaces;
class cResultsCollection;

// What the user does to a race's posting, each with what it does to the races after it.
//
// Season totals run from race to race, so when a race's posting changes, the later races of its race
// type that carried their totals from it (loadRacesCarryingFrom) are settled. Their postings go in the
// same transaction as the race's change, since their totals can no longer be right: however the work
// ends, a later race has a posting made from the race's present one, or none. Then each that has results
// is offered for posting again, in season order, until one is declined or its posting is given up: that
// race and every race after it stay unposted, as does a race without results.
//
// The question is "Do you want to post results for " the name " now?" and, on a line of its own, what No
// leaves unposted: the race, and the races after it when there are any with a posting or results. When
// the race's posting or the race itself went, a race that had a posting is told first that it went.
//
// Each use case puts its questions through ask. working(true) comes before races are posted or their
// postings removed and working(false) once that is over, so the caller can show its progress bar and
// hourglass for that stretch only; an empty one shows nothing.

using PostingWork = std::function<void(bool working)>;

// What became of a later race.
enum class LaterRaceFate {
    PostedAgain,   // the user said Yes and it was posted
    PostingFailed, // the user said Yes and its posting was given up: it stays unposted, as do the races after it
    Unposted,      // it has no posting now: declined, after a declined race, or without results
};

struct LaterRaceSettled {
    int raceNmbr = 0;
    LaterRaceFate fate = LaterRaceFate::Unposted;
    QString raceName;
};

struct RacePostingOutcome {
    // The user went on past the question asked first; false: nothing was changed.
    bool confirmed = false;
    // The race's own change was made: posted (or, without results, its posting removed), its posting
    // or results cleared, or the race deleted.
    bool done = false;
    // Post Results: the race had results and was posted.
    bool posted = false;
    // Post Results: the race's posting was given up as a whole and the posting it had before stays.
    bool earlierPostingKept = false;
    // The later races that were settled, in season order.
    std::vector<LaterRaceSettled> later;
};

// Post Results: posts the race when it has results, else removes its posting, then settles the later
// races. A posting given up as a whole (its box shown) leaves the later races alone.
RacePostingOutcome postRaceAndSettle(const cRaces& race, const AskUser& ask, const PostingWork& working = {});

// Saving the race's changed results: stores them in place of its earlier ones (cResultsCollection::
// insertResults), which takes the race's posting away, and with it the later races' postings, all in one
// transaction. Nothing is asked: the race is to be posted again, and posting it settles them. False when
// nothing was stored, after its box.
bool storeResultsUnpostingLater(const cRaces& race, cResultsCollection& results);

// Storing the race's fields (cRaces::CommitChanges): a stored race whose new date moves it past another race of
// its season takes away, in the same transaction, the postings the new order changes (unpostForDateMove). The
// races that lost theirs go into unposted. False when nothing was stored, after its box.
bool storeRaceUnpostingMoved(cRaces& race, QList<int>* unposted);

// Clear Posting: asks "Are you sure you want to delete the posting for " the name "?" (OK and Cancel,
// titled with the race's name); on OK removes the race's posting in every league and settles the races
// that carried from it. A race without a posting has nothing later to settle.
RacePostingOutcome clearPostingAndSettle(const cRaces& race, const AskUser& ask, const PostingWork& working = {});

// Clear Results: asks "Are you sure you want to delete results for " the name "?"; on OK removes the
// race's results with its posting and settles the races that carried from it or counted from it as a
// race with results.
RacePostingOutcome clearResultsAndSettle(const cRaces& race, const AskUser& ask, const PostingWork& working = {});

// Delete Race, once the delete is confirmed: a race with results asks "Results have been posted for this
// Race." and "Do you want to continue?" (Yes and No, titled with the race's name); then the race is
// deleted and the later races that carried from it are settled.
RacePostingOutcome deleteRaceAndSettle(cRaces& race, const AskUser& ask, const PostingWork& working = {});

// The commands of a race that settle the races after it.
enum class RaceCommand { PostResults, ClearPosting, ClearResults, DeleteRace };

// The status bar's text once the command has run on the race: what it did ("Results Posted Race One"),
// or that it did not ("Posting Not Cleared Race One", "Results Not Posted Race One; the earlier posting of the
// race stays as it was"), then the later races it posted again. The races
// posted are named "A and B", "A to D" for three or more that follow one another without a race left
// out, else "A, B and D". Empty when the user called the command off at its first question.
QString raceCommandStatus(RaceCommand command, const QString& raceName, const RacePostingOutcome& outcome);
