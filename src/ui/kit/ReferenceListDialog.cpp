/*
 * Builds a modal list window: one tab with a tree list and Add, Update and Delete beside it, with
 * OK and Cancel below. A subclass's reload fills the list by calling clearRows, then appendRow
 * once per row, then finishRows. Each row keeps a raw object pointer in its hidden first column,
 * which selectedObject reads back. Each window activation rebuilds the list with reload(-1),
 * except the first one after reloadAfterEditor.
 */
#include "kit/ReferenceListDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The role under which appendRow stores each row's object in column 0 and selectedObject reads it
// back.
constexpr int kObjectRole = Qt::UserRole;
}

ReferenceListDialog::ReferenceListDialog(const Layout& layout, QWidget* parent) : QDialog(parent) {
    setWindowTitle(layout.title);
    setModal(true);
    auto* tabs = new QTabWidget(this);
    auto* page = new QWidget(tabs);
    m_list = new QTreeWidget(page);
    m_list->setObjectName(layout.listName);
    m_list->setColumnCount(int(layout.headers.size()));
    m_list->setHeaderLabels(layout.headers);
    m_list->setRootIsDecorated(false);
    m_list->setColumnHidden(0, true); // the rows' own text, always empty
    // Widths start at column 1, so the hidden column is skipped: widths {80, 200} size columns 1
    // and 2.
    for (int i = 0; i < layout.widths.size(); ++i)
        m_list->setColumnWidth(i + 1, layout.widths.at(i));
    m_list->header()->setSectionsClickable(true);
    m_list->setMinimumSize(layout.minimumWidth, 200);
    // Sends the list's key presses to eventFilter first, so the Delete key reaches deleteEntry.
    m_list->installEventFilter(this);
    m_add = new QPushButton(QStringLiteral("&Add"), page);
    m_update = new QPushButton(QStringLiteral("&Update"), page);
    m_delete = new QPushButton(QStringLiteral("&Delete"), page);
    auto* side = new QVBoxLayout;
    side->addWidget(m_add);
    side->addWidget(m_update);
    side->addWidget(m_delete);
    side->addStretch(1);
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(m_list, 1);
    pageLayout->addLayout(side);
    tabs->addTab(page, layout.tabCaption);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs);
    main->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, [this] { addEntry(); });
    connect(m_update, &QPushButton::clicked, this, [this] { updateEntry(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteEntry(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { updateEntry(); });
    connect(m_list->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_list->sortItems(column, Qt::AscendingOrder); });
    // The window opens in its list, not on the tabs above it.
    m_list->setFocus(Qt::OtherFocusReason);
}

void ReferenceListDialog::clearRows() {
    m_list->clear();
}

QTreeWidgetItem* ReferenceListDialog::appendRow(const QStringList& visibleTexts, void* object) {
    // The leading empty string fills hidden column 0, so visibleTexts[0] lands in column 1, which
    // finishRows sorts by.
    auto* item = new QTreeWidgetItem(m_list, QStringList{QString()} + visibleTexts);
    item->setData(0, kObjectRole, QVariant::fromValue(object));
    return item;
}

void ReferenceListDialog::finishRows(QTreeWidgetItem* chosen, int place) {
    // Sorting comes first, so `place` counts rows in their sorted order.
    m_list->sortItems(1, Qt::AscendingOrder);
    const int last = m_list->topLevelItemCount() - 1;
    // Clamping keeps `place` inside the list: with 5 rows, place 7 gives row 4. With no rows,
    // topLevelItem(0) returns null and the method stops.
    QTreeWidgetItem* item = chosen ? chosen : m_list->topLevelItem(std::clamp(place, 0, std::max(last, 0)));
    if (!item)
        return;
    // Current in the first column shown: in the hidden one the arrows would move the frame on from
    // it and leave the highlight behind, and Delete would act on a row not highlighted.
    m_list->setCurrentItem(item, 1);
    m_list->scrollToItem(item);
}

int ReferenceListDialog::chosenPlace() const {
    // Gives -1 when no item is current, so a fallback place then clamps to row 0.
    return m_list->indexOfTopLevelItem(m_list->currentItem());
}

void* ReferenceListDialog::selectedObject() const {
    QTreeWidgetItem* item = m_list->currentItem();
    return item ? item->data(0, kObjectRole).value<void*>() : nullptr;
}

void ReferenceListDialog::reloadAfterEditor(int number) {
    reload(number);
    // The flag is set after the reload, so the activation that comes when the editor closes finds
    // it and skips its own reload.
    m_skipNextActivation = true;
}

bool ReferenceListDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (m_skipNextActivation)
            m_skipNextActivation = false;
        else
            reload(-1); // the chosen entry kept
    }
    return QDialog::event(event);
}

bool ReferenceListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        deleteEntry();
        // Returning true consumes the key, so the tree does not also handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
