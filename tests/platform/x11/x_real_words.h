// Real words to type: Tamil words of the aspell list, spread over it, with their Tanglish spelling
// from the reverse transliteration (the convert-text tool) and the text the typing gives for those
// keys on the simulated desktop.
#pragma once

#include "platform/sim/sim_desktop.h"
#include "support/fresh_tamil_engine.h"
#include "support/tamil_word_list.h"
#include "typing/hook_procedures.h"
#include "typing/output_primitive.h"
#include "typing/typing_state.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test::x11 {

struct TypedWord {
    std::string keys;
    std::u16string tamil;
};

inline std::vector<TypedWord> realWords(const char* convertText, std::size_t count) {
    const std::vector<Text> all = aspellTamilWords();
    if (all.empty()) return {};
    namespace fs = std::filesystem;
    const fs::path list = fs::temp_directory_path() / ("kavirel-words-" + std::to_string(getpid()) + ".txt");
    std::vector<Text> chosen;
    for (std::size_t i = 0; chosen.size() < count * 2 && i < all.size(); i += all.size() / (count * 2) + 1)
        chosen.push_back(all[i]);
    {
        std::ofstream out(list, std::ios::binary);
        for (const Text& w : chosen)
            out << toUtf8(w) << "\n";
    }
    const std::string tanglish =
        commandOutput(std::string("'") + convertText + "' reverse-transliterate '" + list.string() + "'");
    fs::remove(list);

    FreshTamilEngine fresh;
    typing::TypingState& state = fresh.state;
    state.SetCurrentLfk(engine::BuiltInTamilLfk);
    typing::PrepareInjectedInputs();
    platform::sim::SimDesktop desk;
    platform::sim::SimApplication& editor = desk.addApplication(u"Editor", u"Editor");
    state.hooks.TypingHookHandle = desk.installKeyboardHook(typing::KeyboardHookProc);

    std::vector<TypedWord> words;
    std::istringstream lines(tanglish);
    for (std::string keys; words.size() < count && std::getline(lines, keys);) {
        if (!keys.empty() && keys.back() == '\r') keys.pop_back();
        // Letters only: what an auto-typer types of a word.
        if (keys.empty() || !std::all_of(keys.begin(), keys.end(),
                                         [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            continue;
        editor.text.clear();
        editor.caret = 0;
        desk.typeText(keys + " ");
        std::u16string tamil = editor.text;
        if (tamil.empty() || tamil.back() != u' ') continue;
        tamil.pop_back();
        words.push_back({keys, tamil});
    }
    return words;
}

} // namespace kv::test::x11
