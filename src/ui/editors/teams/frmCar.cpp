/*
 * Modal editor that binds one cCar to its line edits, its race type and group combos and a
 * three-button type group. fillWith loads every widget while m_live is false and then sets it.
 * From then on the change handlers write each edit straight into the car and mark the window
 * changed. Leave checks validate the salary and duplicate cars or drivers. Apply runs saveCar,
 * which checks the whole entry through CarForm before CommitChanges. showWith clears m_car once
 * the modal loop ends, so no handler may reach the car after that.
 */
#include "editors/teams/frmCar.h"

#include "editors/teams/CarForm.h"

#include "data/Feedback.h"
#include "data/SqlText.h"
#include "data/cCar.h"
#include "data/cGroupCollection.h"
#include "data/cRaceTypeCollection.h"
#include "rules/CarRules.h"
#include "rules/DeleteChecks.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

frmCar::frmCar(QWidget* parent) : EditorDialog(parent) {
    setAfterSaveQuestionYes(AfterSaveQuestionYes::StayOpen);
    setWindowTitle(QStringLiteral("Car/Driver"));

    // Each line edit gets its object name and selects all of its text when focused.
    auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        selectAllOnFocus(e);
        return e;
    };
    txtCarNumber = box("txtCarNumber");
    txtDriver = box("txtDriver");
    txtSponsor = box("txtSponsor");
    txtOwner = box("txtOwner");
    txtMake = box("txtMake");
    txtSalary = box("txtSalary");
    cmbRaceType = new QComboBox(this);
    cmbRaceType->setObjectName(QStringLiteral("cmbRaceType"));
    cmbGroup = new QComboBox(this);
    cmbGroup->setObjectName(QStringLiteral("cmbGroup"));

    lblCarNmbr = new QLabel(QStringLiteral("Car Number:"), this);
    lblCarNmbr->setObjectName(QStringLiteral("lblCarNmbr"));
    // The key label reports the car number, or 0 while no car is attached.
    makeKeyLabel(lblCarNmbr, QStringLiteral("Car number is "), [this] { return m_car ? m_car->carNmbr() : 0; });

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    optBonus = new QRadioButton(QStringLiteral("Top &Bonus"), Frame1);
    optBonus->setObjectName(QStringLiteral("optBonus"));
    OptDriver = new QRadioButton(QStringLiteral("&Driver"), Frame1);
    OptDriver->setObjectName(QStringLiteral("OptDriver"));
    OptCar = new QRadioButton(QStringLiteral("Ca&r"), Frame1);
    OptCar->setObjectName(QStringLiteral("OptCar"));
    // Button ids are the car type numbers, so checkedId gives the chosen type directly, or -1 when
    // no button is checked.
    m_types = new QButtonGroup(this);
    m_types->addButton(OptCar, cCar::CarType);
    m_types->addButton(OptDriver, cCar::DriverType);
    m_types->addButton(optBonus, cCar::BonusType);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(optBonus);
    frameLayout->addWidget(OptDriver);
    frameLayout->addWidget(OptCar);

    auto* page = new QWidget(this);
    auto* form = new QFormLayout;
    form->addRow(lblCarNmbr, txtCarNumber);
    form->addRow(QStringLiteral("Driver:"), txtDriver);
    form->addRow(QStringLiteral("Sponsor:"), txtSponsor);
    form->addRow(QStringLiteral("Owner:"), txtOwner);
    form->addRow(QStringLiteral("Make:"), txtMake);
    form->addRow(QStringLiteral("Race Type:"), cmbRaceType);
    form->addRow(QStringLiteral("Salary:"), txtSalary);
    form->addRow(QStringLiteral("Group:"), cmbGroup);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->addLayout(form, 1);
    pageLayout->addWidget(Frame1, 0, Qt::AlignTop);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(page, QStringLiteral("Car/Driver"));
    setTabChain({SSTab1->tabBar(), txtCarNumber, txtDriver, txtSponsor, txtOwner, txtMake, cmbRaceType, txtSalary,
                 cmbGroup, optBonus, OptDriver, OptCar});

    // The form reads the type from the button group, and OptCar takes the focus when the type is
    // refused.
    m_form = std::make_unique<CarForm>(CarForm::Fields{txtCarNumber, txtDriver, cmbRaceType, OptCar, txtSalary,
                                                       [this] { return m_types->checkedId(); }, true});
    keepFocusOnButtonClicks();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttonRow());

    // salaryLeft shows the refusal and returns false for an unreadable amount; a valid amount goes
    // into the car.
    installLeaveCheck(txtSalary, [this] { return salaryLeft(); });
    // The duplicate car check runs only when Car is chosen and a race type is selected; otherwise
    // leaving the number box passes.
    installLeaveCheck(txtCarNumber, [this] {
        return !(OptCar->isChecked() && cmbRaceType->currentIndex() >= 0) || passes(duplicateCarRefusal(entry()));
    });
    // The duplicate driver check runs only when Driver is chosen and a race type is selected.
    installLeaveCheck(txtDriver, [this] {
        return !(OptDriver->isChecked() && cmbRaceType->currentIndex() >= 0) || passes(duplicateDriverRefusal(entry()));
    });

    // Number and driver edits go straight into the car and redraw the caption, which shows both.
    connect(txtCarNumber, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!live())
            return;
        m_car->setCarTxt(text);
        setTextCaption();
        markChanged();
    });
    connect(txtDriver, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!live())
            return;
        m_car->setDriverName(text);
        setTextCaption();
        markChanged();
    });
    connect(txtSponsor, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!live())
            return;
        m_car->setSponsor(text);
        markChanged();
    });
    connect(txtOwner, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!live())
            return;
        m_car->setCarOwner(text);
        markChanged();
    });
    connect(txtMake, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!live())
            return;
        m_car->setCarMake(text);
        markChanged();
    });
    // The salary text is not written into the car here; salaryLeft and saveCar store the parsed
    // amount.
    connect(txtSalary, &QLineEdit::textChanged, this, [this] {
        if (live())
            markChanged();
    });
    connect(m_types, &QButtonGroup::idClicked, this, [this](int carType) {
        if (!live())
            return;
        m_car->setCarTypeNmbr(carType);
        markChanged();
    });
    // activated fires only on a user's choice, not on the setCurrentIndex calls in fillWith or in
    // the race type rollback.
    connect(cmbRaceType, &QComboBox::activated, this, &frmCar::cmbRaceType_Click);
    connect(cmbGroup, &QComboBox::activated, this, &frmCar::cmbGroup_Click);
}

