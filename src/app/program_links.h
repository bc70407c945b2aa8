// The links by which lower windows reach higher ones, all installed here: the tool windows' set-up
// reads the typing main window's icon and tag, the settings window asks the typing side, the
// general settings are read from the settings window, the finalizer refreshes the typing side's
// copies of the master LFK list, the LFK-select keys reach typing on and off, the dispatcher
// the cluster dictionary, and the typing main window loads the transliteration windows. Nothing is installed
// by being linked: the program's start-up holds one ProgramLinks for its run, and so does a test that brings
// the typing side up.
#pragma once

#include "base/service_slot.h"
#include "core/general_settings.h"
#include "core/ui/form_setup.h"
#include "core/ui/forms.h"
#include "core/ui/koppset.h"
#include "lfk/lfk_views.h"
#include "translit_tools/ui/koprt.h"
#include "typing/cluster_dictionary.h"
#include "typing/typing_on_off.h"
#include "typing/ui/beloved_mirel.h"
#include "typing/ui/floater_window_link.h"
#include "typing/ui/typing_lfk_views.h"

namespace kv {

// The typing main window loads the reverse transliteration window hidden among its store windows.
class HiddenTransliterationWindows : public typing::TransliterationWindowsLoader {
  public:
    void loadHidden() const override { forms::instance<translit::koprt>(); }
};

class ProgramLinks {
  private:
    typing::MainWindowAccess typingMainWindow_;
    GeneralSettingsWindow generalSettings_;
    ScopedService<TypingMainWindowAccess> toolWindowSetUp_{setTypingMainWindowAccess, &typingMainWindow_};
    ScopedService<SettingsWindowTypingAccess> settingsWindow_{setSettingsWindowTypingAccess,
                                                              &typingMainWindow_};
    ScopedService<GeneralSettingsAccess> generalSettingsStore_{setGeneralSettingsAccess, &generalSettings_};
    typing::TypingLfkViewsLink lfkViews_;
    ScopedService<lfk::TypingLfkViews> lfkCopies_{lfk::setTypingLfkViews, &lfkViews_};
    typing::TypingOnOffSwitch typingOnOff_;
    ScopedService<typing::TypingSwitch> typingSwitch_{typing::setTypingSwitch, &typingOnOff_};
    typing::EmbeddedClusterContext clusters_;
    ScopedService<typing::ClusterContext> clusterContext_{typing::setClusterContext, &clusters_};
    typing::FloaterLinks floater_;
    HiddenTransliterationWindows transliterationWindows_;
    ScopedService<const typing::TransliterationWindowsLoader> transliterationWindowsLoader_{
        typing::setTransliterationWindowsLoader, &transliterationWindows_};
};

} // namespace kv
