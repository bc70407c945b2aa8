// Control kinds the windows use, on Qt widgets.
#pragma once

#include "base/text.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kv::widgets {

// The multi-line Unicode text box. Its text comes back exactly as held: no-break spaces stay, and
// every line break is given back as CR LF.
class RichTextBox : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit RichTextBox(QWidget* parent = nullptr);
    Text text() const;
    void setText(TextView text);
    // A strip on the left where a click selects the whole line.
    void setSelectionBar(bool on) { setViewportMargins(on ? 6 : 0, 0, 0, 0); }
};

// A label that reports clicks.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A command button whose caption wraps onto several lines, as the old buttons did.
class CommandButton : public QPushButton {
    Q_OBJECT
  public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    QLabel* label_;
};

} // namespace kv::widgets
