// Message boxes: Unicode text, the button sets and icons the program uses. The program installs the
// Qt backend; tests install a ScriptedMessageBoxes so nothing ever blocks.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <deque>
#include <vector>

namespace kv::platform {

// SaveDontSaveCancel: "Save", "Don't Save", "Cancel", answered Yes, No and Cancel.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, SaveDontSaveCancel };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
    Text text;
    Text title;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1; // 1-based position among the buttons
};

class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    virtual MsgResult show(const MessageBoxRequest& request) = 0;
    // Takes the default button of every box open now.
    virtual void answerOpenBoxes() {}
};

// Installs the service (nullptr restores the fallback, which writes to standard error and answers
// with the default button). Returns the previous one.
MessageBoxService* setMessageBoxService(MessageBoxService* service);
MsgResult showMessageBox(const MessageBoxRequest& request);
MsgResult showMessageBox(TextView text, TextView title, MsgButtons buttons = MsgButtons::Ok,
                         MsgIcon icon = MsgIcon::None, int defaultButton = 1);

// Once the program is ending by a signal (a logout) nobody is there to answer: from then on every
// box is written to standard error and takes its default button at once, and the boxes open now
// take theirs. Off again restores the boxes (tests).
void setBoxesAnsweredAtOnce(bool on);
bool boxesAnsweredAtOnce();

// The answer a box gives when its default button is taken.
MsgResult defaultAnswer(const MessageBoxRequest& request);

// Test double, installed for its lifetime: records every request and answers from a queue (the
// default button once empty).
class ScriptedMessageBoxes : public MessageBoxService {
  public:
    void answer(MsgResult r) { answers_.push_back(r); }
    MsgResult show(const MessageBoxRequest& request) override;

    std::vector<MessageBoxRequest> shown;

  private:
    std::deque<MsgResult> answers_;
    ScopedService<MessageBoxService> installed_{setMessageBoxService, this};
};

} // namespace kv::platform
