#pragma once

// Rules the team editor, both pick editors and the import of team car records share: which entries a
// team may pick, what a pick costs the team, what a league and a group still allow, and which dates
// a pick may take.

#include "data/SqlText.h"

#include <QDate>
#include <QString>
#include <functional>

class cCar;
class cCarCollection;
class cLeague;
class cTeam;
class cTeamCar;
class cTeamCarCollection;

// A pick costs its locked salary while it is open or ends after today; one ending today is free.
bool pickCountsInSalary(const cTeamCar& pick, const QDate& today);

// What the team spends on `today`: the locked salaries of its picks of cars and drivers that count.
Currency teamSalary(int teamNmbr, const QDate& today);
// The same of the team's picks of cars and drivers (cTeamCarCollection::loadNoBonus) already read.
Currency teamSalary(const cTeamCarCollection& picks, const QDate& today);

// What the league still allows the team to spend: the cap less the team's salary, 0 without a cap.
Currency availableSalary(const cLeague& league, Currency teamSalary);

// The text that stands for a car or driver in every list: the driver's name for a driver.
QString carDisplay(const cCar& car);

// Whether the pick editors offer an entry to a team, and if not, why: they offer the cars or drivers
// (as the team scores by) of the team's race type, never the race type's bonus entry, which posting
// gives a team itself.
enum class PickEntryFit { Offered, OtherRaceType, BonusEntry, OtherKind };
PickEntryFit pickEntryFit(int teamRaceTypeNmbr, int teamCarTypeNmbr, int carRaceTypeNmbr, int carTypeNmbr);
// Loads the entries the pick editors offer the team, as the lists show them (cars by their text,
// drivers by name); returns the count.
int loadPickChoices(cCarCollection& cars, const cTeam& team);

// The refusal for an effective date, or "" when the date is allowed: the date must come after the
// latest race of the race type that has been posted.
QString efctvDtRefusal(int raceTypeNmbr, const QDate& efctvDt);

// The refusal for a termination date, or "" when it is allowed: it may not fall on or before a race
// the team scored with the car while this pick held it, nor on or before the effective date (an
// empty one never refuses). A race scored under a later pick of the same car does not count; the
// stored row of the pick being changed, named by its effective date, is no later pick.
QString termDtRefusal(int teamNmbr, int carNmbr, const QDate& termDt, const QDate& efctvDt,
                      const QDate& ownStoredEfctvDt = QDate());

// The refusal for holding a car over dates, or "" when allowed: the team may not hold the same car
// twice on any day. A holding is in force from its effective date until the day before its
// termination date (for ever when it has none). The stored row of the pick being changed, named by
// its effective date, is not held against it.
QString holdingOverlapRefusal(int teamNmbr, int carNmbr, const QDate& efctvDt, const QDate& termDt,
                              const QDate& ownStoredEfctvDt = QDate());
// Whether two holdings of one car share a day; an invalid termination date never ends.
bool holdingsOverlap(const QDate& efctvA, const QDate& termA, const QDate& efctvB, const QDate& termB);

// The limits of a team's open picks hold for a team that plays in a league; a team in no league has
// none. `teamSalary` is what the team spends without the picks being judged.

// Whether `adding` to the team's salary would pass the cap of a league of the team that has one:
// more than the league still allows (an amount equal to it passes).
bool exceedsSalaryCap(int teamNmbr, Currency teamSalary, Currency adding);
// The refusal when the team, holding `added` more open picks of the group than the data file has,
// would hold more than the group's limit; "" when it would not, and for a car without a group.
QString groupLimitRefusal(int teamNmbr, int groupNmbr, int added);
// The refusal for holding one pick open, or "": as the pick editor judges it, league by league the
// cap and then the pick's group (`added` is 0 when the pick is stored open already, else 1). The
// team's salary is asked for only when a league of the team has a cap.
QString openPickRefusal(int teamNmbr, int groupNmbr, Currency salary, const std::function<Currency()>& teamSalary,
                        int added);
