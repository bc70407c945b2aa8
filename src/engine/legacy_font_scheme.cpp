#include "engine/legacy_font_scheme.h"

#include "base/failure.h"
#include "engine/legacy_font_key_table.h"
#include "engine/phonetic_buffer.h"
#include "engine/transliteration_engine.h"

namespace kv::engine {

namespace {

using namespace std::literals;

// The consonants the scheme's own steps name, numbered as in the data file.
constexpr int Ca = 3;
constexpr int Sa = 21;

const Text& emptyGlyph() {
    static const Text empty;
    return empty;
}

const Text& vowelGlyph(const NuGlyphTables& g, int v) {
    return v >= 1 && v <= NuVowelCount ? g.NuVowelGlyphs[static_cast<std::size_t>(v)] : emptyGlyph();
}
const Text& consonantGlyph(const NuGlyphTables& g, int c) {
    return c >= 1 && c <= NuConsonantCount ? g.NuConsonantGlyphs[static_cast<std::size_t>(c)] : emptyGlyph();
}
const Text& syllableGlyph(const NuGlyphTables& g, int c, int v) {
    if (c < 1 || c > NuConsonantCount || v < 1 || v > NuVowelCount) return emptyGlyph();
    return g.NuSyllableGlyphs[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)];
}
int len(const Text& glyph) {
    return static_cast<int>(glyph.size());
}

bool endsWithGlyph(TextView text, const Text& glyph) {
    return !glyph.empty() && endsWith(text, glyph);
}

bool contains(std::u16string_view chars, char16_t c) {
    return chars.find(c) != std::u16string_view::npos;
}

// What a key sees when it arrives.
struct NuKeyContext {
    char16_t key = 0;
    int context = 0;  // what FindLastGlyph found: NuPulliContext, a vowel or sign code, NuSriContext or 0
    int length = 0;   // characters of the glyph found last
    int pulli = 0;    // the consonant with pulli found last
    int syllable = 0; // the consonant of the syllable found last
    int count = 0;    // the current key's slot
};

// The legacy-font scheme at work on one engine: its word and its glyph tables.
class NuScheme {
  public:
    explicit NuScheme(TransliterationEngine& engine) : e(engine) {}

    void key(char16_t key);
    LastGlyph findLastGlyph();
    bool replacePrecedingS();

  private:
    const NuGlyphTables& glyphs() const { return e.legacyFont.glyphs; }
    const Text& vowel(int v) const { return vowelGlyph(glyphs(), v); }
    const Text& consonant(int c) const { return consonantGlyph(glyphs(), c); }
    const Text& syllable(int c, int v) const { return syllableGlyph(glyphs(), c, v); }
    bool holds(const Condition& c) const;
    const Text& text(const NuGlyph& g) const;
    int dropped(const NuDrop& d) const;
    void run(const NuAction& a);

