// The Unicode Fonts Lister: the installed fonts that carry the script of each Indian language, a
// Tamil sample line in each, and every style of every family. Its load step runs the whole font
// scan; closing it only hides it until the typing main window shuts down.
#pragma once

#include "base/text.h"
#include "widgets/flex_grid.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QProgressBar>

#include <array>
#include <vector>

namespace kv::viewers {

class FontSampleDelegate;
class StyleList;

// Two Tamil words drawn in each listed font.
Text uniFontSample();

class koufl : public QMainWindow {
    Q_OBJECT
  public:
    koufl();
    ~koufl() override;
    void load();
    bool hidesOnClose() const { return true; }
    static constexpr bool closesOnEscape = true;

    std::array<QLabel*, 3> Label1{};
    QListWidget* lLang;
    QListWidget* lFonts;
    widgets::FlexGrid* flxFonts;
    QListWidget* lwFonts2; // style list; each entry's item data is its family index
    QProgressBar* prbLoadUniFonts;
    QListWidget* lwFonts1; // family list, hidden
    QAction* mnuRefresh;

    // Scan mode: 1 while families are collected, 2 while styles are collected and after a load.
    long justFonts = 0;
    // True while the family scan runs (it lets other events in): Refresh and language clicks do
    // nothing then.
    bool scanning() const { return scanning_; }

    std::vector<Text> GetLangsLocal();

    // With justFonts 2, adds the styles of one family to the style list; otherwise rebuilds the
    // family list and the glyph-count table. Reports "bauf-guf".
    void ScanUnicodeFonts(TextView familyName, int familyIndex);

    // Event handlers (also called by tests).
    void lLang_Click();
    void lFonts_Click();
    void mnuRefresh_Click();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void LoadUniFontsLister();
    void FillLanguageList();
    void scanFamilies();

    bool scanning_ = false;
    std::unique_ptr<StyleList> styles_;
    FontSampleDelegate* sampleDelegate_;
};

} // namespace kv::viewers
