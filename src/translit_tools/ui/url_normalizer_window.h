// The URL Normalizer window: a percent-encoded address in the upper box, readable text in the lower
// one, with options to decode on every change, copy each result and open it in the browser.
#pragma once

#include "base/text.h"
#include "widgets/controls.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

#include <array>

namespace kv::translit {

class koUrlNormal : public QMainWindow {
    Q_OBJECT
  public:
    koUrlNormal();
    void load();
    bool hidesOnClose() const { return false; }
    static constexpr bool closesOnEscape = true;

    widgets::RichTextBox* rtbPerc;
    widgets::CommandButton* cmdNormalize;
    std::array<QCheckBox*, 3> chbOptions{}; // Auto Normalize, Auto Copy, Auto Open
    QFrame* fra1;
    widgets::RichTextBox* rtbUni;
    QLabel* picKorvel;
    QLineEdit* txt1;

    // Event handlers (also called by tests).
    void cmdNormalize_Click();
    void rtbPerc_Change();
    void rtbUni_Change();
    void chbOptions_Click(int index);
    void picKorvel_Click();
    // A left click released on an address in one of the boxes.
    void box_LinkClick(widgets::RichTextBox* box, long position);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void layoutControls();
};

} // namespace kv::translit
