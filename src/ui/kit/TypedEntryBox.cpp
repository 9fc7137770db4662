#include "kit/TypedEntryBox.h"

#include "data/Feedback.h"
#include "data/cCarCollection.h"
#include "kit/EditorKit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

TypedEntryBox::TypedEntryBox(const cCarCollection& entries, QString listOf, QWidget* parent)
    : QComboBox(parent), m_entries(entries), m_listOf(std::move(listOf)) {
    setEditable(true);
    // The new line edit joins the focus chain at the window's end, while Qt moves a list and its line
    // edit, whose focus goes to the list, as one block from the one to the other: moved after a cell, as
    // the grid's floating list is, the list took every widget between them along and cut the cells out
    // of the window's chain, so that Tab went from the list back to the row's first cell. The line edit
    // is put right after the list; without its focus proxy for the move, Qt moves it alone.
    QLineEdit* edit = lineEdit();
    edit->setFocusProxy(nullptr);
    QWidget::setTabOrder(this, edit);
    edit->setFocusProxy(this);
    // The platform's completion would finish "2" as "20" and store another car than the one typed.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
}

void TypedEntryBox::showEntry(const QString& text, int number) {
    m_shownText = text.trimmed();
    m_shownNumber = number;
    setCurrentIndex(findData(number) >= 0 && itemText(findData(number)) == text ? findData(number) : -1);
    setEditText(text);
}

int TypedEntryBox::number() const {
    const QString text = currentText();
    if (text.trimmed().isEmpty())
        return 0;
    const int chosen = currentIndex();
    if (chosen >= 0 && itemText(chosen) == text)
        return itemData(chosen).toInt();
    if (m_shownNumber != 0 && text.trimmed() == m_shownText)
        return m_shownNumber;
    const cCar* car = m_entries.findByTypedText(text);
    return car && findData(car->carNmbr()) >= 0 ? car->carNmbr() : 0;
}

bool TypedEntryBox::take() {
    const QString text = currentText();
    const int chosen = currentIndex();
    if (chosen >= 0 && itemText(chosen) == text)
        return true;
    const int named = number();
    if (named != 0 && named == m_shownNumber && text.trimmed() == m_shownText)
        return true; // stays as shown, among the items or not
    const int index = named != 0 ? findData(named) : -1;
    setCurrentIndex(index);
    setEditText(index >= 0 ? itemText(index) : text.trimmed());
    return index >= 0 || text.trimmed().isEmpty();
}

bool TypedEntryBox::check() {
    if (take())
        return true;
    showValidation(refusal(currentText().trimmed()));
    return false;
}

QString TypedEntryBox::refusal(const QString& typed) const {
    return QStringLiteral("Car/Driver %1 is not on the list for this %2.").arg(typed, m_listOf);
}

void TypedEntryBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    const QWidget* next = QApplication::focusWidget();
    const bool checked =
        isVisible() && window()->isVisible() && (!next || (next->window() == window() && !skipsLeaveChecks(next)));
    const bool named = take();
    emit left();
    if (checked && !named) {
        showValidation(refusal(currentText().trimmed()));
        giveFocusBack(m_focusBack ? m_focusBack.data() : this, event->reason());
    }
}
