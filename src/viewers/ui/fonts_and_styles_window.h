// Fonts and Styles Info: every family and single font of the Fonts folder with its styles, type,
// files and sizes and a preview in its own font, Grouped (one row a family) or Individual (one row
// a style), sortable by any column, the File Name column never narrower than its minimum, and a
// REFRESH panel that walks the folder again. Nothing is saved.
#pragma once

#include "widgets/flex_grid.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

#include <array>

namespace kv::viewers {

class kostylish : public QMainWindow {
    Q_OBJECT
  public:
    kostylish();
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;

    widgets::FlexGrid* flxStylesGroup;
    widgets::FlexGrid* flxStylesIndiv;
    QStatusBar* sbrInfo;
    std::array<QLabel*, 6> panels{}; // 1 to 5
    QTextEdit* rtbWrap;
    QTimer* TimerGroup;
    QTimer* TimerIndiv;
    std::array<QAction*, 4> mnuStylesListingMode{};
    std::array<QAction*, 3> mnuFontSize{};

    // The widest the File Name column grows to fit its names, in twips: only a longer name breaks.
    static constexpr long FileNameWidthLimit = 4500;
    long MinFileNameWidth = FileNameWidthLimit;
    long MultiStyleFontCount = 0;
    std::array<long, 6> ListingModeState{}; // 1 to 5
    std::array<long, 2> MinWidthNoticeCount{};

    void BuildStyleGrids();
    void LayOutStyleGrids();
    void RewrapFileNames(widgets::FlexGrid& grid);
    void SetStatusPanels();
    // The height in twips of a text broken into lines at a width in twips.
    float GetGridCellTextHeight(widgets::FlexGrid& grid, TextView text, float width);
    // The menu item at the position marked as the current listing (-1: none).
    void SetMenuItemBold(int position);
    int checkedMenuItem() const;

    // Event handlers (also called by tests).
    void flxStyles_CellClick(widgets::FlexGrid& grid, int row, int col, int button);
    void mnuStylesListingMode_Click(int index);
    void sbrInfo_PanelClick(int panel);
    void AfterUserResize(widgets::FlexGrid& grid, int col, int newSize);
    void Timer_Timer(widgets::FlexGrid& grid);
    void Form_Resize();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void fitGridsToClientArea();
    widgets::FlexGrid& shownGrid() const;
    int gridIndex(const widgets::FlexGrid& grid) const { return &grid == flxStylesGroup ? 0 : 1; }
    void sortAndNumber(widgets::FlexGrid& grid, int heightColumn);
    void autoSizeColumns(widgets::FlexGrid& grid);
    void fitFileNameColumn(widgets::FlexGrid& grid);
};

} // namespace kv::viewers
