#include "platform/message_box.h"

#include "base/service_slot.h"

#include <cstdio>

namespace kv::platform {

namespace {
// Optional: the command-line tools answer on standard error.
ServiceSlot<MessageBoxService> g_service{u"message box", SlotUse::Optional};
bool g_answeredAtOnce = false;

MsgResult writeToStandardError(const MessageBoxRequest& request) {
    Text text = replaceAll(replaceAll(request.text, u"\r\n", u"\n"), u"\r", u"\n");
    std::fprintf(stderr, "%s: %s\n", toUtf8(request.title).c_str(), toUtf8(text).c_str());
    return defaultAnswer(request);
}
} // namespace

void setBoxesAnsweredAtOnce(bool on) {
    g_answeredAtOnce = on;
    if (on && g_service) g_service->answerOpenBoxes();
}

bool boxesAnsweredAtOnce() {
    return g_answeredAtOnce;
}

MessageBoxService* setMessageBoxService(MessageBoxService* service) {
    return g_service.install(service);
}

MsgResult defaultAnswer(const MessageBoxRequest& r) {
    int d = r.defaultButton < 1 ? 1 : r.defaultButton;
    switch (r.buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::OkCancel:
        return d == 2 ? MsgResult::Cancel : MsgResult::Ok;
    case MsgButtons::YesNo:
        return d == 2 ? MsgResult::No : MsgResult::Yes;
    case MsgButtons::YesNoCancel:
    case MsgButtons::SaveDontSaveCancel:
        return d == 3 ? MsgResult::Cancel : d == 2 ? MsgResult::No : MsgResult::Yes;
    }
    return MsgResult::Ok;
}

MsgResult showMessageBox(const MessageBoxRequest& request) {
    // No window system (command-line tools), or nobody to answer: the message goes to standard error.
    if (g_service && !g_answeredAtOnce) return g_service->show(request);
    return writeToStandardError(request);
}

MsgResult showMessageBox(TextView text, TextView title, MsgButtons buttons, MsgIcon icon, int defaultButton) {
    return showMessageBox(MessageBoxRequest{Text(text), Text(title), buttons, icon, defaultButton});
}

MsgResult ScriptedMessageBoxes::show(const MessageBoxRequest& request) {
    shown.push_back(request);
    if (answers_.empty()) return defaultAnswer(request);
    MsgResult r = answers_.front();
    answers_.pop_front();
    return r;
}

} // namespace kv::platform
