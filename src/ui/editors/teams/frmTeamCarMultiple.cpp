/*
 * Adds a batch of picks for one team from a grid whose rows each hold a car, an effective date and
 * an optional termination date, with the car's salary and group shown beside them. fillWith loads
 * the car choices and the league salary list. Cell edits refresh a row's salary and group and the
 * pending salary shown against each league. Apply and OK first check the focused date cell, then
 * run addTeamCars, which validates every row before inserting any. Stored rows are emptied, and
 * m_teamSalary grows so later batches are measured against what is already stored.
 */
#include "editors/teams/frmTeamCarMultiple.h"

#include "data/Feedback.h"
#include "data/cLeague.h"
#include "data/cTeamCar.h"
#include "editors/teams/LeagueSalaryList.h"
#include "kit/EditorGrid.h"
#include "kit/SortByValue.h"
#include "rules/PickRules.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

frmTeamCarMultiple::frmTeamCarMultiple(QWidget* parent) : EditorDialog(parent) {
    setObjectName(QStringLiteral("frmTeamCarMultiple"));
    setWindowTitle(QStringLiteral("Add Team Cars/Drivers"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* page = new QWidget(SSTab1);
    SSTab1->addTab(page, QStringLiteral("Team Cars/Drivers"));

    using Kind = EditorGrid::Kind;
    QList<EditorGrid::Column> columns = {
        // A car is typed by what the lists show for it: its number, or a driver's name.
        EditorGrid::typedColumn(QStringLiteral("Car/Driver"), Kind::RowList, 120, 1455, m_cars, QStringLiteral("Team")),
        {QStringLiteral("Effective Date"), Kind::Text, 1680, 1335, QString(),
         [this](EditorGrid&, int row, int) { return checkEfctvDt(row); }},
        {QStringLiteral("Termination Date"), Kind::Text, 3120, 1335, QString(),
         [this](EditorGrid&, int row, int) { return checkTermDt(row); }},
        {QStringLiteral("Salary"), Kind::Display, 4560, 1335},
        {QStringLiteral("Group"), Kind::Display, 6000, 1335},
    };
    // The list is indexed by the column constants, so the order of the entries above must match
    // CarColumn through GroupColumn.
    columns[SalaryColumn].alignment = Qt::AlignRight;
    m_grid = new EditorGrid(columns, page);
    m_grid->setObjectName(QStringLiteral("grdTeamCars"));
    m_grid->setGeometryTwips(360, 380, 60);
    m_grid->setHint(QStringLiteral("Hit enter to add row"), true);
    for (int row = 1; row < 7; ++row)
        m_grid->appendRow();

    lvwLeagues = new QTreeWidget(page);
    lvwLeagues->setObjectName(QStringLiteral("lvwLeagues"));
    setUpLeagueSalaryList(lvwLeagues);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(m_grid);
    pageLayout->addWidget(lvwLeagues);

    // Enter moves between rows, so OK is not the default button.
    setNoDefaultButton();
    keepFocusOnButtonClicks();
    // The base Apply handling is replaced, so Apply checks the focused date cell and then stores
    // the batch without closing the window.
    disconnect(applyButton(), &QPushButton::clicked, this, nullptr);
    connect(applyButton(), &QPushButton::clicked, this, [this] {
        if (checkFocusedCell())
            addTeamCars();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttonRow());

    // Only a change in the car cell refreshes the shown salaries; a change in either date cell
    // just enables Apply.
    connect(m_grid, &EditorGrid::cellChanged, this, [this](int row, int col) {
        if (col == CarColumn) {
            carChosen(row);
            showPendingSalaries();
        } else if (col == EfctvDtColumn || col == TermDtColumn)
            applyButton()->setEnabled(true);
    });
}

void frmTeamCarMultiple::showWith(cTeam& team, Currency teamSalary) {
    fillWith(team, teamSalary);
    exec();
}

void frmTeamCarMultiple::fillWith(cTeam& team, Currency teamSalary) {
    // The team is copied, and m_teamSalary starts from the salary the caller gives, which is the
    // team's current total.
    m_team = team;
    m_teamSalary = teamSalary;
    m_cars.clear();
    loadPickChoices(m_cars, team);
    QList<QPair<QString, int>> items;
    for (const cCar& car : m_cars)
        items.append({carDisplay(car), car.carNmbr()});
    sortChoices(items);
    m_grid->setListItems(items);
    setWindowTitle(QStringLiteral("Add Car/Driver for ") + team.teamName());
    loadLeagueSalaries(lvwLeagues, team.teamNmbr(), teamSalary);
}

QLineEdit* frmTeamCarMultiple::box(int row, int col) const {
    return qobject_cast<QLineEdit*>(m_grid->cell(row, col));
}

void frmTeamCarMultiple::carChosen(int row) {
    // A number below 1 means the row's text names no car, which also covers an empty row.
    const int carNmbr = m_grid->number(row, CarColumn);
    if (carNmbr < 1) {
        // A row whose text names no car shows nothing of the car it named before.
        m_grid->setText(row, GroupColumn, QString());
        m_grid->setText(row, SalaryColumn, QString());
        return;
    }
    m_grid->setText(row, GroupColumn, m_cars.getCarGroupDisplay(carNmbr));
    m_grid->setText(row, SalaryColumn, moneyText(m_cars.getCarSalary(carNmbr)));
    applyButton()->setEnabled(true);
}

// Salaries of every row naming a car are summed, so a car chosen twice counts twice. For example,
// rows at 100 and 250 show 350 pending on each league row.
void frmTeamCarMultiple::showPendingSalaries() {
    Currency pending;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (const int carNmbr = m_grid->number(row, CarColumn); carNmbr >= 1)
            pending += m_cars.getCarSalary(carNmbr);
    for (int i = 0; i < lvwLeagues->topLevelItemCount(); ++i)
        showLeagueRowPending(lvwLeagues, i, pending);
}

bool frmTeamCarMultiple::checkEfctvDt(int row) {
    QDate date;
    // checkDateText refuses unreadable text; an invalid date with a passing check means an empty
    // cell, which is accepted here.
    if (!checkDateText(box(row, EfctvDtColumn), &date))
        return false;
    if (!date.isValid())
        return true;
    const QString refusal = efctvDtRefusal(m_team.raceTypeNmbr(), date);
    if (refusal.isEmpty())
        return true;
    showValidation(refusal);
    return false;
}

bool frmTeamCarMultiple::checkTermDt(int row) {
    QDate date;
    if (!checkDateText(box(row, TermDtColumn), &date))
        return false;
    if (!date.isValid())
        return true;
    // A row without a car has no scoring to look up (car 0 finds none).
    const QString refusal = termDtRefusal(m_team.teamNmbr(), m_grid->number(row, CarColumn), date,
                                          parseDate(m_grid->text(row, EfctvDtColumn)));
    if (refusal.isEmpty())
        return true;
    showValidation(refusal);
    return false;
}

// Only the date cells of a row are checked here; if focus is anywhere else, the check passes.
bool frmTeamCarMultiple::checkFocusedCell() {
    QWidget* focused = QApplication::focusWidget();
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        bool ok = true;
        if (focused == m_grid->cell(row, EfctvDtColumn))
            ok = checkEfctvDt(row);
        else if (focused == m_grid->cell(row, TermDtColumn))
            ok = checkTermDt(row);
        else
            continue;
        if (!ok)
            static_cast<QLineEdit*>(focused)->selectAll();
        return ok;
    }
    return true;
}

// All checks run over the whole grid before the first insert, so a refusal stores nothing.
bool frmTeamCarMultiple::addTeamCars() {
    // A car still being typed is taken as leaving its cell would; a row is never stored under a car
    // its text does not name, nor left out for one it names no car by.
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (!m_grid->checkTypedCell(row, CarColumn))
            return false;
    Currency total;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const int carNmbr = m_grid->number(row, CarColumn);
        if (carNmbr < 1)
            continue;
        // A row that names a car but has no readable effective date stops the batch, and focus
        // goes to that cell.
        if (!parseDate(m_grid->text(row, EfctvDtColumn)).isValid()) {
            showPlainBox(QStringLiteral("Effective date is required"));
            m_grid->focusCell(row, EfctvDtColumn);
            box(row, EfctvDtColumn)->selectAll();
            return false;
        }
        // The total includes terminated rows as well as open ones, since every stored row carries
        // its locked salary.
        total += m_cars.getCarSalary(carNmbr);
    }
    if (!checkRowsOnStore())
        return false;
    // The cap check measures the team's current salary plus the whole batch against every league
    // at once.
    if (exceedsSalaryCap(m_team.teamNmbr(), m_teamSalary, total)) {
        showPlainBox(QStringLiteral("Adding these cars/drivers will exceed at least one leagues salary cap."));
        return false;
    }
    Currency stored;
    bool allStored = true;
    // The loop stops at the first insert that fails. Rows before it remain stored and emptied,
    // while the failed row and those after it keep their contents for another try.
    for (int row = 0; row < m_grid->rowCount() && allStored; ++row) {
        const int carNmbr = m_grid->number(row, CarColumn);
        if (carNmbr < 1)
            continue;
        cTeamCar pick;
        pick.setCarNmbr(carNmbr);
        pick.setEfctvDt(parseDate(m_grid->text(row, EfctvDtColumn)));
        pick.setLockedSalary(m_cars.getCarSalary(carNmbr).toDouble());
        pick.setTeamNmbr(m_team.teamNmbr());
        pick.setTermDt(parseDate(m_grid->text(row, TermDtColumn)));
        allStored = pick.insertRow();
        if (allStored) {
            // Emptied once stored, so a later Apply or OK cannot store the row a second time.
            stored += m_cars.getCarSalary(carNmbr);
            clearRow(row);
        }
    }
    // What was stored now counts against the capped leagues for the rows still to come.
    m_teamSalary += stored;
    // Only capped leagues lose availability. For example, with 1000 available and 300 stored, the
    // row shows 700. Nothing is changed when no row was stored.
    for (int i = 0; i < lvwLeagues->topLevelItemCount() && stored > Currency(); ++i) {
        cLeague league;
        league.load(leagueRowNmbr(lvwLeagues, i));
        if (league.salaryCap() > Currency()) {
            const Currency left = leagueRowAvailable(lvwLeagues, i) - stored;
            setLeagueRowAvailable(lvwLeagues, i, left);
        }
    }
    // The stored rows are now empty, so the pending amount drops by their salaries.
    showPendingSalaries();
    // A failed insert returns false, so OK keeps the window open.
    return allStored;
}

// The rules of the single pick editor over the whole batch, before any row is stored: each row's
// dates (cells can be filled in any order), no car held twice on a day, whether by two rows or by a
// row and a stored holding, and the group limits over the batch's open rows plus the team's open
// picks.
bool frmTeamCarMultiple::checkRowsOnStore() {
    const auto refuseCell = [this](int row, int col) {
        m_grid->focusCell(row, col);
        box(row, col)->selectAll();
        return false;
    };
    const auto refuse = [&refuseCell](const QString& text, int row, int col) {
        showValidation(text);
        return refuseCell(row, col);
    };
    // Only rows naming a car take part. Empty rows are skipped in every check below.
    QList<int> rows;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        if (m_grid->number(row, CarColumn) >= 1)
            rows.append(row);

    for (int row : rows) {
        const int carNmbr = m_grid->number(row, CarColumn);
        const QDate efctvDt = parseDate(m_grid->text(row, EfctvDtColumn));
        // addTeamCars has already required a readable effective date for each of these rows.
        if (const QString refusal = efctvDtRefusal(m_team.raceTypeNmbr(), efctvDt); !refusal.isEmpty())
            return refuse(refusal, row, EfctvDtColumn);
        QDate termDt;
        if (!m_grid->text(row, TermDtColumn).trimmed().isEmpty()) {
            termDt = parseDate(m_grid->text(row, TermDtColumn));
            if (!termDt.isValid())
                return refuse(dateRefusal(QStringLiteral("Invalid Entry")), row, TermDtColumn);
            // An empty termination cell leaves termDt invalid, which the overlap check below takes
            // as an open pick.
            if (const QString refusal = termDtRefusal(m_team.teamNmbr(), carNmbr, termDt, efctvDt); !refusal.isEmpty())
                return refuse(refusal, row, TermDtColumn);
        }
        for (int other : rows) {
            // Comparing only earlier rows means the later of two rows with the same car is
            // refused, whatever their dates are.
            if (other < row && m_grid->number(other, CarColumn) == carNmbr) {
                showPlainBox(QStringLiteral("Car/Driver ") + m_grid->text(row, CarColumn) +
                             QStringLiteral(" has been chosen more than once."));
                return refuseCell(row, EfctvDtColumn);
            }
        }
        // The row is checked against the team's stored holdings. Overlaps between two rows in the
        // batch were already refused above, because a car may appear only once.
        if (const QString refusal = holdingOverlapRefusal(m_team.teamNmbr(), carNmbr, efctvDt, termDt);
            !refusal.isEmpty())
            return refuse(refusal, row, EfctvDtColumn);
    }

    // Counts open rows per group within the batch. groupLimitRefusal receives the running count,
    // so it can weigh it against the team's open picks.
    std::map<int, int> openRowsOfGroup;
    for (int row : rows) {
        if (!m_grid->text(row, TermDtColumn).trimmed().isEmpty())
            continue; // only open picks count toward a group's limit
        const int carNmbr = m_grid->number(row, CarColumn);
        // The group stays -1 when the car is not found among the loaded choices.
        int groupNmbr = -1;
        for (const cCar& car : m_cars)
            if (car.carNmbr() == carNmbr)
                groupNmbr = car.groupNmbr();
        // For example, the second open row of group 3 passes a count of 2.
        const int count = ++openRowsOfGroup[groupNmbr];
        if (const QString refusal = groupLimitRefusal(m_team.teamNmbr(), groupNmbr, count); !refusal.isEmpty()) {
            showValidation(refusal);
            return refuseCell(row, EfctvDtColumn);
        }
    }
    return true;
}

void frmTeamCarMultiple::clearRow(int row) {
    // The loop relies on the column constants running from CarColumn to GroupColumn without gaps.
    for (int col = CarColumn; col <= GroupColumn; ++col)
        m_grid->setText(row, col, QString());
}

void frmTeamCarMultiple::okClicked() {
    // The window closes only when the focused cell passes and every row naming a car has been
    // stored.
    if (checkFocusedCell() && addTeamCars())
        accept();
}
