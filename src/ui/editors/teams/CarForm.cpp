/*
 * Reads the shared car fields into one CarEntry and runs the car rules on it. storable builds the
 * entry through entry, asks carRefusal with askQuestion, and on a refusal shows its text and hands
 * the widget that field maps to over to the caller's focus function.
 */
#include "editors/teams/CarForm.h"

#include "data/Feedback.h"
#include "kit/EditorKit.h"

#include <QComboBox>
#include <QLineEdit>

CarEntry CarForm::entry(int carNmbr) const {
    CarEntry car;
    // Numbers below 1 leave carNmbr as CarEntry starts it, which marks an entry not stored yet.
    if (carNmbr >= 1)
        car.carNmbr = carNmbr;
    car.carTypeNmbr = m_fields.chosenCarType();
    car.typeAskedLast = m_fields.typeAskedLast;
    // A blank race type box leaves raceTypeNmbr unset. Text with no current item (index below 0)
    // gives 0; otherwise the item's data number is used.
    if (!m_fields.raceType->currentText().trimmed().isEmpty())
        car.raceTypeNmbr = m_fields.raceType->currentIndex() < 0 ? 0 : m_fields.raceType->currentData().toInt();
    car.carTxt = m_fields.number->text();
    car.driverName = m_fields.driver->text();
    Currency salary;
    // salary is set only when the box parses as money, while salaryTyped always keeps the raw text
    // for the rules.
    if (readMoney(m_fields.salary, &salary))
        car.salary = salary;
    car.salaryTyped = m_fields.salary->text();
    return car;
}

QWidget* CarForm::field(CarField field) const {
    switch (field) {
    case CarField::RaceType:
        return m_fields.raceType;
    case CarField::CarNumber:
        return m_fields.number;
    case CarField::Driver:
        return m_fields.driver;
    case CarField::CarType:
        return m_fields.carType;
    case CarField::Salary:
    case CarField::None:
        break;
    }
    // Salary, None and any value not listed above all give the salary box.
    return m_fields.salary;
}

std::optional<CarEntry> CarForm::storable(int carNmbr, const std::function<void(QWidget*)>& focus) const {
    const CarEntry car = entry(carNmbr);
    const CarRefusal refusal = carRefusal(car, askQuestion);
    if (!refusal.refused())
        return car;
    if (!refusal.text.isEmpty())
        showValidation(refusal.text);
    // The focus is handed over even when the refusal has no text to show.
    focus(field(refusal.field));
    return std::nullopt;
}
