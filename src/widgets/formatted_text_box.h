// The rich-text box whose found pieces can be made bold, coloured, resized or centred: a QTextEdit
// that takes and gives its text as plain text with CR LF line breaks.
#pragma once

#include "base/text.h"

#include <QTextEdit>

namespace kv::widgets {

class FormattedTextBox : public QTextEdit {
    Q_OBJECT
  public:
    explicit FormattedTextBox(QWidget* parent = nullptr);
    // The text exactly as held (no-break spaces stay), line breaks given back as CR LF.
    Text text() const;
    // Replaces the whole text; its formatting starts afresh.
    void setText(TextView text);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

} // namespace kv::widgets
