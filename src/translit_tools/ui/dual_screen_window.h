// The Dual Screen Transliterator window: Tanglish typed or pasted into the upper pane appears as
// Unicode Tamil in the lower one after every change, converted by the hidden auto transliteration
// window kopat2. Until the first change the lower pane shows a tip.
#pragma once

#include "base/text.h"
#include "translit_tools/dual_screen.h"
#include "widgets/controls.h"
#include "widgets/formatted_text_box.h"

#include <QMainWindow>

namespace kv::translit {

class kopdst : public QMainWindow {
    Q_OBJECT
  public:
    kopdst();
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;

    widgets::RichTextBox* rtbeng;
    widgets::FormattedTextBox* rtbtam;

    Text baseFolder; // the folder "Dual_Screen Transliterator" of the data folder

    // Event handlers (also called by tests).
    void rtbeng_Change();
    // A left click released at a position of the lower pane: opens the link there, if any.
    void rtbtam_LinkClick(int position);

    // Whether an update is going (it serves the message loop while it converts).
    bool updating() const { return updates_.busy(); }

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // One update; false when the window went away during it.
    bool updateOnce();
    void layoutControls();

    CoalescedUpdates updates_;
    bool closeAfterUpdate_ = false;
};

} // namespace kv::translit
