// Control kinds the windows use, on Qt widgets.
#pragma once

#include "base/text.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace kv::widgets {

// Tab types a tab in the text boxes, so Ctrl+Tab and Ctrl+Shift+Tab are the keys that leave them:
// true to move the focus on, false back, nothing for any other key.
std::optional<bool> controlTabDirection(const QKeyEvent* e);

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

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A label that reports clicks. Once something listens to its clicks it is a Tab stop, and Space or
// Enter on it is a click, so it works without a mouse.
class ClickLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void connectNotify(const QMetaMethod& signal) override;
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

// A check box whose caption wraps onto several lines beside the box, as the old check boxes did: a
// long caption in its designed width would be cut.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
  public:
    using QCheckBox::QCheckBox;

  protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace kv::widgets
