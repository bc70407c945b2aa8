// The Turbo Font Viewer: pick an installed font from the font grid and browse every character it
// covers in a ten-column grid (Consolidated or Positional, Unicode or Win1252+U), step and search by
// code or by character, and copy characters. The grid's cells are computed from the character
// tables, and each character cell carries its code number, drawn by the grid's delegate. It writes
// nothing but the companion's exchange file and closes normally.
#pragma once

#include "base/text.h"
#include "viewers/turbo_characters.h"
#include "widgets/flex_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <array>
#include <memory>

namespace kv::viewers {

class kotv : public QMainWindow {
    Q_OBJECT
  public:
    kotv();
    ~kotv() override;
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;

    widgets::FlexGrid* flx1; // the character grid
    QWidget* fraFontsArea;
    QLabel* lblChars;
    QCheckBox* chkEnglish;
    QLineEdit* tFont;
    widgets::FlexGrid* flxFonts;
    QLabel* lblFonts;
    QWidget* fraSuperb;
    std::array<QPushButton*, 5> bwSrch{}; // 1 First, 2 Prev, 3 Next, 4 Last
    std::array<QLabel*, 3> lblSrch{};
    QLineEdit* tUnival;
    QTextEdit* rtbUniChar;
    QTextEdit* rtbUniCharHas;
    QLabel* lblDisplay;
    std::array<QRadioButton*, 5> optDisplay{}; // 1 Consolidated, 2 Positional, 3 Unicode, 4 Win1252+U
    QPlainTextEdit* tHex;
    QTextEdit* rtbChar;
    QPushButton* bCopy;
    QLabel* lblChangeFontSize;
    QListWidget* lSize;
    QAction* mniFromBmpOnly;
    QAction* mniAllStyles;
    QAction* mnuHelp;

    // 1 while a font's characters load: the font grid's handlers return at once.
    long FontLoading = 0;
    long QuietFontText = 0;
    long FontTextErasing = 0;

    const TurboCharacters& characters() const { return *chars_; }
    const std::vector<Text>& PresentChars() const { return chars_->PresentChars(); }

    void ListFonts();
    void LoadFontCharacters(TextView fontName);
    void SelectCharCell(std::size_t n);
    // Makes one cell the current one, marked alone.
    void selectOneCell(int row, int col);
    void ShowCellNumber();
    void ShowSelectedChar();
    // The cell the current character is in: the current row, at the selection's end column.
    GridPos currentCharCell() const;

    // Event handlers (also called by tests).
    void flxFonts_CellClick(int button);
    void flxFonts_EnterCell();
    void optDisplay_Click();
    void tFont_Change();
    void tFont_KeyDown(int key);
    void chkEnglish_Click();
    void lSize_Click();
    void bwSrch_Click(int index);
    void tUnival_KeyUp();
    void rtbUniChar_KeyUp();
    void flx1_EnterCell();
    void bCopy_Click();
    void mniFromBmpOnly_Click();
    void mniAllStyles_Click();
    void mnuHelp_Click();
    void Form_Resize();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    class CharGridSource;
    class Steps;
    void showFontRow(int row, bool inEnglish);
    void bringCurrentRowIntoView();
    int findFontRow(TextView prefix) const;
    void presentCharacter(const QFont& font, const QString& text);
    void fitCorner(TextView corner);

    QFont fixedFont_;
    std::unique_ptr<TurboCharacters> chars_;
    std::unique_ptr<CharGridSource> source_;
    int busy_ = 0; // loads under way: the window cannot close in their yields
};

} // namespace kv::viewers
