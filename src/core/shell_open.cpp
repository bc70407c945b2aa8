#include "core/shell_open.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "platform/message_box.h"
#include "platform/shell.h"

namespace kv {

namespace {

// Where no browser or file opener is set up the desktop opens nothing: the user learns of it here,
// with the address to open by hand.
void tellNotOpened(long result, TextView what, TextView where) {
    const Text why = result == platform::ShellFileNotFound
                         ? u"it was not found."
                         : u"no program on this desktop is set up to open it.";
    platform::showMessageBox(Text(what) + u" could not be opened: " + why + u"\r\n\r\n" + Text(where),
                             AppTitle, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// The opener may learn only after a while that nothing opens it: the user is told then, alike.
platform::OpenedLater tellWhenNotOpenedLater(TextView what, TextView where) {
    return [what = Text(what), where = Text(where)](long result) {
        skipOnFailure([&] { tellNotOpened(result, what, where); });
    };
}

long toldWhenNotOpened(long result, TextView what, TextView where) {
    if (result <= 32) tellNotOpened(result, what, where);
    return result;
}

} // namespace

long OpenUrl(TextView url) {
    return reportOnFailure(u"b-Hj", 0L, [&] {
        if (!platform::isWebAddress(url)) return platform::ShellNoAssociation;
        platform::ShellService* shell = platform::shellService();
        if (!shell) throw FailureError(failure_no::ObjectRequired, u"No desktop shell is available");
        return toldWhenNotOpened(shell->openAddress(url, tellWhenNotOpenedLater(u"The page", url)),
                                 u"The page", url);
    });
}

void OpenFileWithShell(TextView path, long& result) {
    reportOnFailure(u"DD1", [&] {
        platform::ShellService* shell = platform::shellService();
        if (!shell) throw FailureError(failure_no::ObjectRequired, u"No desktop shell is available");
        result = toldWhenNotOpened(shell->openFile(path, tellWhenNotOpenedLater(u"The file", path)),
                                   u"The file", path);
    });
}

Text sitePage(TextView pagePath) {
    return Text(SiteAddress) + Text(pagePath);
}

} // namespace kv
