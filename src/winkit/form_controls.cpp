/*
 * Helpers that give Qt check boxes, lists, combos and option buttons the value, selection, search
 * and font-filling behaviour the windows share. Most setters refuse a null control by throwing
 * ObjectRequired through noControl, while the search helpers and listItemData return 0 for one.
 * Font lists are copied from the lazily filled allTheFonts window and fall back to the system's
 * own families.
 */
#include "winkit/form_controls.h"

#include "base/failure.h"
#include "core/list_search.h"
#include "platform/qt/qt_text.h"
#include "winkit/font_list_window.h"
#include "winkit/forms.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

namespace kv {

using platform::fromQ;
using platform::toQ;

namespace {
[[noreturn]] void noControl() {
    throw FailureError(failure_no::ObjectRequired, u"Object required");
}

// These take snapshots of the item texts in row order and hand them to the shared prefix and exact
// searches.
std::vector<Text> comboItems(const QComboBox* combo) {
    std::vector<Text> items;
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(fromQ(combo->itemText(i)));
    return items;
}

std::vector<Text> listItems(const QListWidget* list) {
    std::vector<Text> items;
    for (int i = 0; i < list->count(); ++i)
        items.push_back(fromQ(list->item(i)->text()));
    return items;
}

// The fallback font names: every system family except vertical ones, whose names begin with '@'.
std::vector<Text> systemFontNames() {
    std::vector<Text> names;
    for (const QString& f : QFontDatabase::families())
        if (!f.startsWith(QLatin1Char('@'))) names.push_back(fromQ(f));
    return names;
}

QStringList toQStrings(const std::vector<Text>& names) {
    QStringList items;
    items.reserve(qsizetype(names.size()));
    for (const Text& n : names)
        items.push_back(toQ(n));
    return items;
}

// A null control throws before the try, so the fallback does not catch it. Any failure while
// copying clears the control again, dropping entries already added, and fills it from the system
// families instead. A failure there propagates.
template <class Control, class AddAll> void fillFonts(Control* control, AddAll addAll) {
    if (!control) noControl();
    try {
        control->clear();
        QListWidget* all = forms::instance<allTheFonts>().fontList();
        std::vector<Text> names;
        names.reserve(std::size_t(all->count()));
        for (int i = 0; i < all->count(); ++i)
            names.push_back(fromQ(all->item(i)->text()));
        addAll(names);
    } catch (...) {
        control->clear();
        addAll(systemFontNames());
    }
}
} // namespace

QString tagOf(const QObject* control) {
    return control ? control->property("tag").toString() : QString();
}

void setTag(QObject* control, const QString& tag) {
    if (control) control->setProperty("tag", tag);
}

bool isTaggedIgnore(const QObject* control) {
    return tagOf(control) == QLatin1String("ignore");
}

int checkValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void setCheckValue(QCheckBox* box, int value) {
    if (!box) noControl();
    if (value < 0 || value > 2) throw FailureError(380, u"Invalid property value");
    // Tristate is switched on only for value 2; setting 0 or 1 leaves the box's tristate setting
    // as it was.
    if (value == 2) box->setTristate(true);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void onListClick(QAbstractItemView* list, std::function<void(const QModelIndex&)> handler) {
    QObject::connect(list, &QAbstractItemView::clicked, list, handler);
    // A press moves the current item before the click: only moves without a mouse button down
    // count, and only those of the user, who has the list focused.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, list,
                     [list, handler](const QModelIndex& current) {
                         if (current.isValid() && list->hasFocus() &&
                             QGuiApplication::mouseButtons() == Qt::NoButton)
                             handler(current);
                     });
}

void oneTabStopPerGroup(std::initializer_list<QRadioButton*> options) {
    for (QRadioButton* option : options) {
        const auto follow = [option] {
            // The checked option takes Tab focus and the others only click focus, so Tab lands on
            // the choice alone. The policy is recomputed on each toggle.
            option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        };
        follow();
        QObject::connect(option, &QRadioButton::toggled, option, follow);
    }
}

void SetCheckSilently(QCheckBox* box, long state) {
    // These are three separately guarded steps, so the tag is cleared even when setting the value
    // fails. A state out of range leaves the box unchanged but untagged.
    skipOnFailure([&] {
        if (!box) noControl();
        setTag(box, QStringLiteral("ignore"));
    });
    skipOnFailure([&] { setCheckValue(box, int(state)); });
    skipOnFailure([&] {
        if (!box) noControl();
        setTag(box, QString());
    });
}

void ListSetCurSel(QListWidget* list, long index) {
    reportOnFailure(u"b-Slbli", [&] {
        if (!list) noControl();
        const QSignalBlocker block(list);
        // An index out of range, such as 5 on a three-item list or -1, clears the selection and
        // leaves no current row.
        if (index < 0 || index >= list->count()) {
            list->clearSelection();
            list->setCurrentRow(-1);
        } else {
            list->setCurrentRow(int(index));
        }
    });
}

void ComboSetCurSel(QComboBox* combo, long index) {
    reportOnFailure(u"b-Slbli", [&] {
        if (!combo) noControl();
        const QSignalBlocker block(combo);
        // An index outside 0 to count-1 becomes -1, which shows no item; the blocker stops the
        // combo's own change signals while it is set.
        combo->setCurrentIndex(index < 0 || index >= combo->count() ? -1 : int(index));
    });
}

void ComboSetCurSelQuiet(QComboBox* combo, long index) {
    skipOnFailure([&] {
        if (!combo) noControl();
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(index < 0 || index >= combo->count() ? -1 : int(index));
    });
}

int ComboFindPrefix(QComboBox* combo, TextView text) {
    // A null control gives 0, the same result as a match on the first item.
    return combo ? findItemPrefix(comboItems(combo), text) : 0;
}

int ComboFindExact(QComboBox* combo, TextView text) {
    return combo ? findItemExact(comboItems(combo), text) : 0;
}

int ListFindExact(QListWidget* list, TextView text) {
    return list ? findItemExact(listItems(list), text) : 0;
}

void ListSetItemData(QListWidget* list, std::int32_t value, int index) {
    if (!list) noControl();
    QListWidgetItem* item = list->item(index);
    // item() returns null for an index outside the list, and that is refused as an invalid call.
    if (!item) throw FailureError(failure_no::InvalidCall, u"Invalid procedure call or argument");
    item->setData(Qt::UserRole, value);
}

std::int32_t listItemData(const QListWidget* list, int index) {
    const QListWidgetItem* item = list ? list->item(index) : nullptr;
    // Returns 0 for a null list, a missing item, or an item without stored data.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void ListAddStringW(QListWidget* list, TextView text) {
    if (!list) noControl();
    list->addItem(toQ(text));
}

void FillFontList(QListWidget* list) {
    fillFonts(list, [list](const std::vector<Text>& names) { list->addItems(toQStrings(names)); });
}

void FillFontCombo(QComboBox* combo) {
    fillFonts(combo, [combo](const std::vector<Text>& names) { combo->addItems(toQStrings(names)); });
}

void FillFontSizeList(QListWidget* list) {
    if (!list) noControl();
    QStringList sizes;
    sizes.reserve(72);
    for (int i = 1; i <= 72; ++i)
        sizes.push_back(QString::number(i));
    list->addItems(sizes);
}

int comboDropWidth(const QComboBox* combo) {
    return std::max(combo->width(), combo->view() ? combo->view()->minimumWidth() : 0);
}

void FitComboDropWidth(QComboBox* combo) {
    skipOnFailure([&] {
        if (!combo || combo->count() == 0 || !combo->view()) return;
        const QFontMetrics metrics(combo->font());
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)) + 25);
        // Returns early when the list is already wider than every item needs.
        if (comboDropWidth(combo) > widest) return;
        const QScreen* screen = combo->screen() ? combo->screen() : QGuiApplication::primaryScreen();
        // Example: a widest need of 2000 on a 1920-pixel screen is cut to 1900.
        if (screen) widest = std::min(widest, screen->geometry().width() - 20);
        combo->view()->setMinimumWidth(widest);
    });
}

} // namespace kv
