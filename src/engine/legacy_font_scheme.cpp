#include "engine/legacy_font_scheme.h"

#include "base/failure.h"
#include "engine/engine_settings.h"
#include "engine/legacy_font_data.h"
#include "engine/phonetic_buffer.h"
#include "engine/script_tables.h"
#include "engine/tamil_scheme.h"

#include <initializer_list>

namespace kv::engine {

std::array<int, 13> NuVowelCodes{};
std::array<int, 13> NuSignCodes{};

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

const Text& V(int v) {
    return v >= 1 && v <= NuVowelCount ? nuGlyphs().NuVowelGlyphs[static_cast<std::size_t>(v)] : emptyGlyph();
}
const Text& D(int c) {
    return c >= 1 && c <= NuConsonantCount ? nuGlyphs().NuConsonantGlyphs[static_cast<std::size_t>(c)]
                                           : emptyGlyph();
}
const Text& S(int c, int v) {
    if (c < 1 || c > NuConsonantCount || v < 1 || v > NuVowelCount) return emptyGlyph();
    return nuGlyphs().NuSyllableGlyphs[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)];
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

// "|x| + L": the row names the glyph before the last one, but a word can hold another pulli
// consonant of the same place there (ந் for ன், ண் for ன், ங் for ன்); the glyph really there
// is erased, so a font whose glyphs differ in length never loses a character of the word.
int withGlyphBefore(int L, std::initializer_list<int> consonants) {
    const TextView word = PhoneticOutBuffer;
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

void vowelKey(char16_t key, const NuKeyContext& x) {
    const int C = x.C;
    const int L = x.L;
    switch (key) {
    case u'a':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(x.DC, VA, L);
        else if (C == CtxBare)
            NuEmitSyllableReplacing(x.SC, VAa, L);
        else if (C == CtxSignO)
            NuEmitSyllableReplacing(x.SC, VOo, L);
        else if (C == CtxA)
            NuEmitVowelReplacing(VAa, L);
        else if (C == CtxO)
            NuEmitVowelReplacing(VOo, L);
        else if (C == CtxE)
            NuEmitVowelReplacing(VIi, L);
        else if (C == CtxSignE) {
            NuEmitSyllableReplacing(x.SC, VIi, L);
            SignRewrittenFlag = -1;
        } else if (C == CtxSignI)
            NuEmitSyllable(Ya, VA);
        else
            NuEmitVowel(VA);
        break;
    case u'A':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(x.DC, VAa, L);
        else
            NuEmitVowel(VAa);
        break;
    case u'i':
        if (C == NuPulliContext && x.p1 == u"r" && x.p2 == u"s")
            NuEmitTextReplacing(nuGlyphs().NuSriGlyph, withGlyphBefore(L, {Sa}));
        else if (C == NuPulliContext)
            NuEmitSyllableReplacing(x.DC, VI, L);
        else if (C == CtxBare)
            NuEmitSyllableReplacing(x.SC, VAi, L);
        else if (C == CtxA)
            NuEmitVowelReplacing(VAi, L);
        else if (C == CtxSignI)
            NuEmitSyllableReplacing(x.SC, VIi, L);
        else if (C == CtxI)
            NuEmitVowelReplacing(VIi, L);
        else if (isContext(C, {CtxSignAa, CtxSignIi, CtxSignUu, CtxSignE, CtxSignEe, CtxSignAi, CtxSignO,
                               CtxSignOo, CtxAa, CtxIi, CtxU, CtxUu, CtxE, CtxEe, CtxAi, CtxO, CtxOo}))
            NuEmitConsonant(Ya);
        else if (C == NuSriContext && LastKeys(3) == u"sri") {
            // A further i spells the ligature out: ஸ் and ரீ.
            EraseChars(len(nuGlyphs().NuSriGlyph));
            NuEmitConsonant(Sa);
            NuEmitSyllable(Ra, VIi);
        } else if (C == NuSriContext)
            NuEmitConsonant(Ya);
        else
            NuEmitVowel(VI);
        break;
    case u'I':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(x.DC, VIi, L);
        else
            NuEmitVowel(VIi);
        break;
    case u'u':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(x.DC, VU, L);
        else if (C == CtxBare)
            NuEmitSyllableReplacing(x.SC, VAu, L);
        else if (C == CtxSignU)
            NuEmitSyllableReplacing(x.SC, VUu, L);
        else if (C == CtxSignO)
            NuEmitSyllableReplacing(x.SC, VAu, L);
        else if (C == CtxA)
            NuEmitVowelReplacing(VAu, L);
        else if (C == CtxU)
            NuEmitVowelReplacing(VUu, L);
        else if (C == CtxO)
            NuEmitVowelReplacing(VAu, L);
        else
            NuEmitVowel(VU);
        break;
    case u'U':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(x.DC, VUu, L);
        else
            NuEmitVowel(VUu);
        break;
    case u'e':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(x.DC, VE, L);
        else if (C == CtxBare)
            NuEmitSyllableReplacing(x.SC, VEe, L);
        else if (C == CtxSignE && LastKeys(3) == u"sre")
            NuEmitTextReplacing(nuGlyphs().NuSriGlyph, withGlyphBefore(L, {Sa}));
        else if (C == CtxSignE)
            NuEmitSyllableReplacing(x.SC, VIi, L);
        else if (C == CtxSignO)
            NuEmitSyllableReplacing(x.SC, VOo, L);
        else if (C == CtxA)
            NuEmitVowelReplacing(VEe, L);
        else if (C == CtxE)
            NuEmitVowelReplacing(VIi, L);
        else if (C == CtxO)
            NuEmitVowelReplacing(VOo, L);
        else
            NuEmitVowel(VE);
        break;
    case u'E':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(x.DC, VEe, L);
        else
            NuEmitVowel(VEe);
        break;
    case u'o':
        if (C == NuPulliContext)
            NuEmitSyllableReplacing(x.DC, VO, L);
        else if (C == CtxO)
            NuEmitVowelReplacing(VUu, L);
        else if (C == CtxSignI || C == CtxSignE) {
            NuEmitSyllableReplacing(x.SC, VI, L);
            NuEmitSyllable(Ya, VOo);
        } else if (C == CtxSignO)
            NuEmitSyllableReplacing(x.SC, VUu, L);
        else
            NuEmitVowel(VO);
        break;
    case u'O':
        if (C == CtxSignI || C == CtxSignE) {
            NuEmitSyllableReplacing(x.SC, VI, L);
            NuEmitSyllable(Ya, VOo);
        } else if (C == NuPulliContext)
            NuEmitSyllableReplacing(x.DC, VOo, L);
        else
            NuEmitVowel(VOo);
        break;
    default:
        break;
    }
}

void keyH(const NuKeyContext& x) {
    const Text& p1 = x.p1;
    const bool afterN = x.p2 == u"n";
    const bool afterNH = x.p2 == u"H" && x.p3 == u"n";
    const int L = x.L;
    if (p1 == u"H") {
        if (afterN)
            NuEmitConsonantReplacing(Na, L);
        else
            NuEmitConsonant(Ha);
    } else if (p1 == u"n") {
        NuEmitConsonantReplacing(Na, L);
    } else if (p1 == u"k" || p1 == u"g") {
        if (afterN || afterNH) {
            NuEmitConsonantReplacing(Nnna, withGlyphBefore(L, {Nga, Nnna}));
            NuEmitConsonant(Ka);
        } else if (silentHOn()) {
        } else {
            NuEmitConsonant(Ha);
        }
    } else if (p1 == u"c" || p1 == u"C") {
        NuEmitConsonantReplacing(Ca, L);
    } else if (p1 == u"t" || p1 == u"d") {
        if (afterN || afterNH) {
            NuEmitConsonantReplacing(Na, withGlyphBefore(L, p1 == u"t" ? std::initializer_list<int>{Nnna, Na}
                                                                       : std::initializer_list<int>{Nna}));
            NuEmitConsonant(Ta);
        } else {
            NuEmitConsonantReplacing(Ta, L);
        }
    } else if (p1 == u"T" || p1 == u"D") {
        NuEmitConsonantReplacing(Ta, L);
    } else if (p1 == u"p" || p1 == u"P") {
        NuEmitTextReplacing(nuGlyphs().NuAythamGlyph, L);
        NuEmitConsonant(Pa);
    } else if (p1 == u"s") {
        const bool kk = x.p2 == u"k" && x.p3 == u"k";
        if (kk && IsSchemeOptionOn(6) == 1)
            NuEmitConsonantReplacing(Ssa, withGlyphBefore(L, {Ka}));
        else if (kk && IsSchemeOptionOn(5) == 1)
            NuEmitConsonantReplacing(Ssa, L);
        else if (kk)
            NuEmitConsonantReplacing(KSsa, withGlyphBefore(L, {Ka}));
        else if (x.p2 == u"k" && IsSchemeOptionOn(5) == 1)
            NuEmitConsonantReplacing(Ssa, L);
        else if (x.p2 == u"k")
            NuEmitConsonantReplacing(KSsa, withGlyphBefore(L, {Ka}));
        else
            NuEmitConsonantReplacing(Ssa, L);
    } else if (p1 == u"S") {
        NuEmitConsonantReplacing(Sha, L);
    } else if (p1 == u"z") {
    } else if (p1 == u"h") {
        NuEmitConsonant(Ha);
    } else if (x.C == NuPulliContext && silentHOn()) {
    } else {
        NuEmitConsonant(Ha);
    }
}

void consonantKey(char16_t key, const NuKeyContext& x) {
    const Text& p1 = x.p1;
    const int L = x.L;
    const bool afterNa = x.DC == Na || x.DC == Nnna;
    switch (key) {
    case u'c':
    case u'C':
    case u'K':
        NuEmitConsonant(Ka);
        break;
    case u'J':
        NuEmitConsonant(Ja);
        break;
    case u't':
    case u'T':
    case u'D':
        NuEmitConsonant(Tta);
        break;
    case u'N':
        NuEmitConsonant(Nna);
        break;
    case u'p':
    case u'P':
    case u'b':
    case u'B':
        NuEmitConsonant(Pa);
        break;
    case u'Y':
        NuEmitConsonant(Ya);
        break;
    case u'R':
        NuEmitConsonant(Rra);
        break;
    case u'l':
        NuEmitConsonant(La);
        break;
    case u'L':
        NuEmitConsonant(Lla);
        break;
    case u'v':
    case u'V':
    case u'W':
        NuEmitConsonant(Va);
        break;
    case u's':
        NuEmitConsonant(Ca);
        break;
    case u'S':
        NuEmitConsonant(Sa);
        break;
    case u'Z':
        NuEmitText(nuGlyphs().NuAythamGlyph);
        NuEmitConsonant(Ja);
        break;
    case u'f':
    case u'F':
        NuEmitText(nuGlyphs().NuAythamGlyph);
        NuEmitConsonant(Pa);
        break;
    case u'q':
    case u'Q':
        NuEmitText(nuGlyphs().NuAythamGlyph);
        break;
    case u'k':
    case u'g':
        if (afterNa) NuEmitConsonantReplacing(Nga, L);
        NuEmitConsonant(Ka);
        break;
    case u'G':
        if (afterNa)
            NuEmitConsonantReplacing(Nga, L);
        else
            NuEmitConsonant(Ka);
        break;
    case u'j':
        if (afterNa && x.count > 2) {
            NuEmitConsonantReplacing(Nya, L);
            NuEmitConsonant(Ca);
        } else if (afterNa) {
            NuEmitConsonantReplacing(Nya, L);
        } else {
            NuEmitConsonant(Ja);
        }
        break;
    case u'd':
        if (p1 == u"n" || x.DC == Nnna) NuEmitConsonantReplacing(Nna, L);
        NuEmitConsonant(Tta);
        break;
    case u'n':
        if (p1.empty() || p1 == u".")
            NuEmitConsonant(Na);
        else if (p1 == u"g" && x.p2.empty())
            NuEmitConsonantReplacing(Nya, L);
        else if (p1 == u"g")
            NuEmitConsonant(Nnna);
        else if (p1 == u"G" && x.DC == Ka)
            NuEmitConsonantReplacing(Nya, L);
        else
            NuEmitConsonant(Nnna);
        break;
    case u'm':
        if (LastKeys(3) == u"au")
            NuEmitTextReplacing(nuGlyphs().NuOmGlyph, L);
        else if (LastKeys(3) == u"Au")
            NuEmitTextReplacing(nuGlyphs().NuOmGlyph, len(V(VAa)) + L);
        else
            NuEmitConsonant(Ma);
        break;
    case u'M':
        if (LastKeys(2) == u"O")
            NuEmitTextReplacing(nuGlyphs().NuOmGlyph, L);
        else
            NuEmitConsonant(Ma);
        break;
    case u'y':
        if (p1 == u"M" && tamilNumeralsOn())
            NuEmitTextReplacing(nuGlyphs().NuNumberGlyphs[2], L);
        else
            NuEmitConsonant(Ya);
        break;
    case u'z':
        if (p1 == u"M" && tamilNumeralsOn())
            NuEmitTextReplacing(nuGlyphs().NuNumberGlyphs[3], L);
        else
            NuEmitConsonant(Llla);
        break;
    case u'r':
        if (p1 == u"t" && x.count > 2) {
            NuEmitConsonantReplacing(Rra, L);
            NuEmitConsonant(Ra);
            NuEmitConsonantReplacing(Rra, len(D(Ra)));
        } else if (p1 == u"t") {
            NuEmitConsonant(Ra);
        } else if (p1 == u"d" && (x.p2 == u"n" || (x.p2 == u"H" && x.p3 == u"n"))) {
            NuEmitConsonantReplacing(Nnna, withGlyphBefore(L, {Nna, Nnna}));
            NuEmitConsonant(Rra);
        } else if (p1 == u"a" && x.p2 == u"e" && SignRewrittenFlag != 0) {
            NuEmitSyllableReplacing(x.SC, VI, L);
            NuEmitSyllable(Ya, VA);
            NuEmitConsonant(Ra);
            SignRewrittenFlag = 0;
        } else {
            NuEmitConsonant(Ra);
        }
        break;
    case u'w':
        if (x.C == CtxO)
            NuEmitVowelReplacing(VAu, L);
        else if (x.C == CtxSignO)
            NuEmitSyllableReplacing(x.SC, VAu, L);
        else
            NuEmitConsonant(Va);
        break;
    case u'H':
        if (p1 == u"n" && x.DC == Na)
            NuEmitConsonantReplacing(Nnna, L);
        else
            NuEmitConsonant(Ha);
        break;
    case u'x':
        if (p1.size() == 1 && p1[0] >= u'0' && p1[0] <= u'9') {
            // The digit key was kept in the word as itself.
            NuEmitTextReplacing(nuGlyphs().NuDigitGlyphs[static_cast<std::size_t>(p1[0] - u'0')], 1);
        } else if (p1 == u"M" && tamilNumeralsOn()) {
            NuEmitTextReplacing(nuGlyphs().NuNumberGlyphs[1], L);
        } else if (IsSchemeOptionOn(4) == 1) {
            NuEmitConsonant(KSsa);
        } else {
            NuEmitText(nuGlyphs().NuAythamGlyph);
            NuEmitConsonant(Sa);
        }
        break;
    case u'X':
        if (IsSchemeOptionOn(4) == 1) {
            NuEmitText(nuGlyphs().NuAythamGlyph);
            NuEmitConsonant(Sa);
        } else {
            NuEmitConsonant(KSsa);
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

void nuKey(char16_t key) {
    const LastGlyph found = reportOnFailure(FindLastGlyphTag, LastGlyph{}, [] { return FindLastGlyph(); });
    NuKeyContext x;
    x.C = found.context;
    x.L = found.length;
    x.DC = NuLastConsonant;
    x.SC = NuLastGridColumn;
    x.count = PhoneticKeyCount;
    x.p1 = PhoneticKeys.at(x.count - 1);
    x.p2 = PhoneticKeys.at(x.count - 2);
    x.p3 = PhoneticKeys.at(x.count - 3);

    if (x.p1 == u"M" && tamilNumeralsOn() && key >= u'a' && key <= u'w') {
        NuEmitTextReplacing(nuGlyphs().NuSymbolGlyphs[static_cast<std::size_t>(key - u'a' + 1)], len(D(Ma)));
        return;
    }
    if (isVowelKey(key)) {
        vowelKey(key, x);
        return;
    }
    if (!(key >= u'A' && key <= u'Z') && !(key >= u'a' && key <= u'z')) return;
    // After the s-rule the word ends in ஸ், which the h rows replace.
    if (!skipsSRule(key) && NuReplacePrecedingS()) x.L = len(D(Sa));
    consonantKey(key, x);
}

} // namespace

void InitNuCodeTables() {
    NuVowelCodes = {0, 2949, 2950, 2951, 2952, 2953, 2954, 2958, 2959, 2960, 2962, 2963, 2964};
    NuSignCodes = {0, 2965, 3006, 3007, 3008, 3009, 3010, 3014, 3015, 3016, 3018, 3019, 3020};
}

void SetTypingLanguageNU(std::int16_t language) {
    TypingLanguage = language;
    ResetPhoneticBuffer();
    InitNuCodeTables();
}

LastGlyph FindLastGlyph() {
    NuLastConsonant = 0;
    NuLastVowel = 0;
    NuLastGridRow = 0;
    NuLastGridColumn = 0;
    const TextView word = PhoneticOutBuffer;
    if (word.empty()) return {};

    auto consonants = [&](int from, int to) -> LastGlyph {
        for (int c = from; c <= to; ++c) {
            if (endsWithGlyph(word, D(c))) {
                NuLastConsonant = static_cast<std::int16_t>(c);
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
                    NuLastGridRow = static_cast<std::int16_t>(v);
                    NuLastGridColumn = static_cast<std::int16_t>(c);
                    return {NuSignCodes[static_cast<std::size_t>(v)], len(S(c, v))};
                }
            }
        }
        return {};
    };

    if (LastGlyph g = consonants(1, 18); g.context != 0) return g;
    for (int v = 1; v <= NuVowelCount; ++v) {
        if (endsWithGlyph(word, V(v))) {
            NuLastVowel = static_cast<std::int16_t>(v);
            return {NuVowelCodes[static_cast<std::size_t>(v)], len(V(v))};
        }
    }
    if (LastGlyph g = syllables(1, 18); g.context != 0) return g;
    if (LastGlyph g = consonants(19, NuConsonantCount); g.context != 0) return g;
    if (LastGlyph g = syllables(19, NuConsonantCount); g.context != 0) return g;
    if (endsWithGlyph(word, nuGlyphs().NuSriGlyph)) return {NuSriContext, len(nuGlyphs().NuSriGlyph)};
    return {};
}

bool NuReplacePrecedingS() {
    if (PhoneticKeys.at(PhoneticKeyCount - 1) != u"s") return false;
    // Only a ச் that the s really typed is replaced.
    if (!endsWithGlyph(PhoneticOutBuffer, D(Ca))) return false;
    NuEmitConsonantReplacing(Sa, len(D(Ca)));
    return true;
}

void ProcessNuKey(std::uint16_t key) {
    if (PhoneticKeyCount >= 100) PhoneticKeyCount = 0;
    const char16_t ch =
        key < 256 ? cp1252ToUnicode(static_cast<std::uint8_t>(key)) : static_cast<char16_t>(key);
    recordKey(ch);
    reportOnFailure(NuSchemeTag, [&] { nuKey(ch); });
}

void NuEmitVowel(int v) {
    EmitText(V(v));
}
void NuEmitVowelReplacing(int v, int n) {
    EmitTextReplacing(V(v), n);
}
void NuEmitConsonant(int c) {
    EmitText(D(c));
}
void NuEmitConsonantReplacing(int c, int n) {
    EmitTextReplacing(D(c), n);
}
void NuEmitSyllable(int c, int v) {
    EmitText(S(c, v));
}
void NuEmitSyllableReplacing(int c, int v, int n) {
    EmitTextReplacing(S(c, v), n);
}
void NuEmitText(const Text& text) {
    EmitText(text);
}
void NuEmitTextReplacing(const Text& text, int n) {
    EmitTextReplacing(text, n);
}

} // namespace kv::engine
