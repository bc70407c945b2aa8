// The floater window as a fake that records what it was asked: clicks, paints, placements, shows
// and resets. A click selects its row; onClick and onIndependentClick stand for what the real
// floater sets off at a click.
#pragma once

#include "lfk/floater_access.h"

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace kv::lfk::test {

class FakeFloaterWindow : public FloaterWindow {
  public:
    struct Click {
        long row, column, button;
    };
    struct Placement {
        int x, y;
        bool topMost;
    };

    void loadHidden() override {}
    void show() override { ++shown; }
    bool loadedAndVisible() override { return visible; }
    bool isMinimized() override { return minimized; }
    void placeAt(int x, int y, bool topMost) override { placed.push_back({x, y, topMost}); }
    void setTopMost(bool topMost) override { topMostOnly.push_back(topMost); }
    void CellClick(long row, long column, long button) override {
        clicks.push_back({row, column, button});
        selectedRow = row;
        if (onClick) onClick(row);
    }
    void independentClick() override {
        ++independentClicks;
        if (onIndependentClick) onIndependentClick();
    }
    long currentlySelectedRow() override { return selectedRow; }
    long rowPrev() override { return previous; }
    void setRowPrev(long row) override { previous = row; }
    bool isRowHidden(long) override { return false; }
    bool isColumnHidden(int) override { return false; }
    bool isOptionTicked(int index) override { return ticked.count(index) > 0; }
    void paintRow(long row, RowLook look) override { painted.emplace_back(row, look); }
    RowLook look(long) override { return RowLook::NoLongerChosen; }
    void ResetTheScreen() override { ++resets; }
    bool chosenThroughFloater() override { return chosen; }
    void setChosenThroughFloater(bool c) override { chosen = c; }

    // What a test sets.
    bool visible = false;
    bool minimized = false;
    std::set<int> ticked; // floater_option numbers
    std::function<void(long row)> onClick;
    std::function<void()> onIndependentClick;

    // What the floater was asked, and its selection.
    std::vector<Click> clicks;
    long selectedRow = 0;
    long previous = 0;
    bool chosen = false;
    int independentClicks = 0;
    std::vector<std::pair<long, RowLook>> painted;
    std::vector<Placement> placed;
    std::vector<bool> topMostOnly;
    int shown = 0;
    int resets = 0;
};

} // namespace kv::lfk::test
