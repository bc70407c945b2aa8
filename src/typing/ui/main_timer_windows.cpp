#include "typing/ui/main_timer_windows.h"

#include "base/failure.h"
#include "core/app_info.h"
#include "platform/qt/qt_text.h"
#include "typing/ui/typing_main_window.h"
#include "winkit/forms.h"

namespace kv::typing {

bool MainTimerWindows::mainWindowLoaded() {
    return forms::isLoaded<BelovedMirel>();
}

WindowHandle MainTimerWindows::mainWindow() {
    // Without a native window yet the desktop cannot have it in front.
    return forms::isLoaded<BelovedMirel>() ? WindowHandle(forms::instance<BelovedMirel>().internalWinId())
                                           : 0;
}

int MainTimerWindows::mainTab() {
    return forms::instance<BelovedMirel>().Rovash1->currentIndex();
}

QString BelovedMirel::versionCaption() const {
    return QStringLiteral("    V ") + platform::toQ(versionText()) + QStringLiteral("  ") + Tag;
}

void BelovedMirel::Timer2_Timer() {
    // While Timer1 rests, one tick of it here catches what the desktop did not tell.
    if (timer1Running_ && !Timer1->isActive()) {
        timers.runNextTick();
        timers.Timer1_Timer();
    }
    const Alternation next = timers.Timer2_Timer();
    skipOnFailure([&] {
        mnuVerDate->setText(next.loveIsGod ? platform::toQ(LoveIsGodCaption) : versionCaption());
        lblwAnbeSivam[1]->setText(platform::toQ(next.loveIsGod ? TamilMotto(1) : Text(EnglishMotto1)));
        lblwAnbeSivam[2]->setText(platform::toQ(next.loveIsGod ? TamilMotto(2) : Text(EnglishMotto2)));
        imgDirectTyper[1]->setVisible(!next.loveIsGod);
        picHide->setVisible(next.loveIsGod);
        picKorvel->setVisible(next.loveIsGod);
    });
}

} // namespace kv::typing
