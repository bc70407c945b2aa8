// The typing product's About window. Besides being shown, it hosts the system information that
// the screen-metric routines read (sys1): reading it creates the window hidden.
#pragma once

#include "base/text.h"
#include "widgets/controls.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>

namespace kv {

// Work area of the primary screen and the width of a vertical scroll bar, in twips.
class SysInfo : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    float WorkAreaWidth() const;
    float WorkAreaHeight() const;
    float ScrollBarSize() const;
};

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
