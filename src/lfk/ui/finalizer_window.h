// The finalizer window "LFK (Language + Font + Keyboard) Settings (and) Finalizer": it holds the
// master LFK list in its grid flx1 and the hidden lists its first load builds, and lets the user
// filter, search, reorder and finalize the list and keep named orderings of it. The typing main
// window loads it hidden at start; from then on it is the store that the main window, the floater
// and the keyboard hook read. It hides instead of closing until the real shutdown, which writes its
// size and state to the screen file.
#pragma once

#include "base/text.h"
#include "lfk/lfk_filters.h"
#include "lfk/lfk_grid_editing.h"
#include "lfk/lfk_master_list.h"
#include "lfk/lfk_screen_settings.h"
#include "lfk/ui/flex_lfk_grid.h"
#include "widgets/flex_grid.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <array>
#include <chrono>
#include <memory>

namespace kv::lfk {

class koAllXmls : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr bool closesOnEscape = true;
    koAllXmls();
    ~koAllXmls() override;
    void load();
    bool hidesOnClose() const { return true; }

    QFrame* fra1;
    QFrame* fra2;
    std::array<QLabel*, 3> labFilterSearch{}; // indexes 1 and 2
    std::array<QComboBox*, 4> cbxFilters{};   // indexes 1 to 3
    std::array<QComboBox*, 4> cbxFinders{};   // indexes 1 to 3
    QLabel* labUpTo;
    QLabel* labGoTo;
    QComboBox* cbxUpto;
    QComboBox* cbxGoTo;
    QPushButton* cmdFinalize;
    widgets::FlexGrid* flx1;
    QLabel* Label1; // the drag image of a row drag

    std::array<QAction*, 12> mnuLoad{};      // indexes 1 to 11; 4, 7 and 9 are the "|" entries
    std::array<QAction*, 6> mniLoadChoice{}; // indexes 1 to 5
    std::array<QAction*, 6> mniSaveChoice{}; // indexes 1 to 5

    // lastScreenWidth, lastScreenHeight (twips) and maximizedState, as read from the screen file.
    LfkScreenSettings screen;

    // The master list's routines and hidden lists (lbxLangNames, lbxAfresh, lbxAbsent).
    LfkMasterList& masterList() { return *list_; }
    LfkFilters& filters() { return *filters_; }
    LfkGridEditing& editing() { return *editing_; }

    // The LFK key of a row and the engine language of a row (its language's position in the
    // language list; -1 when the list does not hold it).
    Text lfkOfRow(int row) const;
    int languageIndexOfRow(int row) const;

    // Event handlers (also called by tests).
    void mnuLoad_Click(int index);
    void mniLoadChoice_Click(int index);
    void mniSaveChoice_Click(int index);
    void cbxFilters_Click();
    void cbxFinders_Click();
    void cbxUpto_Click();
    void cbxGoTo_Click();
    void cmdFinalize_Click();
    void flx1_MouseDown();
    void flx1_MouseMove(int button);
    void flx1_MouseUp();
    void flx1_MouseLeave();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void buildMenus();
    void setUpMasterListGrid();
    void placeFilterCombos();
    void fitGrid();
    void loadList(TextView name, bool resetFilters);
    void dragImageOverRow(int row);

    bool shownOnce_ = false;
    // The size last grown back from, and when: the same size again at once is not fought.
    QSize shrunkTo_;
    std::chrono::steady_clock::time_point grownBackAt_;
    std::array<std::unique_ptr<ComboLfkCombo>, 3> filterCombos_;
    std::array<std::unique_ptr<ComboLfkCombo>, 3> finderCombos_;
    std::unique_ptr<FlexLfkGrid> grid_;
    std::unique_ptr<ComboLfkCombo> upto_;
    std::unique_ptr<ComboLfkCombo> goTo_;
    std::unique_ptr<LfkMasterList> list_;
    std::unique_ptr<LfkFilters> filters_;
    std::unique_ptr<LfkGridEditing> editing_;
};

} // namespace kv::lfk
