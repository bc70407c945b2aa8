// What the viewer windows share in placing and dressing their controls.
#pragma once

#include "base/text.h"
#include "core/unicode_helpers.h"
#include "platform/qt/qt_text.h"
#include "widgets/flex_grid.h"
#include "winkit/form_controls.h"

#include <QFont>
#include <QLineEdit>
#include <QTextEdit>
#include <QWidget>

namespace kv::viewers {

// Places a control at a designed place given in twips.
inline void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

// Counts a load or conversion under way for its lifetime. A window whose loads let events in while
// they run refuses to close while the count is above 0, so that it outlives them.
class BusyScope {
  public:
    explicit BusyScope(int& count) : count_(count) { ++count_; }
    ~BusyScope() { --count_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    int& count_;
};

// The UTF-16 units of a text, each as a character, joined by "," (a character beyond U+FFFF shows
// as its two halves).
inline Text joinedCodeUnits(TextView text) {
    Text out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i) out += u',';
        out += text[i];
    }
    return out;
}

// A character typed in the search box: its code point goes into the value box, and `find` (the
// value box's own search) goes to it; the units box shows its UTF-16 units. An empty search box
// empties the units box.
template <class Find>
void findTypedCharacter(QTextEdit& typed, QLineEdit& value, QTextEdit& units, Find&& find) {
    const Text text = platform::fromQ(typed.toPlainText());
    if (text.empty()) {
        units.clear();
        return;
    }
    value.setText(QString::number(CodePointOfText(text)));
    find();
    units.setPlainText(platform::toQ(joinedCodeUnits(text)));
}

// Scrolls the grid so that its current row shows: a row below the view comes up to its bottom
// (one more when it is still cut), a cut bottom row moves up by one, a row above the view becomes
// the top row.
inline void bringCurrentRowIntoView(widgets::FlexGrid& grid) {
    const int r = grid.Row(), top = grid.TopRow(), bottom = grid.BottomRow();
    if (r > bottom) {
        grid.setTopRow(top + (r - bottom));
        if (!grid.RowIsVisible(r, 1)) grid.setTopRow(grid.TopRow() + 1);
    } else if (r == bottom && !grid.RowIsVisible(r, 1)) {
        grid.setTopRow(top + 1);
    } else if (r < top && r >= grid.FixedRows()) {
        grid.setTopRow(r);
    }
}

inline QFont namedFont(const char* family, double points, bool bold = false) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace kv::viewers
