#include "engine/legacy_font_scheme.h"

#include "base/failure.h"
#include "engine/phonetic_buffer.h"
#include "engine/tamil_scheme.h"
#include "engine/transliteration_engine.h"

#include <initializer_list>

namespace kv::engine {

namespace {

// Consonants, in the order of the data file.
enum : int {
    Ka = 1,
    Nga,
    Ca,
    Nya,
    Tta,
    Nna,
    Ta,
    Na,
    Pa,
    Ma,
    Ya,
    Ra,
    La,
    Va,
    Llla,
    Lla,
    Rra,
    Nnna,
    Ja,
    Ssa,
    Sa,
    Ha,
    KSsa,
    Sha
};
// Vowels; a syllable's vowel 1 is the bare consonant.
enum : int { VA = 1, VAa, VI, VIi, VU, VUu, VE, VEe, VAi, VO, VOo, VAu };

// Context codes the rows test.
enum : int {
    CtxA = 2949,
    CtxAa = 2950,
    CtxI = 2951,
    CtxIi = 2952,
    CtxU = 2953,
    CtxUu = 2954,
    CtxE = 2958,
    CtxEe = 2959,
    CtxAi = 2960,
    CtxO = 2962,
    CtxOo = 2963,
    CtxBare = 2965,
    CtxSignAa = 3006,
    CtxSignI = 3007,
    CtxSignIi = 3008,
    CtxSignU = 3009,
    CtxSignUu = 3010,
    CtxSignE = 3014,
    CtxSignEe = 3015,
    CtxSignAi = 3016,
    CtxSignO = 3018,
    CtxSignOo = 3019,
};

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

// What a key sees when it arrives.
struct NuKeyContext {
    int C = 0;  // context code
    int L = 0;  // length of the last glyph
    int DC = 0; // consonant with pulli found last
    int SC = 0; // consonant of the syllable found last
    Text p1, p2, p3;
    int count = 0;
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
    const Text& V(int v) const;
    const Text& D(int c) const;
    const Text& S(int c, int v) const;
    int withGlyphBefore(int L, std::initializer_list<int> consonants) const;
    void vowelKey(char16_t key, const NuKeyContext& x);
    void keyH(const NuKeyContext& x);
    void consonantKey(char16_t key, const NuKeyContext& x);

