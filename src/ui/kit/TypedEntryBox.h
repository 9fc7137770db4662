#pragma once

// The car boxes of the results grid and the pick windows: drop-down lists of a window's cars or
// drivers that take a typed text as well as a choice. The text names an entry by what the lists show
// for it, matched whole (cCarCollection::findByTypedText: its number, a driver also by name); a typed
// prefix never becomes another entry. A text that names no entry stays in the box with none chosen,
// and is refused in words when the box is left, by Enter in a grid and by every save.

#include <QComboBox>
#include <QPointer>
#include <QString>

class cCarCollection;
class QFocusEvent;

class TypedEntryBox : public QComboBox {
    Q_OBJECT

public:
    // `entries` is the window's list of what the box offers (the items are filled by the window); the
    // window keeps it for the box's life and may load it again. `listOf` names whose list it is in
    // the refusal: "Race", "Team".
    TypedEntryBox(const cCarCollection& entries, QString listOf, QWidget* parent = nullptr);

    // Shows an entry that need not be among the items (a stored result whose car has left the
    // series): it keeps its number for as long as its text stays as shown.
    void showEntry(const QString& text, int number);
    // The number of the entry the text names: the chosen item's while the text is still its own (of
    // two items with one text, the one chosen), the shown entry's while its text is unchanged, else
    // the item of the entry the text names; 0 for none, and for a blank text.
    int number() const;
    // Takes the typed text: the item it names is chosen and shown as the list shows it; a text that
    // names none stays, trimmed, with no item chosen. True when the text names an entry or is blank.
    bool take();
    // take(), and the refusal in a box when the text names no entry.
    bool check();
    // "Car/Driver 13 is not on the list for this Team."
    QString refusal(const QString& typed) const;
    // The widget that gets the focus back when a leave is refused (default: the box itself); a grid's
    // floating list gives it to the cell under it.
    void setFocusBack(QWidget* widget) { m_focusBack = widget; }

signals:
    // The focus went to another widget of the window and the box has taken its text; sent before a
    // refusal is said.
    void left();

protected:
    // A leave to another widget of the window, while the box is shown, takes the text and refuses
    // one that names nothing. A box hidden by a tab switch is not checked here: the save the switch
    // runs says it once. Neither is a leave to a message box or the box's own drop-down, nor one to
    // a widget that skips leave checks (Cancel drops the edits anyway).
    void focusOutEvent(QFocusEvent* event) override;

private:
    const cCarCollection& m_entries;
    QString m_listOf;
    QString m_shownText;
    int m_shownNumber = 0;
    QPointer<QWidget> m_focusBack;
};
