#include "core/shell_open.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "platform/shell.h"

namespace kv {

long OpenUrl(TextView url) {
    return reportOnFailure(u"b-Hj", 0L, [&] {
        if (!platform::isWebAddress(url)) return platform::ShellNoAssociation;
        platform::ShellService* shell = platform::shellService();
        if (!shell) throw FailureError(failure_no::ObjectRequired, u"No desktop shell is available");
        return shell->openAddress(url);
    });
}

void OpenFileWithShell(TextView path, long& result) {
    reportOnFailure(u"DD1", [&] {
        platform::ShellService* shell = platform::shellService();
        if (!shell) throw FailureError(failure_no::ObjectRequired, u"No desktop shell is available");
        result = shell->openFile(path);
    });
}

Text sitePage(TextView pagePath) {
    return Text(SiteAddress) + Text(pagePath);
}

} // namespace kv
