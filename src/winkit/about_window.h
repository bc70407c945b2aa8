// The typing product's About window. Its system-information control (sys1) is the program's
// system-information service, which the screen-metric routines read without the window.
#pragma once

#include "base/text.h"
#include "widgets/controls.h"
#include "winkit/system_info.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>

namespace kv {

// A label whose text is kept exactly as given (CR LF line breaks included) and shown with the
// breaks as lines; it reports clicks.
class TextLabel : public widgets::ClickLabel {
    Q_OBJECT
  public:
    using ClickLabel::ClickLabel;
    void setCaption(TextView text);
    Text caption() const { return caption_; }

  private:
    Text caption_;
};

// The product's logo, drawn in code at the given size in pixels.
QPixmap productLogo(int sizePx);

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    frmAbout();
    void load();
    bool hidesOnClose() const { return false; }

    TextLabel* lblwSince2K;
    TextLabel* lblAbout;
    widgets::ClickLabel* pic1;
    TextLabel* lblFree;
    TextLabel* lblwGodIsGreat;
    SysInfo* sys1;

    // Shown modal over its owner (the owner waits) or modeless.
    void showModalOver(QWidget* owner);
    void showModeless(QWidget* owner = nullptr);

    void pic1_Click();
    void lblwGodIsGreat_Click();
    void lblwSince2K_Click();
};

// The texts the load step gives the window.
Text aboutPic1ToolTip();
Text aboutText();
Text aboutFreeText();
Text aboutGodIsGreatText();

} // namespace kv
