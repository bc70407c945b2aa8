// The Win1252 Table window: the 256 bytes of Windows-1252 with each byte's value, the Unicode code
// point it stands for and the character's name, read from "Techs/inps/win1252.txt"; the bytes 0x80
// to 0x9F tinted; a click on the header of the decimal Unicode column sorts by it, down and up in
// turn. It writes nothing and closes normally.
#pragma once

#include "widgets/flex_grid.h"

#include <QMainWindow>

namespace kv::viewers {

class zireruWin1252 : public QMainWindow {
    Q_OBJECT
  public:
    zireruWin1252();
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;

    widgets::FlexGrid* flx1;

    // Event handlers (also called by tests).
    void flx1_CellClick(int row, int col, int button);
    void Form_Resize();

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void fitHeaders();
    // The table's whole width in pixels, once loaded: the window is never wider.
    int tableWidth_ = 0;
};

// The tint of the rows of the bytes 0x80 to 0x9F.
QColor win1252UpperControlTint();

} // namespace kv::viewers
