// The Neo Transliterator window: one large box in which Tanglish is typed as it is, and each word
// turns into Tamil in place when a key ends it (space, punctuation, Enter and the like).
#pragma once

#include "typing/typing_state.h"
#include "widgets/controls.h"

#include <QKeyEvent>
#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kv::translit {

class kobest : public QMainWindow {
    Q_OBJECT
  public:
    kobest();
    ~kobest() override;
    void load();
    bool hidesOnClose() const { return false; }

    widgets::RichTextBox* rtbnw;

    // The key-press handler: converts the word before the caret when the key (its character code)
    // ends one. The key then takes its effect.
    void rtbnw_KeyPress(std::uint32_t key);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void replayHeldKeys();

    bool converting_ = false;
    bool closeAfterConversion_ = false;
    // Typing output pauses while the box has the focus or was clicked, so the engine's keystrokes
    // for the box's words go nowhere else.
    std::optional<typing::TypingOutputPause> outputPause_;
    // Keys that came while a conversion served the message loop: typed once it is done.
    std::vector<std::unique_ptr<QKeyEvent>> heldKeys_;
};

} // namespace kv::translit