    TransliterationEngine& e;
    NuKeyContext x;
};

// The Unicode letter of each consonant of the data file (க்ஷ has none).
constexpr auto ConsonantLetters = u"\0கஙசஞடணதநபமயரலவழளறனஜஷஸஹ\0ஶ"sv;
static_assert(ConsonantLetters.size() == NuConsonantCount + 1);

bool NuScheme::holds(const Condition& c) const {
    switch (c.test) {
    case Test::LastIsVirama:
        return x.context == NuPulliContext;
    case Test::LastIsConsonant:
        return x.context == NuBareConsonantContext;
    case Test::LastIn:
        // The vowel and sign codes are the Unicode characters the glyphs stand for.
        return x.context > 0 && x.context <= 0xFFFF && contains(c.chars, static_cast<char16_t>(x.context));
    case Test::BaseIn: {
        const char16_t letter = x.pulli >= 1 && x.pulli <= NuConsonantCount
                                    ? ConsonantLetters[static_cast<std::size_t>(x.pulli)]
                                    : char16_t{0};
        return letter != 0 && contains(c.chars, letter);
    }
    case Test::LastIsSri:
        return x.context == NuSriContext;
    default:
        return keyTestHolds(e, c, x.count);
    }
}

const Text& NuScheme::text(const NuGlyph& g) const {
    const NuGlyphTables& t = glyphs();
    switch (g.kind) {
    case NuGlyph::None:
        return emptyGlyph();
    case NuGlyph::Vowel:
        return vowel(g.n);
    case NuGlyph::Consonant:
        return consonant(g.n);
    case NuGlyph::Syllable:
        return syllable(g.n, g.v);
    case NuGlyph::PulliWithVowel:
        return syllable(x.pulli, g.v);
    case NuGlyph::SyllableWithVowel:
        return syllable(x.syllable, g.v);
    case NuGlyph::Aytham:
        return t.NuAythamGlyph;
    case NuGlyph::Sri:
        return t.NuSriGlyph;
    case NuGlyph::Om:
        return t.NuOmGlyph;
    case NuGlyph::Number:
        return t.NuNumberGlyphs[static_cast<std::size_t>(g.n)];
    case NuGlyph::KeySymbol:
        return t.NuSymbolGlyphs[static_cast<std::size_t>(x.key - u'a' + 1)];
    case NuGlyph::Key1Digit:
        return t.NuDigitGlyphs[static_cast<std::size_t>(keyAt(e, x.count - 1) - u'0')];
    }
    return emptyGlyph();
}

// The glyph before the last one is erased as the word really shows it: a word can hold another
// pulli consonant of the same place there (ந் for ன், ண் for ன், ங் for ன்), and a font whose
// glyphs differ in length must never lose a character of the word.
int NuScheme::dropped(const NuDrop& d) const {
    const int n = d.units + (d.last ? x.length : 0);
    if (d.before[0].kind == NuGlyph::None) return n;
    const TextView word = e.word.PhoneticOutBuffer;
    const TextView head =
        static_cast<std::size_t>(n) <= word.size() ? word.substr(0, word.size() - n) : TextView();
    for (const NuGlyph& g : d.before)
        if (g.kind != NuGlyph::None && endsWithGlyph(head, text(g))) return len(text(g)) + n;
    return len(text(d.before[0])) + n;
}

void NuScheme::run(const NuAction& a) {
    switch (a.step) {
    case NuStep::Type:
        NuEmitTextReplacing(e, text(a.glyph), dropped(a.drop));
        break;
    case NuStep::SetRewritten:
        e.word.SignRewrittenFlag = static_cast<std::int16_t>(a.n);
        break;
    }
}

void NuScheme::key(char16_t key) {
    const LastGlyph found = reportOnFailure(FindLastGlyphTag, LastGlyph{}, [&] { return findLastGlyph(); });
    x.key = key;
    x.context = found.context;
    x.length = found.length;
    x.pulli = e.word.NuLastConsonant;
    x.syllable = e.word.NuLastGridColumn;
    x.count = e.word.PhoneticKeyCount;
    if (key >= 128) return;
    const NuKeyRules& rules = nuKeyTable()[key];
    // After the s-rule the word ends in ஸ், which the rows replace.
    if (rules.sRuleFirst && replacePrecedingS()) x.length = len(consonant(Sa));
    for (const NuRow& row : rules.rows) {
        bool all = true;
        for (const Condition& c : row.when)
            if (!(all = holds(c))) break;
        if (!all) continue;
        for (const NuAction& a : row.then)
            run(a);
        return;
    }
}

LastGlyph NuScheme::findLastGlyph() {
    e.word.NuLastConsonant = 0;
    e.word.NuLastVowel = 0;
    e.word.NuLastGridRow = 0;
    e.word.NuLastGridColumn = 0;
    const TextView word = e.word.PhoneticOutBuffer;
    if (word.empty()) return {};

    auto consonants = [&](int from, int to) -> LastGlyph {
        for (int c = from; c <= to; ++c) {
            if (endsWithGlyph(word, consonant(c))) {
                e.word.NuLastConsonant = static_cast<std::int16_t>(c);
                return {NuPulliContext, len(consonant(c))};
            }
        }
        return {};
    };
    // Longer vowel signs first: a syllable with ொ ends like the one with ா in many fonts.
    auto syllables = [&](int from, int to) -> LastGlyph {
        for (int v = NuVowelCount; v >= 1; --v) {
            for (int c = from; c <= to; ++c) {
                if (endsWithGlyph(word, syllable(c, v))) {
                    e.word.NuLastGridRow = static_cast<std::int16_t>(v);
                    e.word.NuLastGridColumn = static_cast<std::int16_t>(c);
                    return {e.legacyFont.NuSignCodes[static_cast<std::size_t>(v)], len(syllable(c, v))};
                }
            }
        }
        return {};
    };

    if (LastGlyph g = consonants(1, 18); g.context != 0) return g;
    for (int v = 1; v <= NuVowelCount; ++v) {
        if (endsWithGlyph(word, vowel(v))) {
            e.word.NuLastVowel = static_cast<std::int16_t>(v);
            return {e.legacyFont.NuVowelCodes[static_cast<std::size_t>(v)], len(vowel(v))};
        }
    }
    if (LastGlyph g = syllables(1, 18); g.context != 0) return g;
    if (LastGlyph g = consonants(19, NuConsonantCount); g.context != 0) return g;
    if (LastGlyph g = syllables(19, NuConsonantCount); g.context != 0) return g;
    if (endsWithGlyph(word, glyphs().NuSriGlyph)) return {NuSriContext, len(glyphs().NuSriGlyph)};
    return {};
}

bool NuScheme::replacePrecedingS() {
    if (e.word.PhoneticKeys.at(e.word.PhoneticKeyCount - 1) != u"s") return false;
    // Only a ச் that the s really typed is replaced.
    if (!endsWithGlyph(e.word.PhoneticOutBuffer, consonant(Ca))) return false;
    NuEmitConsonantReplacing(e, Sa, len(consonant(Ca)));
    return true;
}

} // namespace

