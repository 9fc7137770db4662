#pragma once

#include "rules/CarRules.h"

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

// The fields of a car, driver or Top Bonus entry that the car editor and the Cars/Drivers panel both
// show, read as one entry for the car rules, with the field each refusal concerns.
class CarForm {
public:
    struct Fields {
        QLineEdit* number = nullptr;
        QLineEdit* driver = nullptr;
        QComboBox* raceType = nullptr;
        QWidget* carType = nullptr; // what takes the focus for a refusal of the type
        QLineEdit* salary = nullptr;
        std::function<int()> chosenCarType; // the type chosen; anything but 1, 2 or 3 for none
        bool typeAskedLast = false;         // see CarEntry
    };
    explicit CarForm(Fields fields) : m_fields(std::move(fields)) {}

    // The entry as the fields stand, of the stored entry numbered carNmbr (below 1: not stored yet).
    CarEntry entry(int carNmbr) const;
    QWidget* field(CarField field) const;
    // The windows' save rules on the fields: the entry when it may be stored; otherwise none, after
    // the refusal's box, with focus given the field it concerns.
    std::optional<CarEntry> storable(int carNmbr, const std::function<void(QWidget*)>& focus) const;

private:
    Fields m_fields;
};
