/*
 * Builds the legacy-font scheme's key table once, as rows of conditions and actions made from
 * small helpers. The helpers turn numbered consonants and vowels into NuGlyph values and pair each
 * one with a NuDrop saying what to remove from the end of the word first. type() packs the glyph
 * and the drop into a Type step, while setRewritten and clearRewritten set the word's mark
 * instead. define() stores a copy of one list of rows under each key of a string. buildTable()
 * then defines every letter A..Z and a..z, and finally puts the M-symbol row in front of the rows
 * of a..w; nuKeyTable() keeps the result in a static built on its first call.
 */
#include "engine/legacy_font_key_table.h"

#include <initializer_list>

namespace kv::engine {

namespace {

using namespace std::literals;
using namespace rows;

// clang-format off
// Consonants and vowels, numbered as in the data file; a syllable's vowel 1 is the bare consonant.
enum : int {
    // Ka..Nnna are consonants 1..18 and Ja..Sha are consonants 19..24, the two groups whose
    // syllable rows come from records 4..21 and 24..29 of the data file.
    Ka = 1, Nga, Ca, Nya, Tta, Nna, Ta, Na, Pa, Ma, Ya, Ra, La, Va, Llla, Lla, Rra, Nnna,
    Ja, Ssa, Sa, Ha, KSsa, Sha
};
// VA is vowel 1, so a Syllable with VA types the bare consonant; for example, syllable(Ya, VA)
// types ய.
enum : int { VA = 1, VAa, VI, VIi, VU, VUu, VE, VEe, VAi, VO, VOo, VAu };
// clang-format on

// What FindLastGlyph found, as the Unicode character the glyph stands for.
constexpr auto NaOrNnna = u"\u0BA8\u0BA9"sv; // ந ன
constexpr auto Nnna1 = u"\u0BA9"sv;          // ன
constexpr auto Na1 = u"\u0BA8"sv;            // ந
constexpr auto Ka1 = u"\u0B95"sv;            // க
constexpr auto SignI = u"\u0BBF"sv;
constexpr auto SignU = u"\u0BC1"sv;
constexpr auto SignE = u"\u0BC6"sv;
constexpr auto SignO = u"\u0BCA"sv;
constexpr auto SignIOrE = u"\u0BBF\u0BC6"sv;
// After these a further i adds ய் (the vowel is complete).
constexpr auto SignsTakingYa = u"\u0BBE\u0BC0\u0BC2\u0BC6\u0BC7\u0BC8\u0BCA\u0BCB"sv; // ா ீ ூ ெ ே ை ொ ோ
constexpr auto VowelsTakingYa =
    u"\u0B86\u0B88\u0B89\u0B8A\u0B8E\u0B8F\u0B90\u0B92\u0B93"sv; // ஆ ஈ உ ஊ எ ஏ ஐ ஒ ஓ
constexpr auto VowelA = u"\u0B85"sv;
constexpr auto VowelI = u"\u0B87"sv;
constexpr auto VowelU = u"\u0B89"sv;
constexpr auto VowelE = u"\u0B8E"sv;
constexpr auto VowelO = u"\u0B92"sv;

// clang-format off
// The table reads best one row to a line, as the scheme's own rows are written.
NuGlyph vowelGlyph(int v) { return {NuGlyph::Vowel, v}; }
NuGlyph consonantGlyph(int c) { return {NuGlyph::Consonant, c}; }
// Drops nothing, so the glyph is added after the word's current end.
constexpr NuDrop Nothing{};
// Drops only the glyph found last.
constexpr NuDrop LastGlyph{0, true};
// Drops the glyph found last, then a or b, whichever the word now ends with, falling back to a.
NuDrop lastAnd(NuGlyph a, NuGlyph b = {}) { return {0, true, {a, b}}; }
NuAction type(NuGlyph g, NuDrop drop = Nothing) { return {NuStep::Type, g, drop}; }

// + a glyph.
NuAction vowel(int v) { return type(vowelGlyph(v)); }
NuAction cons(int c) { return type(consonantGlyph(c)); }
NuAction syllable(int c, int v) { return type({NuGlyph::Syllable, c, v}); }
NuAction aytham() { return type({NuGlyph::Aytham}); }
// The glyph found last becomes another.
NuAction replaceVowel(int v) { return type(vowelGlyph(v), LastGlyph); }
NuAction replaceCons(int c) { return type(consonantGlyph(c), LastGlyph); }
// Example: once k has typed consonant Ka (க்), pulliTakes(VA) drops it and types Ka with vowel 1,
// the bare க; pulliTakes(VAa) would give கா instead.
NuAction pulliTakes(int v) { return type({NuGlyph::PulliWithVowel, 0, v}, LastGlyph); }
// Keeps the consonant of the syllable found last and changes its vowel; with கா found last,
// syllableTakes(VAu) gives கௌ.
NuAction syllableTakes(int v) { return type({NuGlyph::SyllableWithVowel, 0, v}, LastGlyph); }
NuAction replaceWithAytham() { return type({NuGlyph::Aytham}, LastGlyph); }
NuAction om() { return type({NuGlyph::Om}, LastGlyph); }
NuAction number(int n) { return type({NuGlyph::Number, n}, LastGlyph); }
// The glyph found last and the consonant with pulli before it (the first of the two the word
// shows there) become consonant c.
NuAction replacePair(int c, int before, int orBefore = 0) {
    // Example: once d's replaceCons(Nna), cons(Tta) has left ண்ட், r's replacePair(Nnna, Nna,
    // Nnna) drops ட் and then ண், types ன், and cons(Rra) adds ற்.
    return type(consonantGlyph(c),
                lastAnd(consonantGlyph(before), orBefore ? consonantGlyph(orBefore) : NuGlyph{}));
}
// The glyph found last and the ஸ் before it become the Sri ligature.
NuAction sriOverPair() { return type({NuGlyph::Sri}, lastAnd(consonantGlyph(Sa))); }
// The glyph found last and the ஆ before it become ௐ.
NuAction omOverAa() { return type({NuGlyph::Om}, lastAnd(vowelGlyph(VAa))); }
// The consonant `typed` just typed becomes consonant c.
NuAction retype(int typed, int c) { return type(consonantGlyph(c), {0, false, {consonantGlyph(typed)}}); }
// The ம் the M typed becomes the key's symbol.
NuAction symbolAfterM() { return type({NuGlyph::KeySymbol}, {0, false, {consonantGlyph(Ma)}}); }
// The digit key kept in the word as itself becomes its Tamil digit.
NuAction tamilDigit() { return type({NuGlyph::Key1Digit}, {1}); }
// Drops the Sri ligature named in before and types nothing, since its glyph is None; the i row
// that uses it then types ஸ் and ரீ to spell the ligature out.
NuAction eraseSri() { return type({}, {0, false, {NuGlyph{NuGlyph::Sri}}}); }
// Sets the mark to -1. The a key's SignE row sets it when it rewrites a sign as ஈ's sign, and the
// r row that tests rewritten() resets it to 0.
NuAction setRewritten() { return {NuStep::SetRewritten, {}, {}, -1}; }
NuAction clearRewritten() { return {NuStep::SetRewritten, {}, {}, 0}; }

NuRow row(std::vector<Condition> when, std::vector<NuAction> then) {
    return {std::move(when), std::move(then)};
}
// An empty test list holds for any word, so any row placed after an otherwise row would never be
// tried.
NuRow otherwise(std::vector<NuAction> then) { return {{}, std::move(then)}; }

// Each key in keys gets its own copy of keyRows, so the loop at the end of buildTable can change
// one key's rows without touching the others from the same define call. Defining a key a second
// time would replace its first rules.
void define(NuKeyTable& t, std::u16string_view keys, bool sRuleFirst, std::vector<NuRow> keyRows) {
    for (char16_t k : keys) t[k] = NuKeyRules{sRuleFirst, keyRows};
}

constexpr bool S = true; // a preceding s's ச் becomes ஸ் first
constexpr bool NoS = false;

// Defines each of the 52 letters exactly once; no other character gets rules.
NuKeyTable buildTable() {
    NuKeyTable t;

    // Vowel keys.
    define(t, u"a", NoS, {
        row({virama()},                 {pulliTakes(VA)}),
        row({consonant()},              {syllableTakes(VAa)}),
        row({last(SignO)},              {syllableTakes(VOo)}),
        row({last(VowelA)},             {replaceVowel(VAa)}),
        row({last(VowelO)},             {replaceVowel(VOo)}),
        row({last(VowelE)},             {replaceVowel(VIi)}),
        row({last(SignE)},              {syllableTakes(VIi), setRewritten()}),
        row({last(SignI)},              {syllable(Ya, VA)}),
        otherwise(                      {vowel(VA)})});
    define(t, u"A", NoS, {
        row({virama()},                 {pulliTakes(VAa)}),
        otherwise(                      {vowel(VAa)})});
    // The first row that holds acts. The sriOverPair row, which adds tests to virama(), must
    // therefore stay above the plain virama() row, and the spelt-out row must stay above the bare
    // sri() row; otherwise the broader row would always act first.
    define(t, u"i", NoS, {
        row({virama(), k1(u"r"), k2(u"s")}, {sriOverPair()}),
        row({virama()},                 {pulliTakes(VI)}),
        row({consonant()},              {syllableTakes(VAi)}),
        row({last(VowelA)},             {replaceVowel(VAi)}),
        row({last(SignI)},              {syllableTakes(VIi)}),
        row({last(VowelI)},             {replaceVowel(VIi)}),
        row({last(SignsTakingYa)},      {cons(Ya)}),
        row({last(VowelsTakingYa)},     {cons(Ya)}),
        row({sri(), lastKeys(3, u"sri")}, {eraseSri(), cons(Sa), syllable(Ra, VIi)}), // spelt out
        row({sri()},                    {cons(Ya)}),
        otherwise(                      {vowel(VI)})});
    define(t, u"I", NoS, {
        row({virama()},                 {pulliTakes(VIi)}),
        otherwise(                      {vowel(VIi)})});
    // With the vowel ஒ found last, u and w both make it ஔ, while o makes it ஊ.
    define(t, u"u", NoS, {
        row({virama()},                 {pulliTakes(VU)}),
        row({consonant()},              {syllableTakes(VAu)}),
        row({last(SignU)},              {syllableTakes(VUu)}),
        row({last(SignO)},              {syllableTakes(VAu)}),
        row({last(VowelA)},             {replaceVowel(VAu)}),
        row({last(VowelU)},             {replaceVowel(VUu)}),
        row({last(VowelO)},             {replaceVowel(VAu)}),
        otherwise(                      {vowel(VU)})});
    define(t, u"U", NoS, {
        row({virama()},                 {pulliTakes(VUu)}),
        otherwise(                      {vowel(VUu)})});
    // The row with lastKeys(3, u"sre") must precede the plain SignE row, which tests the same
    // sign; only the first of the two turns the pair into the Sri ligature.
    define(t, u"e", NoS, {
        row({virama()},                 {pulliTakes(VE)}),
        row({consonant()},              {syllableTakes(VEe)}),
        row({last(SignE), lastKeys(3, u"sre")}, {sriOverPair()}),
        row({last(SignE)},              {syllableTakes(VIi)}),
        row({last(SignO)},              {syllableTakes(VOo)}),
        row({last(VowelA)},             {replaceVowel(VEe)}),
        row({last(VowelE)},             {replaceVowel(VIi)}),
        row({last(VowelO)},             {replaceVowel(VOo)}),
        otherwise(                      {vowel(VE)})});
    define(t, u"E", NoS, {
        row({virama()},                 {pulliTakes(VEe)}),
        otherwise(                      {vowel(VEe)})});
    // When the SignIOrE row acts on a syllable such as கி, it keeps the consonant with vowel VI
    // and adds syllable Ya with VOo, which gives கியோ.
    define(t, u"o", NoS, {
        row({virama()},                 {pulliTakes(VO)}),
        row({last(VowelO)},             {replaceVowel(VUu)}),
        row({last(SignIOrE)},           {syllableTakes(VI), syllable(Ya, VOo)}),
        row({last(SignO)},              {syllableTakes(VUu)}),
        otherwise(                      {vowel(VO)})});
    // Unlike o, the sign test comes before the virama() row here, so it wins when both hold.
    define(t, u"O", NoS, {
        row({last(SignIOrE)},           {syllableTakes(VI), syllable(Ya, VOo)}),
        row({virama()},                 {pulliTakes(VOo)}),
        otherwise(                      {vowel(VOo)})});

    // Consonant keys.
    define(t, u"kg", S, {
        row({base(NaOrNnna)},           {replaceCons(Nga), cons(Ka)}),
        otherwise(                      {cons(Ka)})});
    // c, C and K all type க் and have no rows of their own; h's row naming c and C replaces that
    // last consonant with ச்.
    define(t, u"cCK", S, {otherwise({cons(Ka)})});
    define(t, u"G", S, {
        row({base(NaOrNnna)},           {replaceCons(Nga)}),
        otherwise(                      {cons(Ka)})});
    // With countAbove2(), the glyph found becomes ஞ் and ச் follows; without it, only ஞ் replaces
    // the glyph.
    define(t, u"j", NoS, {
        row({base(NaOrNnna), countAbove2()}, {replaceCons(Nya), cons(Ca)}),
        row({base(NaOrNnna)},           {replaceCons(Nya)}),
        otherwise(                      {cons(Ja)})});
    define(t, u"J", S, {otherwise({cons(Ja)})});
    define(t, u"tTD", S, {otherwise({cons(Tta)})});
    define(t, u"d", S, {
        row({k1(u"n")},                 {replaceCons(Nna), cons(Tta)}),
        row({base(Nnna1)},              {replaceCons(Nna), cons(Tta)}),
        otherwise(                      {cons(Tta)})});
    define(t, u"N", S, {otherwise({cons(Nna)})});
    define(t, u"n", S, {
        row({k1(u"\0."sv)},             {cons(Na)}),   // the word's first key, or after a period
        row({k1(u"g"), k2(u"\0"sv)},    {replaceCons(Nya)}),
        row({k1(u"g")},                 {cons(Nnna)}),
        row({k1(u"G"), base(Ka1)},      {replaceCons(Nya)}),
        otherwise(                      {cons(Nnna)})});
    define(t, u"pPbB", S, {otherwise({cons(Pa)})});
    // The lastKeys rows are tried before the ம் row. omOverAa also drops the ஆ vowel glyph that
    // stands before the last glyph.
    define(t, u"m", S, {
        row({lastKeys(3, u"au")},       {om()}),
        row({lastKeys(3, u"Au")},       {omOverAa()}),
        otherwise(                      {cons(Ma)})});
    define(t, u"M", S, {
        row({lastKeys(2, u"O")},        {om()}),
        otherwise(                      {cons(Ma)})});
    // x, y and z type numbers 1, 2 and 3 through their own numerals() rows; the loop that adds the
    // M-symbol row stops at w, so it leaves them alone.
    define(t, u"y", S, {
        row({k1(u"M"), numerals()},     {number(2)}),
        otherwise(                      {cons(Ya)})});
    define(t, u"Y", S, {otherwise({cons(Ya)})});
    // With countAbove2(), the first row leaves ற்ற்: the found consonant becomes ற், ர் is typed,
    // and retype drops that ர் and types ற். The rewritten() row undoes the a key's rewrite: for
    // கீ, syllableTakes(VI) gives கி, then ய and ர் follow, giving கியர், and the mark returns to
    // 0.
    define(t, u"r", S, {
        row({k1(u"t"), countAbove2()},  {replaceCons(Rra), cons(Ra), retype(Ra, Rra)}),
        row({k1(u"t")},                 {cons(Ra)}),
        row({k1(u"d"), k2(u"n")},       {replacePair(Nnna, Nna, Nnna), cons(Rra)}),
        row({k1(u"d"), nh()},           {replacePair(Nnna, Nna, Nnna), cons(Rra)}),
        row({k1(u"a"), k2(u"e"), rewritten()},
                                        {syllableTakes(VI), syllable(Ya, VA), cons(Ra), clearRewritten()}),
        otherwise(                      {cons(Ra)})});
    define(t, u"R", S, {otherwise({cons(Rra)})});
    define(t, u"l", S, {otherwise({cons(La)})});
    define(t, u"L", S, {otherwise({cons(Lla)})});
    define(t, u"vVW", S, {otherwise({cons(Va)})});
    define(t, u"w", S, {
        row({last(VowelO)},             {replaceVowel(VAu)}),
        row({last(SignO)},              {syllableTakes(VAu)}),
        otherwise(                      {cons(Va)})});
    define(t, u"z", S, {
        row({k1(u"M"), numerals()},     {number(3)}),
        otherwise(                      {cons(Llla)})});
    // Types two glyphs, ஃ followed by ஜ்.
    define(t, u"Z", S, {otherwise({aytham(), cons(Ja)})});
    define(t, u"s", NoS, {otherwise({cons(Ca)})});
    define(t, u"S", NoS, {otherwise({cons(Sa)})});
    // An empty action list types nothing, so in the silentH() rows the h adds no glyph. The rows
    // that also test option(6) and option(5) sit above the row without options, so those options
    // decide whether the sequence gives ஷ் over the pair, ஷ் alone, or the க்ஷ் ligature over the
    // pair.
    define(t, u"h", S, {
        row({k1(u"H"), k2(u"n")},       {replaceCons(Na)}),
        row({k1(u"H")},                 {cons(Ha)}),
        row({k1(u"n")},                 {replaceCons(Na)}),
        row({k1(u"kg"), k2(u"n")},      {replacePair(Nnna, Nga, Nnna), cons(Ka)}),
        row({k1(u"kg"), nh()},          {replacePair(Nnna, Nga, Nnna), cons(Ka)}),
        row({k1(u"kg"), silentH()},     {}),
        row({k1(u"kg")},                {cons(Ha)}),
        row({k1(u"cC")},                {replaceCons(Ca)}),
        row({k1(u"t"), k2(u"n")},       {replacePair(Na, Nnna, Na), cons(Ta)}),
        row({k1(u"t"), nh()},           {replacePair(Na, Nnna, Na), cons(Ta)}),
        row({k1(u"d"), k2(u"n")},       {replacePair(Na, Nna), cons(Ta)}),
        row({k1(u"d"), nh()},           {replacePair(Na, Nna), cons(Ta)}),
        row({k1(u"tdTD")},              {replaceCons(Ta)}),
        row({k1(u"pP")},                {replaceWithAytham(), cons(Pa)}),
        row({k1(u"s"), k2(u"k"), k3(u"k"), option(6)}, {replacePair(Ssa, Ka)}),
        row({k1(u"s"), k2(u"k"), option(5)}, {replaceCons(Ssa)}),
        row({k1(u"s"), k2(u"k")},       {replacePair(KSsa, Ka)}),
        row({k1(u"s")},                 {replaceCons(Ssa)}),
        row({k1(u"S")},                 {replaceCons(Sha)}),
        row({k1(u"z")},                 {}),
        row({k1(u"h")},                 {cons(Ha)}),
        row({virama(), silentH()},      {}),
        otherwise(                      {cons(Ha)})});
    define(t, u"H", S, {
        row({k1(u"n"), base(Na1)},      {replaceCons(Nnna)}),
        otherwise(                      {cons(Ha)})});
    // tamilDigit drops one unit, the digit kept in the word as itself, and types that digit's
    // Tamil glyph. option(4) swaps x and X: with it, x types க்ஷ் and X types ஃஸ்; without it, the
    // other way round.
    define(t, u"x", S, {
        row({k1Digit()},                {tamilDigit()}),
        row({k1(u"M"), numerals()},     {number(1)}),
        row({option(4)},                {cons(KSsa)}),
        otherwise(                      {aytham(), cons(Sa)})});
    define(t, u"X", NoS, {
        row({option(4)},                {aytham(), cons(Sa)}),
        otherwise(                      {cons(KSsa)})});
    // f and F type ஃப், while q and Q type ஃ alone.
    define(t, u"fF", S, {otherwise({aytham(), cons(Pa)})});
    define(t, u"qQ", S, {otherwise({aytham()})});

    // M then a..w types the symbols of the numerals option (x, y and z the numbers above).
    for (char16_t k = u'a'; k <= u'w'; ++k) {
        std::vector<NuRow>& keyRows = t[k].rows;
        // Inserting at the front makes the M-symbol row act before every row the key's define gave
        // it, including the k1Digit and option rows.
        keyRows.insert(keyRows.begin(), row({k1(u"M"), numerals()}, {symbolAfterM()}));
    }
    return t;
}
// clang-format on

} // namespace

const NuKeyTable& nuKeyTable() {
    // Built on the first call; every later call returns the same table.
    static const NuKeyTable table = buildTable();
    return table;
}

} // namespace kv::engine
