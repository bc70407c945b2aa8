// The Font Viewer: every character of one installed font at a time, in four layouts, with values,
// a size stepper, information about the character at the caret, copying, and the 8-bit view of
// legacy fonts. It writes no file and closes normally.
#pragma once

#include "base/text.h"
#include "viewers/character_layouts.h"
#include "viewers/font_characters.h"
#include "widgets/controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <array>

namespace kv::viewers {

// How the viewer opens the font encodings converter, a window of the Word tools; the program's
// start-up installs it once that window exists. Returns the previous one.
class FontConverterOpener {
  public:
    virtual ~FontConverterOpener() = default;
    virtual void showConverter() = 0;
};
FontConverterOpener* setFontConverterOpener(FontConverterOpener* opener);

class kopviewer : public QMainWindow {
    Q_OBJECT
  public:
    kopviewer();
    ~kopviewer() override;
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;

    QCheckBox* chbVertical;
    QCheckBox* chbAscii;
    std::array<QPushButton*, 2> bplus{}; // 0 "-", 1 "+"
    QLineEdit* tsize;
    // The font list: an edit field over an always-open list of the same entries.
    QComboBox* cmbFonts;
    QListView* cmbFontsList;
    widgets::RichTextBox* tChars;
    QLineEdit* tCount;
    QPlainTextEdit* tInfo;
    QPlainTextEdit* Text1;
    QTextEdit* tDisp;

    QAction* mnuToolsFontConverter;
    QAction* mnuOptionsAsciiOnly;
    QAction* mnuOptionsEditableArea;
    QAction* mnuOptionsAscForAnsiPage;
    QAction* mnuOptionsNoVertical;
    QAction* mnuCharacters;

    long reloadFromFontList = 0;
    long loadingCharacters = 0;

    // The character text with its line ends as lone CRs.
    Text charsText() const;
    void setCharsText(TextView text);
    bool eightBitMode() const { return mnuOptionsAsciiOnly->isChecked(); }

    long NextFontSize(int direction);
    void ShowFontCharacters(TextView faceName);
    void LoadFontBytes();
    void RefreshCharsFont();
    void AddValuesVertical();
    void DropValuesVertical();
    void MakeVertical();
    void MakeHorizontal();

    // Event handlers (also called by tests). The menu items' ticks turn as the user clicks them.
    void cmbFonts_Click();
    // True when the key was taken.
    bool cmbFonts_KeyPress(char16_t key);
    void chbAscii_Click();
    void chbVertical_Click();
    void bplus_Click(int index);
    void mnuToolsFontConverter_Click();
    void mnuOptionsAsciiOnly_Click();
    void mnuOptionsEditableArea_Click();
    void mnuOptionsNoVertical_Click();
    void mnuCharacters_Click();
    void tChars_SelChange();
    void Form_Resize();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    class Detection;
    void runConverter(LayoutConverter converter);
    void showProgressBox(TextView text);
    void syncFontList();
    void caretToStart();

    QWidget* fontListBox_;
    int busy_ = 0; // loads and conversions under way: the window cannot close in their yields
};

} // namespace kv::viewers
