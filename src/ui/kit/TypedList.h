#pragma once

// The car boxes: drop-down lists that take a typed text as well as a choice. The text names an item
// by what the lists show for it, matched whole, as the window's `named` says (the number of the
// item a text names, 0 for none); a typed prefix never becomes another item. Text that names no
// item stays in the box with no item chosen, and the window refuses it in words.

#include <QString>
#include <functional>

class QComboBox;
class QFocusEvent;
class QWidget;

using NamedItem = std::function<int(const QString& typed)>;

// Makes the list editable, without a completion of its own and without adding typed texts to it.
void makeTypedList(QComboBox* list);

// The index of the item the list's text names: the chosen item while the text is still its own (of
// two items with one text, the one chosen), else the item whose number `named` gives. -1 when the
// text names no item; a blank text names none.
int typedIndex(const QComboBox* list, const NamedItem& named);

// Whether the focus leaving `left` is a leave its entry is checked on, as the text boxes' leave
// checks are: to another widget of its window while the window is shown; not to a message box or
// an open drop-down, and not to a widget that skips leave checks (Cancel drops the edits anyway).
bool isCheckedLeave(const QWidget* left, const QFocusEvent* event);

// A refused entry gets the focus back once the focus change under way has finished, with its text
// selected (an editable list's text too); a button whose press took the focus does not act on it.
void giveFocusBack(QWidget* field, const QFocusEvent* event);

// Runs `check` whenever the list is left as isCheckedLeave says; when it refuses (having shown its
// message), the list gets the focus back.
void installTypedListCheck(QComboBox* list, std::function<bool()> check);
