// convert-text MODE [FILE] [--toggler TEXT] [--table-dir DIR]
// Runs the start window's conversions on UTF-8 text from FILE or standard input and writes UTF-8.
// MODE: to-tamil (Convert), to-tanglish (Reverse Convert), to-tanglish-keep-english (with English intact).
#include "base/text.h"
#include "core/app_paths.h"
#include "core/embedded_table.h"
#include "core/packed_resources.h"
#include "core/tanglish_conversion.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

int usage(const char* why) {
    std::fprintf(stderr,
                 "convert-text: %s\nusage: convert-text to-tamil|to-tanglish|to-tanglish-keep-english [FILE] "
                 "[--toggler TEXT] [--table-dir DIR]\n",
                 why);
    return 2;
}

bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv) {
    std::string mode;
    std::optional<std::string> file, toggler, tableDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--toggler" || a == "--table-dir") {
            if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
            (a == "--toggler" ? toggler : tableDir) = argv[++i];
        } else if (a.rfind("--", 0) == 0) {
            return usage(("unknown option " + a).c_str());
        } else if (mode.empty()) {
            mode = a;
        } else if (!file) {
            file = a;
        } else {
            return usage("too many arguments");
        }
    }
    if (mode != "to-tamil" && mode != "to-tanglish" && mode != "to-tanglish-keep-english")
        return usage(mode.empty() ? "no mode given" : ("unknown mode " + mode).c_str());

    // The data folder beside the tool, or beside the program file one folder up.
    fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
    fs::path base = fs::exists(self / "Rizu") ? self : self.parent_path();
    kv::setProgramFolder(kv::fromUtf8(base.string()));

    kv::platform::MemoryResources fromDir;
    if (tableDir) {
        for (long id : {kv::TanglishToUnicodeTableId, kv::UnicodeToTanglishTableId}) {
            fs::path p = fs::path(*tableDir) / ("GGG-" + std::to_string(id) + ".txt");
            std::string src;
            if (!readFile(p, src)) {
                std::fprintf(stderr, "convert-text: cannot read table %s\n", p.c_str());
                return 1;
            }
            fromDir.put(u"GGG", id, kv::packTableText(kv::readableTableSource(src)));
        }
        kv::platform::setResourceSource(&fromDir);
    } else {
        kv::registerPackedResources();
    }

    std::string input;
    if (file) {
        if (!readFile(*file, input)) {
            std::fprintf(stderr, "convert-text: cannot read %s\n", file->c_str());
            return 1;
        }
    } else {
        input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }

    kv::Text text = kv::fromUtf8(input);
    const bool crlf = kv::contains(text, u"\r\n");
    // The input box gives every line break back as CR LF; feed the same text the window would.
    text = kv::replaceAll(kv::replaceAll(kv::replaceAll(text, u"\r\n", u"\n"), u"\r", u"\n"), u"\n", u"\r\n");

    kv::Text togglerText = toggler ? kv::fromUtf8(*toggler) : kv::Text();
    if (toggler) kv::overrideToggler(&togglerText);

    kv::Text out = mode == "to-tamil"      ? kv::runConvertButton(text)
                   : mode == "to-tanglish" ? kv::runReverseConvertButton(text)
                                           : kv::runReverseKeepEnglishButton(text);
    if (!crlf) out = kv::replaceAll(out, u"\r\n", u"\n");
    std::string utf8 = kv::toUtf8(out);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
