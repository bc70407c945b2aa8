// The Tamil fonts converter: From and To encodings, the Unicode and NonUnicode fonts, the quote
// drop-downs and options, the Convert and CQ buttons (whose questions, refusals and conversions
// are word_tools' convert_commands), and the menus, pictures and mottos with their links.
#pragma once

#include "base/text.h"
#include "widgets/controls.h"
#include "word_tools/converter_choices.h"
#include "word_tools/converter_data.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QWidget>

#include <array>
#include <vector>

class QAction;
class QMenuBar;

namespace kv::wordtools {

class frmConverter : public QWidget {
    Q_OBJECT
  public:
    frmConverter();
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;

    Text ConverterDataFolder;   // the converter's data folder, ending in "/"
    Text linksFolder;           // the data folder (its parent), where the License, About and Help links lead
    std::vector<Text> WinFonts; // 0: the header line, then one per installed font ("" for "@" names)
    bool IsLoaded = false;
    bool UseFreshWord = false; // the last Convert's probe, which CQ converts by (it has none)

    QListWidget* lbxFrom;
    QListWidget* lbxTo;
    QListWidget* lbxUniFonts;
    QListWidget* lbxNonUniFonts;
    widgets::CommandButton* cmdSwap;
    widgets::CommandButton* cmdConvert;
    widgets::CommandButton* cmdGenFontsList;
    widgets::CommandButton* cmdConvertQuotes;
    QLabel* lblPerc;
    QRadioButton* optNormalQ;
    QRadioButton* optDecorQ;
    QComboBox* cmbFromQuote;
    QComboBox* cmbToQuote;
    QComboBox* cmbToQuoteEng;
    QCheckBox* chbNewForm;
    QCheckBox* chbVowelSigns;
    QCheckBox* chbConvertAsPlainText;
    std::array<widgets::CommandButton*, 3> cmdAboutHelp{}; // 0 License, 1 About, 2 Help
    std::array<widgets::ClickLabel*, 3> picKorvel{};       // 1 and 2, the top corners
    widgets::ClickLabel* picKorvel1;
    QLabel* picWhitener;
    std::array<widgets::ClickLabel*, 3> lblLove{}; // 1 and 2
    widgets::ClickLabel* lblwAnbeSivam;

    QMenuBar* menuBar;
    QAction* mnuKorvel;
    QAction* mnuUniqueSince2K;
    QAction* mnuTrailblazing;
    QAction* mnuSince2K;
    QAction* mnuAll;
    QAction* mnuLasa;
    QAction* mnuFriend;
    QAction* mnuRich;
    QAction* mnuPower;
    QAction* mnuInno;
    QAction* mnuUnique;
    QAction* mnuAbout;
    QAction* mnuHelp;
    QAction* mniAbout;

    // Event handlers (also called by tests).
    void lbxFrom_Click();
    void lbxTo_Click();
    void lbxUniFonts_Click();
    void lbxNonUniFonts_Click();
    void cmbToQuote_Click();
    void cmdSwap_Click();
    void chbConvertAsPlainText_Click();
    void cmdConvert_Click();
    void cmdConvertQuotes_Click();
    void cmdGenFontsList_Click();
    void cmdAboutHelp_Click(int index);
    void lblLove_Click(int index);
    void lblwAnbeSivam_Click();
    void picKorvel_Click(int index);
    void picKorvel1_Click();
    void mnuKorvel_Click();
    void mnuUniqueSince2K_Click();
    void mnuAll_Click();
    void mnuLasa_Click();
    void mnuSince2K_Click();
    void mniAbout_Click();

    void SaveListIndexes();
    void FillUnicodeQuotes();
    void FillNonUnicodeQuotes();
    void LoadConverterSettings();
    void SaveConverterSetting(TextView key);

    // The controls as the conversions and their checks read them.
    ConverterChoices choices() const;
    // The converter's data as the load step read it (empty before, or when it failed).
    const ConverterData& data() const { return data_; }

    // The progress label, and a yield to the message loop.
    virtual void setProgress(TextView caption);
    virtual void yield();

    // Whether Convert or CQ is running: they yield to the message loop, and a second click is
    // refused meanwhile.
    bool converting() const { return converting_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    template <class Run> void runConversion(Run&& run);
    void showAbout(const char16_t* tag);
    void selectEncoding(QListWidget* side, QListWidget* other, bool fromSide);
    Text settingsFile() const;
    void fitProgressLabel();

    ConverterData data_;
    bool converting_ = false;
};

} // namespace kv::wordtools