    TransliterationEngine& e;
};

const Text& NuScheme::V(int v) const {
    return vowelGlyph(glyphs(), v);
}
const Text& NuScheme::D(int c) const {
    return consonantGlyph(glyphs(), c);
}
const Text& NuScheme::S(int c, int v) const {
    return syllableGlyph(glyphs(), c, v);
}

// "|x| + L": the row names the glyph before the last one, but a word can hold another pulli
// consonant of the same place there (ந் for ன், ண் for ன், ங் for ன்); the glyph really there
// is erased, so a font whose glyphs differ in length never loses a character of the word.
int NuScheme::withGlyphBefore(int L, std::initializer_list<int> consonants) const {
    const TextView word = e.word.PhoneticOutBuffer;
    const TextView head =
        static_cast<std::size_t>(L) <= word.size() ? word.substr(0, word.size() - L) : TextView();
    for (int c : consonants)
        if (endsWithGlyph(head, D(c))) return len(D(c)) + L;
    return len(D(*consonants.begin())) + L;
}

bool isContext(int c, std::initializer_list<int> codes) {
    for (int code : codes)
        if (c == code) return true;
    return false;
}

void NuScheme::vowelKey(char16_t key, const NuKeyContext& x) {
    const int C = x.C;
    const int L = x.L;
    switch (key) {
    case u'a':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(e, x.DC, VA, L);
        else if (C == CtxBare)
            NuEmitSyllableReplacing(e, x.SC, VAa, L);
        else if (C == CtxSignO)
            NuEmitSyllableReplacing(e, x.SC, VOo, L);
        else if (C == CtxA)
            NuEmitVowelReplacing(e, VAa, L);
        else if (C == CtxO)
            NuEmitVowelReplacing(e, VOo, L);
        else if (C == CtxE)
            NuEmitVowelReplacing(e, VIi, L);
        else if (C == CtxSignE) {
            NuEmitSyllableReplacing(e, x.SC, VIi, L);
            e.word.SignRewrittenFlag = -1;
        } else if (C == CtxSignI)
            NuEmitSyllable(e, Ya, VA);
        else
            NuEmitVowel(e, VA);
        break;
    case u'A':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(e, x.DC, VAa, L);
        else
            NuEmitVowel(e, VAa);
        break;
    case u'i':
        if (C == NuPulliContext && x.p1 == u"r" && x.p2 == u"s")
            NuEmitTextReplacing(e, glyphs().NuSriGlyph, withGlyphBefore(L, {Sa}));
        else if (C == NuPulliContext)
            NuEmitSyllableReplacing(e, x.DC, VI, L);
        else if (C == CtxBare)
            NuEmitSyllableReplacing(e, x.SC, VAi, L);
        else if (C == CtxA)
            NuEmitVowelReplacing(e, VAi, L);
        else if (C == CtxSignI)
            NuEmitSyllableReplacing(e, x.SC, VIi, L);
        else if (C == CtxI)
            NuEmitVowelReplacing(e, VIi, L);
        else if (isContext(C, {CtxSignAa, CtxSignIi, CtxSignUu, CtxSignE, CtxSignEe, CtxSignAi, CtxSignO,
                               CtxSignOo, CtxAa, CtxIi, CtxU, CtxUu, CtxE, CtxEe, CtxAi, CtxO, CtxOo}))
            NuEmitConsonant(e, Ya);
        else if (C == NuSriContext && LastKeys(e, 3) == u"sri") {
            // A further i spells the ligature out: ஸ் and ரீ.
            EraseChars(e, len(glyphs().NuSriGlyph));
            NuEmitConsonant(e, Sa);
            NuEmitSyllable(e, Ra, VIi);
        } else if (C == NuSriContext)
            NuEmitConsonant(e, Ya);
        else
            NuEmitVowel(e, VI);
        break;
    case u'I':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(e, x.DC, VIi, L);
        else
            NuEmitVowel(e, VIi);
        break;
    case u'u':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(e, x.DC, VU, L);
        else if (C == CtxBare)
            NuEmitSyllableReplacing(e, x.SC, VAu, L);
        else if (C == CtxSignU)
            NuEmitSyllableReplacing(e, x.SC, VUu, L);
        else if (C == CtxSignO)
            NuEmitSyllableReplacing(e, x.SC, VAu, L);
        else if (C == CtxA)
            NuEmitVowelReplacing(e, VAu, L);
        else if (C == CtxU)
            NuEmitVowelReplacing(e, VUu, L);
        else if (C == CtxO)
            NuEmitVowelReplacing(e, VAu, L);
        else
            NuEmitVowel(e, VU);
        break;
    case u'U':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(e, x.DC, VUu, L);
        else
            NuEmitVowel(e, VUu);
        break;
    case u'e':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(e, x.DC, VE, L);
        else if (C == CtxBare)
            NuEmitSyllableReplacing(e, x.SC, VEe, L);
        else if (C == CtxSignE && LastKeys(e, 3) == u"sre")
            NuEmitTextReplacing(e, glyphs().NuSriGlyph, withGlyphBefore(L, {Sa}));
        else if (C == CtxSignE)
            NuEmitSyllableReplacing(e, x.SC, VIi, L);
        else if (C == CtxSignO)
            NuEmitSyllableReplacing(e, x.SC, VOo, L);
        else if (C == CtxA)
            NuEmitVowelReplacing(e, VEe, L);
        else if (C == CtxE)
            NuEmitVowelReplacing(e, VIi, L);
        else if (C == CtxO)
            NuEmitVowelReplacing(e, VOo, L);
        else
            NuEmitVowel(e, VE);
        break;
    case u'E':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(e, x.DC, VEe, L);
        else
            NuEmitVowel(e, VEe);
        break;
    case u'o':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(e, x.DC, VO, L);
        else if (C == CtxO)
            NuEmitVowelReplacing(e, VUu, L);
        else if (C == CtxSignI || C == CtxSignE) {
            NuEmitSyllableReplacing(e, x.SC, VI, L);
            NuEmitSyllable(e, Ya, VOo);
        } else if (C == CtxSignO)
            NuEmitSyllableReplacing(e, x.SC, VUu, L);
        else
            NuEmitVowel(e, VO);
        break;
    case u'O':
        if (C == CtxSignI || C == CtxSignE) {
            NuEmitSyllableReplacing(e, x.SC, VI, L);
            NuEmitSyllable(e, Ya, VOo);
        } else if (C == NuPulliContext)
            NuEmitSyllableReplacing(e, x.DC, VOo, L);
        else
            NuEmitVowel(e, VOo);
        break;
    default:
        break;
    }
}

void NuScheme::keyH(const NuKeyContext& x) {
    const Text& p1 = x.p1;
    const bool afterN = x.p2 == u"n";
    const bool afterNH = x.p2 == u"H" && x.p3 == u"n";
    const int L = x.L;
    if (p1 == u"H") {
        if (afterN)
            NuEmitConsonantReplacing(e, Na, L);
        else
            NuEmitConsonant(e, Ha);
    } else if (p1 == u"n") {
        NuEmitConsonantReplacing(e, Na, L);
    } else if (p1 == u"k" || p1 == u"g") {
        if (afterN || afterNH) {
            NuEmitConsonantReplacing(e, Nnna, withGlyphBefore(L, {Nga, Nnna}));
            NuEmitConsonant(e, Ka);
        } else if (e.options.silentHOn()) {
        } else {
            NuEmitConsonant(e, Ha);
        }
    } else if (p1 == u"c" || p1 == u"C") {
        NuEmitConsonantReplacing(e, Ca, L);
    } else if (p1 == u"t" || p1 == u"d") {
        if (afterN || afterNH) {
            NuEmitConsonantReplacing(e, Na,
                                     withGlyphBefore(L, p1 == u"t" ? std::initializer_list<int>{Nnna, Na}
                                                                   : std::initializer_list<int>{Nna}));
            NuEmitConsonant(e, Ta);
        } else {
            NuEmitConsonantReplacing(e, Ta, L);
        }
    } else if (p1 == u"T" || p1 == u"D") {
        NuEmitConsonantReplacing(e, Ta, L);
    } else if (p1 == u"p" || p1 == u"P") {
        NuEmitTextReplacing(e, glyphs().NuAythamGlyph, L);
        NuEmitConsonant(e, Pa);
    } else if (p1 == u"s") {
        const bool kk = x.p2 == u"k" && x.p3 == u"k";
        if (kk && e.options.IsSchemeOptionOn(6) == 1)
            NuEmitConsonantReplacing(e, Ssa, withGlyphBefore(L, {Ka}));
        else if (kk && e.options.IsSchemeOptionOn(5) == 1)
            NuEmitConsonantReplacing(e, Ssa, L);
        else if (kk)
            NuEmitConsonantReplacing(e, KSsa, withGlyphBefore(L, {Ka}));
        else if (x.p2 == u"k" && e.options.IsSchemeOptionOn(5) == 1)
            NuEmitConsonantReplacing(e, Ssa, L);
        else if (x.p2 == u"k")
            NuEmitConsonantReplacing(e, KSsa, withGlyphBefore(L, {Ka}));
        else
            NuEmitConsonantReplacing(e, Ssa, L);
    } else if (p1 == u"S") {
        NuEmitConsonantReplacing(e, Sha, L);
    } else if (p1 == u"z") {
    } else if (p1 == u"h") {
        NuEmitConsonant(e, Ha);
    } else if (x.C == NuPulliContext && e.options.silentHOn()) {
    } else {
        NuEmitConsonant(e, Ha);
    }
}

void NuScheme::consonantKey(char16_t key, const NuKeyContext& x) {
    const Text& p1 = x.p1;
    const int L = x.L;
    const bool afterNa = x.DC == Na || x.DC == Nnna;
    switch (key) {
    case u'c':
    case u'C':
    case u'K':
        NuEmitConsonant(e, Ka);
        break;
    case u'J':
        NuEmitConsonant(e, Ja);
        break;
    case u't':
    case u'T':
    case u'D':
        NuEmitConsonant(e, Tta);
        break;
    case u'N':
        NuEmitConsonant(e, Nna);
        break;
    case u'p':
    case u'P':
    case u'b':
    case u'B':
        NuEmitConsonant(e, Pa);
        break;
    case u'Y':
        NuEmitConsonant(e, Ya);
        break;
    case u'R':
        NuEmitConsonant(e, Rra);
        break;
    case u'l':
        NuEmitConsonant(e, La);
        break;
    case u'L':
        NuEmitConsonant(e, Lla);
        break;
    case u'v':
    case u'V':
    case u'W':
        NuEmitConsonant(e, Va);
        break;
    case u's':
        NuEmitConsonant(e, Ca);
        break;
    case u'S':
        NuEmitConsonant(e, Sa);
        break;
    case u'Z':
        NuEmitText(e, glyphs().NuAythamGlyph);
        NuEmitConsonant(e, Ja);
        break;
    case u'f':
    case u'F':
        NuEmitText(e, glyphs().NuAythamGlyph);
        NuEmitConsonant(e, Pa);
        break;
    case u'q':
    case u'Q':
        NuEmitText(e, glyphs().NuAythamGlyph);
        break;
    case u'k':
    case u'g':
        if (afterNa) NuEmitConsonantReplacing(e, Nga, L);
        NuEmitConsonant(e, Ka);
        break;
    case u'G':
        if (afterNa)
            NuEmitConsonantReplacing(e, Nga, L);
        else
            NuEmitConsonant(e, Ka);
        break;
    case u'j':
        if (afterNa && x.count > 2) {
            NuEmitConsonantReplacing(e, Nya, L);
            NuEmitConsonant(e, Ca);
        } else if (afterNa) {
            NuEmitConsonantReplacing(e, Nya, L);
        } else {
            NuEmitConsonant(e, Ja);
        }
        break;
    case u'd':
        if (p1 == u"n" || x.DC == Nnna) NuEmitConsonantReplacing(e, Nna, L);
        NuEmitConsonant(e, Tta);
        break;
    case u'n':
        if (p1.empty() || p1 == u".")
            NuEmitConsonant(e, Na);
        else if (p1 == u"g" && x.p2.empty())
            NuEmitConsonantReplacing(e, Nya, L);
        else if (p1 == u"g")
            NuEmitConsonant(e, Nnna);
        else if (p1 == u"G" && x.DC == Ka)
            NuEmitConsonantReplacing(e, Nya, L);
        else
            NuEmitConsonant(e, Nnna);
        break;
    case u'm':
        if (LastKeys(e, 3) == u"au")
            NuEmitTextReplacing(e, glyphs().NuOmGlyph, L);
        else if (LastKeys(e, 3) == u"Au")
            NuEmitTextReplacing(e, glyphs().NuOmGlyph, len(V(VAa)) + L);
        else
            NuEmitConsonant(e, Ma);
        break;
    case u'M':
        if (LastKeys(e, 2) == u"O")
            NuEmitTextReplacing(e, glyphs().NuOmGlyph, L);
        else
            NuEmitConsonant(e, Ma);
        break;
    case u'y':
        if (p1 == u"M" && e.options.tamilNumeralsOn())
            NuEmitTextReplacing(e, glyphs().NuNumberGlyphs[2], L);
        else
            NuEmitConsonant(e, Ya);
        break;
    case u'z':
        if (p1 == u"M" && e.options.tamilNumeralsOn())
            NuEmitTextReplacing(e, glyphs().NuNumberGlyphs[3], L);
        else
            NuEmitConsonant(e, Llla);
        break;
    case u'r':
        if (p1 == u"t" && x.count > 2) {
            NuEmitConsonantReplacing(e, Rra, L);
            NuEmitConsonant(e, Ra);
            NuEmitConsonantReplacing(e, Rra, len(D(Ra)));
        } else if (p1 == u"t") {
            NuEmitConsonant(e, Ra);
        } else if (p1 == u"d" && (x.p2 == u"n" || (x.p2 == u"H" && x.p3 == u"n"))) {
            NuEmitConsonantReplacing(e, Nnna, withGlyphBefore(L, {Nna, Nnna}));
            NuEmitConsonant(e, Rra);
        } else if (p1 == u"a" && x.p2 == u"e" && e.word.SignRewrittenFlag != 0) {
            NuEmitSyllableReplacing(e, x.SC, VI, L);
            NuEmitSyllable(e, Ya, VA);
            NuEmitConsonant(e, Ra);
            e.word.SignRewrittenFlag = 0;
        } else {
            NuEmitConsonant(e, Ra);
        }
        break;
    case u'w':
        if (x.C == CtxO)
            NuEmitVowelReplacing(e, VAu, L);
        else if (x.C == CtxSignO)
            NuEmitSyllableReplacing(e, x.SC, VAu, L);
        else
            NuEmitConsonant(e, Va);
        break;
    case u'H':
        if (p1 == u"n" && x.DC == Na)
            NuEmitConsonantReplacing(e, Nnna, L);
        else
            NuEmitConsonant(e, Ha);
        break;
    case u'x':
        if (p1.size() == 1 && p1[0] >= u'0' && p1[0] <= u'9') {
            // The digit key was kept in the word as itself.
            NuEmitTextReplacing(e, glyphs().NuDigitGlyphs[static_cast<std::size_t>(p1[0] - u'0')], 1);
        } else if (p1 == u"M" && e.options.tamilNumeralsOn()) {
            NuEmitTextReplacing(e, glyphs().NuNumberGlyphs[1], L);
        } else if (e.options.IsSchemeOptionOn(4) == 1) {
            NuEmitConsonant(e, KSsa);
        } else {
            NuEmitText(e, glyphs().NuAythamGlyph);
            NuEmitConsonant(e, Sa);
        }
        break;
    case u'X':
        if (e.options.IsSchemeOptionOn(4) == 1) {
            NuEmitText(e, glyphs().NuAythamGlyph);
            NuEmitConsonant(e, Sa);
        } else {
            NuEmitConsonant(e, KSsa);
        }
        break;
    case u'h':
        keyH(x);
        break;
    default:
        break;
    }
}

bool isVowelKey(char16_t key) {
    return TextView(u"aAiIuUeEoO").find(key) != TextView::npos;
}

// The keys that leave a preceding ச் alone.
bool skipsSRule(char16_t key) {
    return key == u's' || key == u'S' || key == u'j' || key == u'X';
}

void NuScheme::key(char16_t key) {
    const LastGlyph found = reportOnFailure(FindLastGlyphTag, LastGlyph{}, [&] { return findLastGlyph(); });
    NuKeyContext x;
    x.C = found.context;
    x.L = found.length;
    x.DC = e.word.NuLastConsonant;
    x.SC = e.word.NuLastGridColumn;
    x.count = e.word.PhoneticKeyCount;
    x.p1 = e.word.PhoneticKeys.at(x.count - 1);
    x.p2 = e.word.PhoneticKeys.at(x.count - 2);
    x.p3 = e.word.PhoneticKeys.at(x.count - 3);

    if (x.p1 == u"M" && e.options.tamilNumeralsOn() && key >= u'a' && key <= u'w') {
        NuEmitTextReplacing(e, glyphs().NuSymbolGlyphs[static_cast<std::size_t>(key - u'a' + 1)], len(D(Ma)));
        return;
    }
    if (isVowelKey(key)) {
        vowelKey(key, x);
        return;
    }
    if (!(key >= u'A' && key <= u'Z') && !(key >= u'a' && key <= u'z')) return;
    // After the s-rule the word ends in ஸ், which the h rows replace.
    if (!skipsSRule(key) && replacePrecedingS()) x.L = len(D(Sa));
    consonantKey(key, x);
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
            if (endsWithGlyph(word, D(c))) {
                e.word.NuLastConsonant = static_cast<std::int16_t>(c);
                return {NuPulliContext, len(D(c))};
            }
        }
        return {};
    };
    // Longer vowel signs first: a syllable with ொ ends like the one with ா in many fonts.
    auto syllables = [&](int from, int to) -> LastGlyph {
        for (int v = NuVowelCount; v >= 1; --v) {
            for (int c = from; c <= to; ++c) {
                if (endsWithGlyph(word, S(c, v))) {
                    e.word.NuLastGridRow = static_cast<std::int16_t>(v);
                    e.word.NuLastGridColumn = static_cast<std::int16_t>(c);
                    return {e.legacyFont.NuSignCodes[static_cast<std::size_t>(v)], len(S(c, v))};
                }
            }
        }
        return {};
    };

    if (LastGlyph g = consonants(1, 18); g.context != 0) return g;
    for (int v = 1; v <= NuVowelCount; ++v) {
        if (endsWithGlyph(word, V(v))) {
            e.word.NuLastVowel = static_cast<std::int16_t>(v);
            return {e.legacyFont.NuVowelCodes[static_cast<std::size_t>(v)], len(V(v))};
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
    if (!endsWithGlyph(e.word.PhoneticOutBuffer, D(Ca))) return false;
    NuEmitConsonantReplacing(e, Sa, len(D(Ca)));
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
