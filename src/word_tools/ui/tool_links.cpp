#include "word_tools/ui/tool_links.h"

#include "core/app_info.h"
#include "core/shell_open.h"
#include "winkit/about_window.h"
#include "winkit/forms.h"

namespace kv::wordtools {

void openLicenseAboutOrHelp(QWidget* owner, const Text& rizuFolder, int index) {
    if (index == 0) {
        long result = 0;
        OpenFileWithShell(rizuFolder + u"License/License.txt", result);
        return;
    }
    forms::instance<frmAbout>().showModalOver(owner);
    if (index == 1) {
        OpenUrl(sitePage(u"contacts"));
    } else if (index == 2) {
        OpenUrl(sitePage(u"join-group"));
        OpenUrl(UserGroupAddress);
    }
}

} // namespace kv::wordtools
