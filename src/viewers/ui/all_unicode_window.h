// The All Unicode Characters Viewer: every code value from U+0001 to U+FFFF, one a cell, in the font
// and size the user picks; as many characters a row as the window's width holds; search by value or
// by character, tooltips with each cell's code, two buttons that shrink and grow the cells while
// held, and copying. The cells are computed from their places, so a reflow costs nothing. Its cell
// size and font persist in "Unicode Viewer/Settings.txt".
#pragma once

#include "widgets/flex_grid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace kv::viewers {

class allUnicode : public QMainWindow {
    Q_OBJECT
  public:
    allUnicode();
    ~allUnicode() override;
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;

    // The controls are made in the constructor; the event filter may see events before the last of
    // them is there.
    QPushButton* cmdCopy = nullptr;
    QCheckBox* chkCopyAll = nullptr;
    std::array<QLabel*, 6> labSrchByVal{};
    QLineEdit* tUnival = nullptr;
    QTextEdit* rtbUniChar = nullptr;
    QTextEdit* rtbUniCharHas = nullptr;
    QListWidget* lFont = nullptr;
    QListWidget* lSize = nullptr;
    std::array<QPushButton*, 2> cmdWh{}; // 0 "-", 1 "+"
    QTimer* Timer1 = nullptr;
    widgets::FlexGrid* flx1 = nullptr;

    // 0 until the load step has filled the grid, then 65535.
    long characterCount = 0;
    int pressedButton = 0;

    // Characters a row (the grid's columns less the hidden first one).
    int perRow() const { return flx1->Cols() - 1; }
    // Lays the characters out in that many columns, the hidden first one included.
    void refill(int columns);

    // Event handlers (also called by tests).
    void Form_Resize();
    void lFont_Click();
    void lSize_Click();
    void cmdWh_MouseDown(int index, int button);
    void Timer1_Timer();
    void cmdWh_MouseUp(int index);
    void flx1_MouseMove(int x, int y);
    void tUnival_KeyUp();
    void rtbUniChar_KeyUp();
    void cmdCopy_Click();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    class CellSource;
    void sizeCells();
    // The top row within the window: the font list gives up width, down to a third of its own,
    // where the controls after it would pass the right edge.
    void fitTopRow();
    // Writes the value of every setting, or of one key, that the controls hold.
    void storeSettings(TextView onlyKey = {}) const;
    void bringCurrentRowIntoView();
    std::unique_ptr<CellSource> source_;
    int fontListWidth_ = 0;                               // as placed, in pixels
    std::vector<std::pair<QWidget*, int>> afterFontList_; // each with its left as placed
};

} // namespace kv::viewers
