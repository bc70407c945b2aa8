// Control semantics the windows share, on Qt widgets.
//
// A check box's, list's or combo's click handler runs whenever the value changes, by the user or
// by code (the handlers connect to the change signals). A control's tag is the property "tag". Code
// that must not run a handler either tags the box "ignore" around the change (SetCheckSilently;
// handlers return at once on that tag) or selects without the change signal (ListSetCurSel,
// ComboSetCurSel).
#pragma once

#include "base/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace kv {

// Window geometry in twips (15 to a pixel at 96 dpi) as pixels.
constexpr int twips(int t) {
    return t / 15;
}

QString tagOf(const QObject* control);
void setTag(QObject* control, const QString& tag);
// True when the control's tag is "ignore": its click handler returns at once.
bool isTaggedIgnore(const QObject* control);

// A check box's value: 0 unticked, 1 ticked, 2 greyed.
int checkValue(const QCheckBox* box);
// Sets the value as code does: the click handler runs when the value changes. Values other than
// 0 to 2 are refused (a failure).
void setCheckValue(QCheckBox* box, int value);
// Connects the box's click handler (runs on every change of the value).
template <class F> void onCheckClick(QCheckBox* box, F&& handler) {
    QObject::connect(box, &QCheckBox::stateChanged, box, [h = std::forward<F>(handler)](int) { h(); });
}

// Connects a list's click handler: it runs on a click on an item and whenever the user moves the
// current item by keyboard, as a list box's Click does, so a list is usable without a mouse.
void onListClick(QAbstractItemView* list, std::function<void(const QModelIndex&)> handler);

// An option group is one Tab stop, on its chosen option, as the old option buttons were; the
// arrows move the choice within the group.
void oneTabStopPerGroup(std::initializer_list<QRadioButton*> options);

// Sets the state while the box's tag is "ignore"; the tag is empty afterwards. Failures skipped.
void SetCheckSilently(QCheckBox* box, long state);

// Select the item at index (-1 clears the selection) without running the click handler. Report
// "b-Slbli".
void ListSetCurSel(QListWidget* list, long index);
void ComboSetCurSel(QComboBox* combo, long index);
// Same as ComboSetCurSel, ignoring failures.
void ComboSetCurSelQuiet(QComboBox* combo, long index);

// First item that begins with / equals the text, ignoring case; -1 when none; 0 when there is no
// control to search.
int ComboFindPrefix(QComboBox* combo, TextView text);
int ComboFindExact(QComboBox* combo, TextView text);
int ListFindExact(QListWidget* list, TextView text);

void ListSetItemData(QListWidget* list, std::int32_t value, int index);
std::int32_t listItemData(const QListWidget* list, int index);
void ListAddStringW(QListWidget* list, TextView text);

// The installed fonts from the program-wide font list (full family names); on failure, from the
// system's font families.
void FillFontList(QListWidget* list);
void FillFontCombo(QComboBox* combo);
// Adds "1" to "72" (the list is not cleared first).
void FillFontSizeList(QListWidget* list);
// Widens the drop-down list to the longest item, measured in the combo's own font, plus 25
// pixels, at most the screen width less 20. Never narrows it.
void FitComboDropWidth(QComboBox* combo);
// The drop-down list's present width in pixels.
int comboDropWidth(const QComboBox* combo);

} // namespace kv
