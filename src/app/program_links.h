// The links by which lower windows reach higher ones, all installed here: the tool windows' set-up
// reads the typing main window's icon and tag, the settings window asks the typing side, the
// general settings are read from the settings window, the finalizer refreshes the typing side's
// copies of the master LFK list, the LFK-select keys reach typing on and off, the dispatcher
// the cluster dictionary, typing on and off reports to the windows around it, the typing main
// window loads the transliteration windows, the auto transliteration run unticks and ticks
// again the main window's boxes, and the font viewer opens the converter. Nothing is installed
// by being linked: the program's start-up holds one ProgramLinks for its run, and so does a test that brings
// the typing side up.
#pragma once

#include "base/service_slot.h"
#include "core/unreadable_files.h"
#include "lfk/lfk_views.h"
#include "platform/event_loop.h"
#include "settings/general_settings.h"
#include "settings/ui/general_settings_window.h"
#include "translit_tools/auto_transliteration.h"
#include "translit_tools/ui/auto_transliteration_windows.h"
#include "translit_tools/ui/dual_screen_window.h"
#include "translit_tools/ui/neo_transliterator_window.h"
#include "translit_tools/ui/reverse_transliteration_window.h"
#include "translit_tools/ui/url_normalizer_window.h"
#include "typing/cluster_dictionary.h"
#include "typing/tool_launcher.h"
#include "typing/typing_on_off.h"
#include "typing/ui/floater_window_link.h"
#include "typing/ui/main_timer_windows.h"
#include "typing/ui/main_window_tray.h"
#include "typing/ui/typing_lfk_views.h"
#include "typing/ui/typing_main_window.h"
#include "viewers/ui/all_unicode_window.h"
#include "viewers/ui/font_viewer_window.h"
#include "viewers/ui/fonts_and_styles_window.h"
#include "viewers/ui/turbo_font_viewer_window.h"
#include "viewers/ui/unicode_fonts_lister_window.h"
#include "viewers/ui/win1252_table_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"
#include "winkit/window_placement.h"
#include "word/hosted_word.h"
#include "word/ui/word_document_window.h"
#include "word_tools/ui/colorizer_window.h"
#include "word_tools/ui/fonts_converter_window.h"

namespace kv {

// The typing main window loads the reverse and the auto transliteration windows and the auto
// transliteration window's hidden twin among its store windows.
class HiddenTransliterationWindows : public typing::TransliterationWindowsLoader {
  public:
    void loadReverseAndAuto() const override {
        forms::instance<translit::koprt>();
        forms::instance<translit::kopat>();
    }
    void loadAutoTwin() const override { forms::instance<translit::kopat2>(); }
};

// The typing main window's boxes an auto transliteration run unticks and ticks again; reading one
// creates the window, and a change runs the box's click handler.
class MainWindowTypingBoxes : public translit::TypingBoxes {
  public:
    int value(translit::TypingBox box) override { return checkValue(boxOf(box)); }
    void setValue(translit::TypingBox box, int value) override { setCheckValue(boxOf(box), value); }

  private:
    static QCheckBox* boxOf(translit::TypingBox box) {
        typing::BelovedMirel& w = forms::instance<typing::BelovedMirel>();
        switch (box) {
        case translit::TypingBox::ExtendedMappings:
            return w.chbwExtMaps[1];
        case translit::TypingBox::AlternateMappings:
            return w.chbwExtMaps[2];
        case translit::TypingBox::FastEditing:
            break;
        }
        return w.chbEasy;
    }
};

// The tools the typing main window and the tray open by number, each shown modeless.
class ProgramToolWindows : public typing::ToolWindows, public viewers::FontConverterOpener {
    // The Word tools work on the document open in Word; here that is the program's own document
    // window, opened with them when it is not open yet, behind the tool.
    static void showDocumentWindow() {
        if (!word::runningWord()) word::WordDocumentWindow::showHostBehind();
    }

  public:
    bool showTool(long toolNumber) override {
        using T = typing::ToolNumber;
        switch (T(toolNumber)) {
        case T::TamilFontsConverter:
            showDocumentWindow();
            return show<wordtools::frmConverter>();
        case T::SanskritTamilColorizer:
            showDocumentWindow();
            return show<wordtools::frmColorizer>();
        case T::NeoTransliterator:
            return show<translit::kobest>();
        case T::AutoTransliterator:
            return show<translit::kopat>();
        case T::ReverseTransliterator:
            return show<translit::koprt>();
        case T::DualScreenTransliterator:
            return show<translit::kopdst>();
        case T::FontsViewer:
            return show<viewers::kopviewer>();
        case T::TurboFontsViewer:
            return show<viewers::kotv>();
        case T::FontsAndStylesInfo:
            return show<viewers::kostylish>();
        case T::UnicodeFontsViewer:
            return show<viewers::koufl>();
        case T::AllUnicodeCharactersViewer:
            return show<viewers::allUnicode>();
        case T::UrlNormalizer:
            return show<translit::koUrlNormal>();
        default:
            return false;
        }
    }
    void showWin1252Table() override { show<viewers::zireruWin1252>(); }
    bool closeWindowsWithUnsavedWork() override {
        // Its close asks "Save changes to NAME?" and is refused on Cancel.
        word::WordDocumentWindow* document = word::WordDocumentWindow::current();
        return !document || document->close();
    }
    // The font viewer's Tools menu opens the converter as the Tools menu does.
    void showConverter() override { showTool(1); }

  private:
    // The window opened last comes in front with the keys, with or without a window manager.
    // A tool reads its own settings as it opens: what it could not read is said once it is shown.
    template <class T> static bool show() {
        ShowInFront(&forms::instance<T>());
        platform::postTask([] { sayUnreadableFiles(); });
        return true;
    }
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
    typing::MainTypingWindows typingWindows_;
    ScopedService<typing::TypingWindows> typingWindowsSlot_{typing::setTypingWindows, &typingWindows_};
    typing::TypingOnOffSwitch typingOnOff_;
    ScopedService<typing::TypingSwitch> typingSwitch_{typing::setTypingSwitch, &typingOnOff_};
    typing::EmbeddedClusterContext clusters_;
    ScopedService<typing::ClusterContext> clusterContext_{typing::setClusterContext, &clusters_};
    typing::FloaterLinks floater_;
    typing::MainTimerWindows timerWindows_;
    ScopedService<typing::TimerWindows> timerWindowsSlot_{typing::setTimerWindows, &timerWindows_};
    HiddenTransliterationWindows transliterationWindows_;
    ScopedService<const typing::TransliterationWindowsLoader> transliterationWindowsLoader_{
        typing::setTransliterationWindowsLoader, &transliterationWindows_};
    MainWindowTypingBoxes typingBoxes_;
    ScopedService<translit::TypingBoxes> autoTransliterationBoxes_{translit::setTypingBoxes, &typingBoxes_};
    ProgramToolWindows toolWindows_;
    ScopedService<typing::ToolWindows> toolWindowsSlot_{typing::setToolWindows, &toolWindows_};
    ScopedService<viewers::FontConverterOpener> converterOpener_{viewers::setFontConverterOpener,
                                                                 &toolWindows_};
    typing::MainWindowTray tray_;
    ScopedService<typing::TrayMainWindow> traySlot_{typing::setTrayMainWindow, &tray_};
};

} // namespace kv