frmCar::~frmCar() = default;

void frmCar::showWith(cCar& car) {
    fillWith(car);
    exec();
    // Once the loop has closed, no handler may touch the car, which belongs to the caller.
    m_live = false;
    m_car = nullptr;
}

void frmCar::fillWith(cCar& car) {
    m_live = false;
    m_car = &car;
    setChanged(false);
    applyButton()->setEnabled(false);

    txtCarNumber->setText(car.carTxt());
    txtDriver->setText(car.driverName());
    txtMake->setText(car.carMake());
    txtSponsor->setText(car.sponsor());
    txtOwner->setText(car.carOwner());
    showMoney(txtSalary, car.salary());

    // Each race type item carries its race type number as data, and cmbRaceType_Click reads that
    // number back.
    cRaceTypeCollection raceTypes;
    raceTypes.load();
    cmbRaceType->clear();
    for (const cRaceType& t : raceTypes)
        cmbRaceType->addItem(t.raceTypeName(), t.raceTypeNmbr());
    const QString raceTypeName = raceTypes.getRaceTypeName(car.raceTypeNmbr());
    // A car whose race type has a blank name gets no item chosen (-1). Otherwise the item whose
    // data matches is chosen, or -1 when findData finds none.
    cmbRaceType->setCurrentIndex(raceTypeName.trimmed().isEmpty() ? -1 : cmbRaceType->findData(car.raceTypeNmbr()));

    cGroupCollection groups;
    groups.load();
    cmbGroup->clear();
    for (const cGroup& g : groups)
        cmbGroup->addItem(g.groupName(), g.groupNmbr());
    // A trailing blank item with data -1 lets the user pick no group: choosing it sets groupNmbr
    // to -1 through cmbGroup_Click.
    cmbGroup->addItem(QString(), -1);
    const QString groupName = groups.getGroupName(car.groupNmbr());
    cmbGroup->setCurrentIndex(groupName.trimmed().isEmpty() ? -1 : cmbGroup->findData(car.groupNmbr()));

    // A new row starts with no type chosen and nothing locked.
    m_types->setExclusive(false);
    // Exclusivity is dropped while unchecking, because an exclusive group will not let its checked
    // button be cleared.
    for (QAbstractButton* b : m_types->buttons()) {
        b->setChecked(false);
        b->setEnabled(true);
    }
    m_types->setExclusive(true);
    txtCarNumber->setEnabled(true);
    txtDriver->setEnabled(true);
    setWindowTitle(QStringLiteral("Car/Driver"));
    // showCarType then checks and locks the controls for a type the car already has.
    showCarType();
    // Filling happens before the window is shown, so none of it counts as an edit.
    m_live = true;
}