void InitNuCodeTables(TransliterationEngine& e) {
    e.legacyFont.NuVowelCodes = {0, 2949, 2950, 2951, 2952, 2953, 2954, 2958, 2959, 2960, 2962, 2963, 2964};
    e.legacyFont.NuSignCodes = {0, 2965, 3006, 3007, 3008, 3009, 3010, 3014, 3015, 3016, 3018, 3019, 3020};
}

void TransliterationEngine::SetTypingLanguageNU(std::int16_t language) {
    script.TypingLanguage = language;
    ResetPhoneticBuffer();
    InitNuCodeTables(*this);
}

LastGlyph FindLastGlyph(TransliterationEngine& e) {
    return NuScheme(e).findLastGlyph();
}

bool NuReplacePrecedingS(TransliterationEngine& e) {
    return NuScheme(e).replacePrecedingS();
}

void ProcessNuKey(TransliterationEngine& e, std::uint16_t key) {
    if (e.word.PhoneticKeyCount >= 100) e.word.PhoneticKeyCount = 0;
    const char16_t ch =
        key < 256 ? cp1252ToUnicode(static_cast<std::uint8_t>(key)) : static_cast<char16_t>(key);
    e.word.recordKey(ch);
    reportOnFailure(NuSchemeTag, [&] { NuScheme(e).key(ch); });
}

void NuEmitVowel(TransliterationEngine& e, int v) {
    EmitText(e, vowelGlyph(e.legacyFont.glyphs, v));
}
void NuEmitVowelReplacing(TransliterationEngine& e, int v, int n) {
    EmitTextReplacing(e, vowelGlyph(e.legacyFont.glyphs, v), n);
}
void NuEmitConsonant(TransliterationEngine& e, int c) {
    EmitText(e, consonantGlyph(e.legacyFont.glyphs, c));
}
void NuEmitConsonantReplacing(TransliterationEngine& e, int c, int n) {
    EmitTextReplacing(e, consonantGlyph(e.legacyFont.glyphs, c), n);
}
void NuEmitSyllable(TransliterationEngine& e, int c, int v) {
    EmitText(e, syllableGlyph(e.legacyFont.glyphs, c, v));
}
void NuEmitSyllableReplacing(TransliterationEngine& e, int c, int v, int n) {
    EmitTextReplacing(e, syllableGlyph(e.legacyFont.glyphs, c, v), n);
}
void NuEmitText(TransliterationEngine& e, const Text& text) {
    EmitText(e, text);
}
void NuEmitTextReplacing(TransliterationEngine& e, const Text& text, int n) {
    EmitTextReplacing(e, text, n);
}

} // namespace kv::engine
