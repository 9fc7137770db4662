#include "kit/TypedList.h"

#include "kit/EditorKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

class TypedListCheck : public QObject {
public:
    TypedListCheck(QComboBox* list, std::function<bool()> check)
        : QObject(list), m_list(list), m_check(std::move(check)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_list && event->type() == QEvent::FocusOut) {
            const auto* focus = static_cast<QFocusEvent*>(event);
            if (isCheckedLeave(m_list, focus) && !m_check())
                giveFocusBack(m_list, focus);
        }
        return false;
    }

private:
    QComboBox* m_list;
    std::function<bool()> m_check;
};

} // namespace

void makeTypedList(QComboBox* list) {
    if (list->isEditable())
        return;
    list->setEditable(true);
    // The new line edit joins the focus chain at the window's end, while Qt moves a list and its line
    // edit, whose focus goes to the list, as one block from the one to the other: moved after a cell, as
    // the grid's floating list is, the list took every widget between them along and cut the cells out
    // of the window's chain, so that Tab went from the list back to the row's first cell. The line edit
    // is put right after the list; without its focus proxy for the move, Qt moves it alone.
    QLineEdit* edit = list->lineEdit();
    edit->setFocusProxy(nullptr);
    QWidget::setTabOrder(list, edit);
    edit->setFocusProxy(list);
    // The platform's completion would finish "2" as "20" and store another car than the one typed.
    list->setCompleter(nullptr);
    list->setInsertPolicy(QComboBox::NoInsert);
}

int typedIndex(const QComboBox* list, const NamedItem& named) {
    const QString text = list->currentText();
    if (text.trimmed().isEmpty())
        return -1;
    const int chosen = list->currentIndex();
    if (chosen >= 0 && list->itemText(chosen) == text)
        return chosen;
    const int number = named ? named(text) : 0;
    return number != 0 ? list->findData(number) : -1;
}

bool isCheckedLeave(const QWidget* left, const QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    if (!left->window()->isVisible())
        return false;
    const QWidget* next = QApplication::focusWidget();
    return !next || (next->window() == left->window() && !skipsLeaveChecks(next));
}

void giveFocusBack(QWidget* field, const QFocusEvent* event) {
    if (event && event->reason() == Qt::MouseFocusReason)
        if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
            swallowThisClick(button);
    QPointer<QWidget> refused = field;
    QMetaObject::invokeMethod(
        qApp,
        [refused] {
            if (!refused || !refused->isVisible())
                return;
            refused->setFocus(Qt::OtherFocusReason);
            if (auto* list = qobject_cast<QComboBox*>(refused.data()); list && list->lineEdit())
                list->lineEdit()->selectAll();
            else if (auto* box = qobject_cast<QLineEdit*>(refused.data()))
                box->selectAll();
        },
        Qt::QueuedConnection);
}

void installTypedListCheck(QComboBox* list, std::function<bool()> check) {
    list->installEventFilter(new TypedListCheck(list, std::move(check)));
}