// For a car, the type buttons and the number box lock; for a driver, the buttons and the driver
// box lock; for a bonus entry, all three buttons lock while the driver box stays open. Any other
// type number leaves the controls as fillWith or an earlier call left them. saveCar calls this
// again after a commit, so the type locks once it has been stored.
void frmCar::showCarType() {
    switch (m_car->carTypeNmbr()) {
    case cCar::CarType:
        OptCar->setChecked(true);
        OptCar->setEnabled(false);
        OptDriver->setEnabled(false);
        txtCarNumber->setEnabled(false);
        setCarCaption();
        break;
    case cCar::DriverType:
        OptDriver->setChecked(true);
        OptDriver->setEnabled(false);
        OptCar->setEnabled(false);
        txtDriver->setEnabled(false);
        setDriverCaption();
        break;
    case cCar::BonusType:
        optBonus->setChecked(true);
        optBonus->setEnabled(false);
        OptDriver->setEnabled(false);
        OptCar->setEnabled(false);
        txtDriver->setEnabled(true);
        setBonusCaption();
        break;
    default:
        break;
    }
    // A stored car or driver turned into the bonus entry would drop out of the salary totals with
    // its holdings and could not be turned back.
    if (m_car->carNmbr() > 0 && !optBonus->isChecked())
        optBonus->setEnabled(false);
}

void frmCar::setCarCaption() {
    setWindowTitle(QStringLiteral("Car - ") + m_car->carTxt() + QStringLiteral("  ") + m_car->driverName());
}

void frmCar::setDriverCaption() {
    setWindowTitle(QStringLiteral("Driver - ") + m_car->driverName() + QStringLiteral(" ") + m_car->carTxt());
}

void frmCar::setBonusCaption() {
    setWindowTitle(QStringLiteral("Bonus - ") + m_car->carTxt() + QStringLiteral("  ") + m_car->driverName());
}

// Bonus entries get the car caption while the number or driver is typed, until the next
// showCarType.
void frmCar::setTextCaption() {
    if (OptDriver->isChecked())
        setDriverCaption();
    else
        setCarCaption();
}

// Example: text that does not parse shows salaryRefusal and returns false. A valid amount is
// stored in the car and redrawn in the currency form.
bool frmCar::salaryLeft() {
    Currency amount;
    if (!readMoney(txtSalary, &amount)) {
        // A blank salary is refused too.
        showValidation(salaryRefusal(txtSalary->text()));
        return false;
    }
    m_car->setSalary(amount);
    // m_live is restored rather than set to true, so a call made while the window is not live
    // stays that way.
    const bool wasLive = m_live;
    m_live = false; // rewriting the box in the currency form is no edit of its own
    showMoney(txtSalary, amount);
    m_live = wasLive;
    return true;
}

CarEntry frmCar::entry() const {
    return m_form->entry(m_car->carNmbr());
}

bool frmCar::passes(const QString& refusal) {
    if (refusal.isEmpty())
        return true;
    showValidation(refusal);
    return false;
}

bool frmCar::saveCar() {
    // storable shows any refusal and moves the focus without running the leave checks; an empty
    // result means nothing is stored.
    const std::optional<CarEntry> car = m_form->storable(m_car->carNmbr(), focusWithoutLeaveChecks);
    if (!car)
        return false;
    // Enter presses OK without the salary box losing the focus: store the amount typed, not
    // the one taken when the box was last left.
    m_car->setSalary(*car->salary);

    // A failed commit keeps the window and its edits. On success, showCarType locks the type
    // controls, and it disables Top Bonus when the car now has a number above 0.
    if (!m_car->CommitChanges())
        return false;
    showCarType();
    return true;
}

// A refused change puts the combo back on the car's race type. Example: if raceTypeChangeRefusal
// returns text for a stored car, the car keeps its old type and nothing is marked changed.
void frmCar::cmbRaceType_Click(int index) {
    if (!live() || index < 0)
        return;
    const int chosen = cmbRaceType->itemData(index).toInt();
    if (chosen == m_car->raceTypeNmbr())
        return;
    // A new entry is held by no team and has no results.
    const QString refusal =
        m_car->carNmbr() < 1 ? QString() : raceTypeChangeRefusal(m_car->carNmbr(), m_car->raceTypeNmbr());
    if (!refusal.isEmpty()) {
        showValidation(refusal);
        // findData gives -1 when the car's race type is not listed, which leaves the combo blank.
        cmbRaceType->setCurrentIndex(cmbRaceType->findData(m_car->raceTypeNmbr()));
        return;
    }
    m_car->setRaceTypeNmbr(chosen);
    markChanged();
}

// Choosing the car's current group, or the blank item when the group is already -1, changes
// nothing.
void frmCar::cmbGroup_Click(int index) {
    if (!live() || index < 0)
        return;
    const int chosen = cmbGroup->itemData(index).toInt();
    if (chosen == m_car->groupNmbr())
        return;
    m_car->setGroupNmbr(chosen);
    markChanged();
}

QString frmCar::saveQuestionTitle() const {
    // The save question is titled with the number text and the driver, or left empty with no car.
    return m_car ? m_car->carTxt() + QStringLiteral("   ") + m_car->driverName() : QString();
}

void frmCar::done(int result) {
    m_live = false; // closing moves the focus; no handler may take that for an edit
    EditorDialog::done(result);
}
