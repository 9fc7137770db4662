#pragma once

// What a car, driver or Top Bonus entry must be before it is stored: the rules the car editor, the
// Cars/Drivers panel and the import of series files all keep. Each window reads its own fields (the
// salary in its own money form) and shows the refusal; the import names the line it refuses.

#include "data/SqlText.h"
#include "data/UiServices.h"

#include <QString>
#include <optional>

class StoredCars;

// The entry as the window's fields, or the import's record, stand.
struct CarEntry {
    // The number the entry is stored under; none for a new entry of the windows, which gets its number
    // as it is stored. An import names every entry by the file's number, stored yet or not.
    std::optional<int> carNmbr;
    int carTypeNmbr = 0;             // cCar::CarType, DriverType or BonusType; anything else: no type chosen
    std::optional<int> raceTypeNmbr; // none: no race type chosen
    QString carTxt;
    QString driverName;
    std::optional<Currency> salary; // the windows' salary box; none: it holds no amount
    // Where an entry of no type is refused: after the number and the driver are asked for (the car editor,
    // whose options leave them out only for Top Bonus), or before (the Cars/Drivers panel and the import,
    // which ask them only of a car or driver).
    bool typeAskedLast = false;
    QString salaryTyped{}; // the box's text, for the words of its refusal
};

// The field a refusal concerns, for the window to put the focus in.
enum class CarField { None, RaceType, CarNumber, Driver, CarType, Salary };

struct CarRefusal {
    CarField field = CarField::None; // None: the entry may be stored
    // The message to show; empty when the user has been told already: by their own answer, or by the
    // box of a read of the data file that failed.
    QString text;
    bool refused() const { return field != CarField::None; }
};

// The first rule of what may be stored that the entry breaks, judged against the entries as `stored`
// has them, in the order the user meets them: a race type; for a car or driver a number text and a
// driver name, neither used by another entry of its race type and kind (a car by its number, a driver
// by its name); one Top Bonus entry per race type; a type (see typeAskedLast); a stored entry that a team holds or
// held, or that has results, keeps its race type and its kind.
CarRefusal carStoreRefusal(const CarEntry& entry, StoredCars& stored);

// The windows' save: carStoreRefusal against the entries as stored now; then a driver not stored yet
// has its name checked by the user (ask), since the windows keep the name once stored; then the salary.
CarRefusal carRefusal(const CarEntry& entry, const AskUser& ask);

// "Invalid Salary amount" and how to type one, or the largest amount when the text typed in a salary
// box is beyond it: the car editor's box says it when left, the save when it holds no amount.
QString salaryRefusal(const QString& typed);

// "Duplicate Car" when another car of the entry's race type has its number text, else "".
QString duplicateCarRefusal(const CarEntry& entry);
// "Duplicate Driver" when another driver of the entry's race type has its name, else "".
QString duplicateDriverRefusal(const CarEntry& entry);
