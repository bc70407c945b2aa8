// The start window: the Kavirel Converter between Tanglish and Unicode Tamil.
#pragma once

#include "base/text.h"
#include "widgets/controls.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace kv {

// The start window's full caption, stored by its load step (a second start builds the same text).
extern Text StartWindowCaption;
// "Kavirel(கவிரேல்) Converter | 5.0.0, April 2024" for the given tag.
Text buildStartWindowCaption(TextView tag);
// The Tamil product name, built from its code points.
Text tamilProductName();
// The Tamil motto of the start window's bottom label.
Text tamilMotto();
// The About message text.
Text aboutText(TextView tamilName);

// The start window's own font (Arial 9 pt).
QFont startWindowFont();

// Puts `text` on `window` as its own caption, every Unicode character kept. Reports "b-Uc".
void SetUnicodeCaption(QWidget* window, TextView text);

class BelovedMirelCosmic : public QMainWindow {
    Q_OBJECT
  public:
    BelovedMirelCosmic();
    void load();
    bool hidesOnClose() const { return false; }

    // Tag at design time: the date text of the caption.
    QString Tag = QStringLiteral("April 2024");
    Text tamilName;

    widgets::RichTextBox* rtb1;
    widgets::CommandButton* btnTekoHome;
    widgets::CommandButton* btnConvert;
    widgets::CommandButton* Command2;
    widgets::CommandButton* Command3;
    widgets::CommandButton* Command1;
    widgets::RichTextBox* rtbDnv;
    widgets::ClickLabel* lblLove1;
    widgets::ClickLabel* picKorvel;
    widgets::ClickLabel* lblLove2;
    widgets::ClickLabel* lblwAnbeSivam;

    QMenu* mnuAllFreeApps;
    QAction* mniDownload;
    QMenu* mnuHelp;
    QAction* mniContacts;
    QAction* mniLicense;
    QAction* mnuAbout;
    QAction* mniFeats;
    QAction* mniDownloads;

    // Event handlers (also called by tests).
    void btnConvert_Click();
    void Command2_Click();
    void Command3_Click();
    void mnuAbout_Click();
    void mniLicense_Click();
    // Shows each English sentence found at the start of the input box (kept for diagnosis; no
    // control calls it).
    void ShowEnglishSentences();

    // Brings the window back from minimized, raises and activates it (a second start asks for it).
    void restoreToFront();

  protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void focusInput();
};

} // namespace kv
