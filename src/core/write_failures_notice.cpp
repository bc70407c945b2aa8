#include "core/write_failures_notice.h"

#include "core/app_info.h"
#include "core/app_paths.h"
#include "core/report_problem.h"
#include "platform/message_box.h"

namespace kv {

OneNoticeForWriteFailures::OneNoticeForWriteFailures() : previous_(setProblemReporter(this)) {}

OneNoticeForWriteFailures::~OneNoticeForWriteFailures() {
    setProblemReporter(previous_);
    if (writes_.empty()) return;
    // "Permission denied (PATH)": the reason without the file it was said of.
    const Text& said = writes_.front().description;
    const Text reason = said.substr(0, said.find(u" ("));
    skipOnFailure([&] {
        platform::showMessageBox(writeFailuresNotice(rizuFolder(), reason), AppTitle,
                                 platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    });
}

void OneNoticeForWriteFailures::report(TextView tag, const Failure& failure) {
    if (tag == u"WT-File" || tag == u"b-Cf")
        writes_.push_back(failure);
    else if (previous_)
        previous_->report(tag, failure);
}

void OneNoticeForWriteFailures::reportCurrentFailure(TextView tag) {
    report(tag, currentFailure());
}

Text writeFailuresNotice(TextView folder, TextView reason) {
    const Text crlf = u"\r\n";
    return u"Korvel++ could not save its settings in its data folder:" + crlf + crlf + Text(folder) + crlf +
           crlf + u"(" + Text(reason) + u")" + crlf + crlf +
           u"The settings changed in this run are lost; the folder's files are as they were.";
}

} // namespace kv
