#pragma once

// What a race must be before it is stored: the rules the race window and the import of series files
// both keep. The window reads its own fields (the date in the user's form) and shows the refusal; the
// import names the line it refuses.

#include <QDate>
#include <QString>
#include <optional>

// The race as the window's fields, or the import's record, stand.
struct RaceEntry {
    // The number the race is stored under; none for a new race of the window, which gets its number
    // as it is stored. An import names every race by the file's number, stored yet or not.
    std::optional<int> raceNmbr;
    QString raceName;
    QString trackName;
    std::optional<int> raceTypeNmbr; // none: no race type chosen
    std::optional<int> carTypeNmbr;  // Score By; none: none chosen
    QDate raceDate;
};

// The field a refusal concerns, for the window to put the focus in.
enum class RaceField { None, RaceName, TrackName, RaceType, ScoreBy, RaceDate };

struct RaceRefusal {
    RaceField field = RaceField::None; // None: the race may be stored
    QString text;                      // empty when a box of a read that failed has told the user already
    bool refused() const { return field != RaceField::None; }
};

// What the rules read of a stored race.
struct StoredRace {
    int raceTypeNmbr = 0;
    int carTypeNmbr = 0;
    bool hasResults = false;
};
// The race stored under the number into out (none when there is none); false when it could not be
// read (its box was shown).
bool readStoredRace(int raceNmbr, std::optional<StoredRace>* out);

// The first rule of the race's own fields it breaks, in the order the window meets them: a name of
// 1 to 50 characters, a track of up to 50; a race type and a Score By; a race with results (as stored)
// keeps its race type and its Score By, which its results are of.
RaceRefusal raceRefusal(const RaceEntry& race, const std::optional<StoredRace>& stored);
// The date of a race not stored yet must be free: one race a date for each race type and Score By.
// A stored race may move onto a date another race of its type has.
RaceRefusal raceDateRefusal(const RaceEntry& race, bool raceStored);
// The refusal of choosing another race type (RaceField::RaceType) or Score By (RaceField::ScoreBy) for
// the stored race, or "" when it has no results.
QString raceSeriesChangeRefusal(int raceNmbr, RaceField field);
