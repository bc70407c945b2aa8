// type-keys: types each line of standard input key by key into an empty word for the built-in
// Tamil LFK and prints the text the keys left on screen, one UTF-8 line per input line.
//
//   type-keys [--option N]... [--numerals] [--silent-h] [--excel] [--trace]
//             [--lfk KEY] [--map FILE] [--xmods FILE] [--ext-maps] [--alt-maps] [--copy-paste]
//
// Every option is off unless named. --trace prints, before each result, one line per key with
// the characters it erased and the code points it typed. --lfk types through a legacy-font Tamil
// LFK, whose data file is read from the data folder beside the program; --xmods loads an Xmods
// file with the extended (--ext-maps) and alternate (--alt-maps) mappings on as named, and
// --copy-paste types as into copy-pasted text in the word processor. An LFK with a map file (or
// the map file named by --map) types through the map engine.
#include "base/text_file.h"
#include "core/app_paths.h"
#include "core/report_problem.h"
#include "engine/fixed_engine_settings.h"
#include "engine/text_screen.h"
#include "engine/transliteration_engine.h"
#include "map_keys.h"
#include "tool_support/tool_support.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using namespace kv;
using namespace kv::engine;

// Shows each key's edits as the engine answered them, then carries them out.
class TracingScreen : public TextScreen {
  public:
    bool tracing = false;
    std::string keyTrace;

    void show(const KeyEdits& edits) {
        for (const Edit& edit : edits) {
            if (tracing) {
                keyTrace += " -" + std::to_string(edit.erase);
                for (char16_t c : edit.text) {
                    char cp[16];
                    std::snprintf(cp, sizeof cp, " U+%04X", static_cast<unsigned>(c));
                    keyTrace += cp;
                }
                keyTrace += ";";
            }
            apply(edit);
        }
    }
};

constexpr char Usage[] = "usage: type-keys [--option N]... [--numerals] [--silent-h] [--excel] [--trace]\n"
                         "                 [--lfk KEY] [--map FILE] [--xmods FILE] [--ext-maps] [--alt-maps] "
                         "[--copy-paste]\n"
                         "                 < words\n";

int usage(const std::string& problem) {
    return kv::tools::usageError("type-keys", problem, Usage);
}

bool isLetterDigitOrPeriod(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.';
}

// Memory that runs out, from the first object the program makes on, ends the run (a key typed
// without the memory it asks for types the wrong text). Made before the program's own static objects.
__attribute__((constructor(101))) void endWhenMemoryRunsOut() {
    kv::tools::endWhenMemoryRunsOut("type-keys: there is not enough memory to type the keys\n");
}

} // namespace

int main(int argc, char** argv) {
    // A failure is reported as the program reports it (on standard error, with no window system).
    installProblemReporter();
    if (kv::tools::printUsageIfAsked(argc, argv, Usage)) return 0;
    FixedEngineSettings settings;
    Text lfk(BuiltInTamilLfk);
    TracingScreen screen;
    Text xmodsFile;
    Text mapFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--option") {
            long long n = 0;
            if (i + 1 >= argc || !parseInt(fromUtf8(argv[i + 1]), n)) return usage("--option needs a number");
            settings.options.insert(static_cast<int>(n));
            ++i;
        } else if (arg == "--numerals") {
            settings.numerals = true;
        } else if (arg == "--silent-h") {
            settings.silentH = true;
        } else if (arg == "--excel") {
            settings.excel = 1;
        } else if (arg == "--lfk") {
            if (i + 1 >= argc) return usage("--lfk needs an LFK key");
            lfk = fromUtf8(argv[++i]);
        } else if (arg == "--map") {
            if (i + 1 >= argc) return usage("--map needs a file");
            mapFile = fromUtf8(argv[++i]);
        } else if (arg == "--xmods") {
            if (i + 1 >= argc) return usage("--xmods needs a file");
            xmodsFile = fromUtf8(argv[++i]);
        } else if (arg == "--ext-maps") {
            settings.extendedBox = 1;
        } else if (arg == "--alt-maps") {
            settings.alternateBox = 1;
        } else if (arg == "--copy-paste") {
            settings.copyPaste = 1;
            settings.wordActive = true;
        } else if (arg == "--trace") {
            screen.tracing = true;
        } else {
            return usage("unknown argument " + arg);
        }
    }
    screen.clusterBackspace = settings.excel != 0;
    TransliterationEngine engine;
    engine.options.setEngineSettings(&settings);
    engine.options.lfkChanged(lfk);
    engine.SetTypingLanguage(0);
    engine.InitTransliterator();
    if (!xmodsFile.empty()) engine.loadXmodsFileFrom(xmodsFile);
    const bool builtIn = lfk == BuiltInTamilLfk;
    if (!builtIn || !mapFile.empty()) {
        kv::tools::useProgramFolderOfTool();
        Text fault;
        const Text unreadable = tools::unreadableDataFile(lfk, mapFile, fault);
        if (!unreadable.empty() && unreadable == mapFile) return usage("no map file " + toUtf8(mapFile));
        if (!unreadable.empty()) return tools::cannotReadData("type-keys", unreadable, fault);
    }
    const bool byMap = (!builtIn || !mapFile.empty()) && tools::startMapLfk(engine, lfk, mapFile);
    if (!mapFile.empty() && !byMap) return usage("no map file " + toUtf8(mapFile));
    if (!builtIn && !byMap) {
        const Text dataFile =
            rizuFolder() + u"Dored Edivuv Edori/koLFKs-txts-xmls/KorvelPlus-" + lfk + u".txt";
        if (!fileExists(dataFile)) return usage("no data file for the LFK " + toUtf8(lfk));
        engine.SetTypingLanguageNU(0);
        engine.LoadNuDataFile(dataFile);
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        engine.ResetPhoneticBuffer();
        engine.ResetMapKeyBuffer();
        engine.word.DigitKeyToggle = 0;
        screen.text.clear();
        for (char16_t key : fromUtf8(line)) {
            screen.keyTrace.clear();
            screen.show(byMap ? tools::typeMapKey(engine, key) : engine.ProcessPhoneticKeyDirect(key));
            // What the engine does not type (spaces, punctuation) the typing side types itself.
            const bool typedByEngine =
                byMap ? key > u' ' && key < 0x7F
                      : isLetterDigitOrPeriod(key) || (builtIn && key == engine.xmods.ModifierChar);
            if (!typedByEngine) screen.text += key;
            if (screen.tracing) std::cout << "  " << toUtf8(Text(1, key)) << ":" << screen.keyTrace << "\n";
        }
        std::cout << toUtf8(screen.text) << "\n";
    }
    return 0;
}
