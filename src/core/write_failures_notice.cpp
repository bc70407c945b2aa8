#include "core/write_failures_notice.h"

#include "core/app_info.h"
#include "core/app_paths.h"
#include "core/report_problem.h"
#include "platform/message_box.h"

#include <vector>

namespace kv {

class OneNoticeForWriteFailures::Keeper : public ProblemReporter {
  public:
    Keeper() : previous_(setProblemReporter(this)) {}
    ~Keeper() override { setProblemReporter(previous_); }
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;

    void report(TextView tag, const Failure& failure) override {
        if (tag == u"WT-File" || tag == u"b-Cf")
            writes_.push_back(failure);
        else if (previous_)
            previous_->report(tag, failure);
    }
    void reportCurrentFailure(TextView tag) override { report(tag, currentFailure()); }

    const std::vector<Failure>& writes() const { return writes_; }

  private:
    ProblemReporter* previous_ = nullptr;
    std::vector<Failure> writes_;
};

OneNoticeForWriteFailures::OneNoticeForWriteFailures() : keeper_(std::make_unique<Keeper>()) {}

OneNoticeForWriteFailures::~OneNoticeForWriteFailures() {
    const std::vector<Failure> writes = keeper_->writes();
    keeper_.reset(); // the reporter before it is back before the notice shows
    if (writes.empty()) return;
    // "Permission denied (PATH)": the reason without the file it was said of.
    const Text& said = writes.front().description;
    const Text reason = said.substr(0, said.find(u" ("));
    skipOnFailure([&] {
        platform::showMessageBox(writeFailuresNotice(rizuFolder(), reason), AppTitle,
                                 platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    });
}

Text writeFailuresNotice(TextView folder, TextView reason) {
    const Text crlf = u"\r\n";
    return u"Korvel++ could not save its settings in its data folder:" + crlf + crlf + Text(folder) + crlf +
           crlf + u"(" + Text(reason) + u")" + crlf + crlf +
           u"The settings changed in this run are lost; the folder's files are as they were.";
}

} // namespace kv
