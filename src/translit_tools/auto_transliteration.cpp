#include "translit_tools/auto_transliteration.h"

#include "base/failure.h"
#include "base/service_slot.h"
#include "engine/engine_settings.h"
#include "engine/the_engine.h"
#include "typing/typing_state.h"

#include <array>

namespace kv::translit {

namespace {

ServiceSlot<TypingBoxes> g_boxes{u"typing boxes"};

// A piece cut at its spaces: each word cut into runs of letters and of other characters, and one
// " " for each space. The tokens are views of the piece.
void appendWords(std::vector<TextView>& tokens, TextView piece, std::int32_t modifier) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (piece[i] == u' ') {
            if (i > start) tokens.push_back(piece.substr(start, i - start));
            tokens.push_back(piece.substr(i, 1));
            start = i + 1;
        } else if (i > start && isAutoLetter(piece[i], modifier) != isAutoLetter(piece[i - 1], modifier)) {
            tokens.push_back(piece.substr(start, i - start));
            start = i;
        }
    }
    if (piece.size() > start) tokens.push_back(piece.substr(start));
}

// The tokens as views of the text: a kept part is the text between its backquotes with them, and
// the word after an unmatched backquote starts at that backquote.
std::vector<TextView> tokenViews(TextView text, bool backquoted, std::int32_t modifier) {
    std::vector<TextView> tokens;
    tokens.reserve(text.size() / 3 + 1);
    if (!backquoted) {
        appendWords(tokens, text, modifier);
        return tokens;
    }
    std::size_t start = 0;
    for (std::size_t i = 0;; ++i) {
        const std::size_t quote = text.find(u'`', start);
        const bool last = quote == TextView::npos;
        const TextView piece = text.substr(start, last ? TextView::npos : quote - start);
        if (i % 2 == 1 && !last)
            tokens.push_back(text.substr(start - 1, piece.size() + 2));
        else if (i % 2 == 1) // after an unmatched backquote, which stays in its place
            appendWords(tokens, text.substr(start - 1), modifier);
        else
            appendWords(tokens, piece, modifier);
        if (last) return tokens;
        start = quote + 1;
    }
}

// Unticks the boxes the run must not type with and ticks them again when it ends, also after a
// failure: only those it unticked.
class BoxesUnticked {
  public:
    explicit BoxesUnticked(const AutoOptions& options) {
        if (!g_boxes.getOrReport()) return;
        if (options.variant == AutoVariant::Window) {
            if (!options.considerAlternate) untick(TypingBox::AlternateMappings);
            untick(TypingBox::ExtendedMappings);
        }
        untick(TypingBox::FastEditing);
    }
    ~BoxesUnticked() {
        for (TypingBox box :
             {TypingBox::AlternateMappings, TypingBox::ExtendedMappings, TypingBox::FastEditing})
            if (unticked_[std::size_t(box)] && g_boxes) skipOnFailure([&] { g_boxes->setValue(box, 1); });
    }
    BoxesUnticked(const BoxesUnticked&) = delete;
    BoxesUnticked& operator=(const BoxesUnticked&) = delete;

  private:
    void untick(TypingBox box) {
        skipOnFailure([&] {
            if (g_boxes->value(box) != 1) return;
            g_boxes->setValue(box, 0);
            unticked_[std::size_t(box)] = true;
        });
    }
    std::array<bool, 3> unticked_{};
};

// A word typed key by key into an empty buffer. Output mode 2: the edits go nowhere; the word is
// read from the buffer (until the engine's next key).
const Text& typedWord(TextView keys, AutoVariant variant, AutoRunView* view = nullptr) {
    engine::ResetPhoneticBuffer();
    for (char16_t c : keys) {
        if (view) view->characterStarting();
        if (variant == AutoVariant::Twin)
            (void)engine::ProcessPhoneticKeyDirect(c);
        else
            (void)engine::ProcessPhoneticKey(c);
    }
    return engine::theEngine().GetPhoneticBuffer();
}

} // namespace

TypingBoxes* setTypingBoxes(TypingBoxes* boxes) {
    return g_boxes.install(boxes);
}

bool isAutoLetter(char16_t c, std::int32_t modifierAsLetter) {
    const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    return (upper >= u'A' && upper <= u'Z') || (modifierAsLetter > 0 && upper == modifierAsLetter);
}

std::int32_t modifierAsLetter(std::int32_t modifierChar) {
    return modifierChar == u'`' || modifierChar == u'x' ? 0 : modifierChar;
}

std::vector<Text> autoTokens(TextView text, bool backquoted, std::int32_t modifier) {
    const std::vector<TextView> views = tokenViews(text, backquoted, modifier);
    return {views.begin(), views.end()};
}

Text tamilDigitsPostPass(TextView input, Text output, TextView typedX) {
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        const char16_t trigger[] = {d, u'x', 0};
        if (input.find(trigger) == TextView::npos) continue;
        for (char16_t k = d; k <= u'9'; ++k) {
            const Text typed = Text(1, k) + Text(typedX);
            replaceAllInPlace(output, typed, Text(1, char16_t(u'\u0BE6' + (k - u'0'))));
        }
        break;
    }
    return output;
}

AutoRunResult autoTransliterate(TextView input, const AutoOptions& options, AutoRunView* view) {
    AutoRunResult result;
    if (input.empty()) return result;
    const BoxesUnticked boxes(options);
    const std::size_t firstQuote = input.find(u'`');
    const bool backquoted = options.backquotes && firstQuote != TextView::npos &&
                            input.find(u'`', firstQuote + 1) != TextView::npos;
    bool started = false;
    const bool done = skipOnFailure([&] {
        if (view) view->conversionStarting();
        started = true;
        const std::int32_t modifier = options.variant == AutoVariant::Twin
                                          ? modifierAsLetter(engine::theEngine().xmods.ModifierChar)
                                          : 0;
        const std::vector<TextView> tokens = tokenViews(input, backquoted, modifier);

        engine::SetTypingLanguage(0);
        typing::typingState().SetCurrentLfk(engine::BuiltInTamilLfk);
        Text typedX;
        Text output;
        {
            const typing::TypingOutputPause paused;
            // Tamil digits are written as a digit and "x": the "x" falls into a word of its own.
            typedX = typedWord(u"x", options.variant);
            output.reserve(input.size() + input.size() / 4);
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                if (view) view->tokenStarting(i + 1, tokens.size());
                const TextView token = tokens[i];
                if (!isAutoLetter(token[0], modifier)) {
                    engine::ResetPhoneticBuffer();
                    output += token;
                    continue;
                }
                output += typedWord(token, options.variant, view);
            }
        }
        engine::ResetPhoneticBuffer();
        result.output = tamilDigitsPostPass(input, std::move(output), typedX);
    });
    // A failure ended the pause of typing output on its way out.
    if (!done) skipOnFailure([] { engine::ResetPhoneticBuffer(); });
    if (view && started) skipOnFailure([&] { view->conversionEnded(); });
    result.end = done ? AutoRunEnd::Converted : AutoRunEnd::Failed;
    return result;
}

} // namespace kv::translit
