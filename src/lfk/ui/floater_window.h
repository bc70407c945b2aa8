// The floater "Lfks Floater": a small window listing the finalized LFKs of the master list. A click
// on a row chooses that LFK and switches typing on, over to it, or off again for the LFK in use;
// the row in use is green, red while typing with it is off. Below the grid stand its nine options
// (kept in "Settings - Floater.txt"). It reaches the typing side through the FloaterTyping the
// program installed; the typing main window loads it hidden and it hides instead of closing until
// the real shutdown.
#pragma once

#include "lfk/floater_options.h"
#include "lfk/floater_selection.h"
#include "lfk/lfk_views.h"
#include "widgets/flex_grid.h"

#include <QAction>
#include <QListWidget>
#include <QMainWindow>

#include <optional>

namespace kv::lfk {

class BelovedMirelGrace : public QMainWindow, private FloaterOptionsWindow {
    Q_OBJECT
  public:
    static constexpr bool closesOnEscape = true;
    BelovedMirelGrace();
    ~BelovedMirelGrace() override;
    void load();
    bool hidesOnClose() const { return true; }

    widgets::FlexGrid* flx1;
    QListWidget* lbxOptions;
    QAction* mnuShowHide;

    FloaterSelection& selection() { return selection_; }
    FloaterOptions& options() { return options_; }
    // The row chosen last and the row painted as chosen before it.
    long currentlySelectedRow() const { return selection_.currentlySelectedRow; }
    long& rowPrev() { return selection_.rowPrev; }
    // How both grids show a row.
    RowLook look(long row) const { return selection_.look(row); }
    // Gives a row a look without choosing it and repaints the grid's rows.
    void setRowLook(long row, RowLook look);

    void flx1_CellClick(long row, long col, long button);
    void flx1_CellClick_Independent(long row, long col, long button, bool justChangeRowColorOnly);
    void SetUpGrid();
    std::optional<bool> GetMeThatVVG_FrmBelovedMirelGrace(long number) const;
    void SetMeThatVVG_FrmBelovedMirelGrace(long number, bool value);
    void ResetTheScreen();
    void mnuShowHide_Click();
    // The grid's one-time hint on its first click.
    void flx1_Click();
    // Fits the window around the grid and the options list.
    void Form_Resize();

  signals:
    // A row was chosen and painted: the typing main window paints its own grid's rows by look()
    // and scrolls to the row.
    void selectionPainted(long row);

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    // The options' view of the window.
    void showOption(int item, bool ticked, TextView text) override;
    void setTopMost(bool on) override;
    void setColumnHidden(int column, bool hidden) override;
    void layOut() override { Form_Resize(); }
    void showOptionsList(bool shown) override;

    Text rowKey(long row) const;
    void paintRows(long chosenRow);
    void paintLooks();
    void paintRow(int row, RowLook look);
    // Rows at least partly shown, the header included.
    int rowsShown() const;
    void resizeTwips(int widthTwips, int heightTwips);

    FloaterSelection selection_;
    FloaterOptions options_;
    bool focusedTypingHintShown_ = false;
    bool widening_ = false;
    bool columnsAutoSized_ = false;
    bool shownOnce_ = false;
    bool showingOption_ = false;
    // A check box ticked in the grid stands for the click on its cell.
    bool checkHandled_ = false;
};

// The floater as the finalizer's refresh reaches it.
class FloaterGridView : public FloaterLfkView {
  public:
    void SetUpGrid() override;
};

} // namespace kv::lfk
