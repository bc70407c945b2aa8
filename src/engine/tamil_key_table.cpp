/*
 * Defines the Tamil phonetic scheme's key rules as data. Each key gets an ordered list of rows,
 * and each row pairs a list of Conditions with a list of Actions. The small Action helpers build
 * the steps, define gives one rule list to every key in a string, and buildTable writes the whole
 * table. tamilKeyTable builds it once and hands out that one table. Character tests are written as
 * Tamil-block code points, the form the script tables are written in, and the slot numbers must
 * match those tables' default order.
 */
#include "engine/tamil_key_table.h"

#include "engine/script_tables.h"

namespace kv::engine {

namespace {

using namespace std::literals;
using namespace rows;

// clang-format off
// Consonant slots.
enum : int {
    // These numbers are positions in the default consonant order of script_tables.cpp. There, 23
    // is the cluster built apart and 39 holds the code point that SriSha begins with.
    Ka = 1, Nga, Ca, Nya, Tta, Nna, Ta, Na, Pa, Ma, Ya, Ra, La, Va, Llla, Lla, Rra, Nnna, Ja, Ssa, Sa, Ha, KSsa,
    Sha = 39
};
// clang-format on
// Independent vowel slots.
enum : int { VA = 1, VAa, VI, VIi, VU, VUu, VE, VEe, VAi, VO, VOo, VAu };
// Sign slots.
enum : int { Aytham = 0, SAa = 2, SI, SIi, SU, SUu, SE, SEe, SAi, SO, SOo, SAu, Om = 24 };

// Characters the rows test, in Tamil-block code points.
constexpr auto NaOrNnna = u"\u0BA8\u0BA9"sv; // ந ன
constexpr auto Nnna1 = u"\u0BA9"sv;          // ன
constexpr auto Na1 = u"\u0BA8"sv;            // ந
constexpr auto Ka1 = u"\u0B95"sv;            // க
constexpr auto SignI = u"\u0BBF"sv;
constexpr auto SignIi = u"\u0BC0"sv;
constexpr auto SignU = u"\u0BC1"sv;
constexpr auto SignE = u"\u0BC6"sv;
constexpr auto SignO = u"\u0BCA"sv;
constexpr auto SignIOrE = u"\u0BBF\u0BC6"sv;
// After these a further i adds ய் (the vowel is complete).
constexpr auto SignsTakingYa = u"\u0BBE\u0BC6\u0BCA\u0BCB\u0BC2\u0BC7\u0BC8"sv; // ா ெ ொ ோ ூ ே ை
constexpr auto VowelsTakingYa =
    u"\u0B86\u0B88\u0B89\u0B8A\u0B8E\u0B8F\u0B90\u0B92\u0B93"sv; // ஆ ஈ உ ஊ எ ஏ ஐ ஒ ஓ
constexpr auto VowelA = u"\u0B85"sv;
constexpr auto VowelI = u"\u0B87"sv;
constexpr auto VowelU = u"\u0B89"sv;
constexpr auto VowelE = u"\u0B8E"sv;
constexpr auto VowelO = u"\u0B92"sv;
constexpr auto AythamChar = u"\u0B83"sv;

// Each of these outlives the table, as required because replaceText stores only their address.
const Text Rupee = u"\u20B9";
const Text Ten = u"\u0BF0";      // ௰
const Text Hundred = u"\u0BF1";  // ௱
const Text Thousand = u"\u0BF2"; // ௲
const Text Danda = u"\u0964";
const Text DoubleDanda = u"\u0965";
// The Sri ligatures never move with the language (the script tables hold them too).
const Text Sri = u"\u0BB8\u0BCD\u0BB0\u0BC0";    // ஸ்ரீ
const Text SriSha = u"\u0BB6\u0BCD\u0BB0\u0BC0"; // ஶ்ரீ

// clang-format off
// The table reads best one row to a line, as the scheme's own rows are written.
Action cons(int n) { return {Step::AddConsonant, n}; }
Action vowel(int n) { return {Step::AddVowel, n}; }
Action sign(int n) { return {Step::AddSign, n}; }
Action zwj() { return {Step::AddZwj}; }
Action zwnj() { return {Step::AddZwnj}; }
Action replaceCons(int n, int drop) { return {Step::ReplaceConsonant, n, drop}; }
// replaceVowel and mark always drop 1, while replaceCons, om, replaceSignUnits, erase and
// eraseUnits take their count from the row.
Action replaceVowel(int n) { return {Step::ReplaceVowel, n, 1}; }
Action mark(int n) { return {Step::ReplaceMark, n, 1}; }
Action om(int drop) { return {Step::ReplaceSignWhole, Om, drop}; }
Action replaceSignUnits(int n, int drop) { return {Step::ReplaceSignUnits, n, drop}; }
// Only the address of t is kept, so callers pass the namespace-scope Texts above, never a
// temporary.
Action replaceText(const Text& t, int drop) { return {Step::ReplaceText, 0, drop, &t}; }
Action tamilDigit() { return {Step::ReplaceWithTamilDigit, 0, 1}; }
Action erase(int drop) { return {Step::Erase, 0, drop}; }
Action eraseUnits(int drop) { return {Step::EraseUnits, 0, drop}; }
Action dropVirama() { return {Step::DropVirama, 0, 1}; }
Action yaAfterI() { return {Step::YaAfterI}; }
Action oAfterIOrE() { return {Step::OAfterIOrE}; }
Action earAfterRewrite() { return {Step::EarAfterRewrite}; }
Action sri() { return {Step::SriSequence}; }
// The a key uses this after an e sign. The r key tests it next to rewritten().
Action setRewritten() { return {Step::SetSignRewritten}; }

// otherwise is a row with no conditions, and it is written last in every key's list.
Row row(std::vector<Condition> when, std::vector<Action> then) { return {std::move(when), std::move(then)}; }
Row otherwise(std::vector<Action> then) { return {{}, std::move(then)}; }

void define(TamilKeyTable& t, std::u16string_view keys, bool matchAltFirst, std::vector<Row> rows) {
    // Every key in the string gets its own copy of the rows. No key appears in more than one
    // define, so none is overwritten.
    for (char16_t k : keys) t[k] = KeyRules{matchAltFirst, rows};
}

constexpr bool M = true;  // retypes a preceding s first
constexpr bool NoM = false;

// Rows run from narrow to broad: where one row's conditions include another's, the narrower one is
// written first. An example is virama with keys r and s ahead of virama alone under i.
TamilKeyTable buildTable() {
    TamilKeyTable t;

    // Vowel keys.
    define(t, u"a", NoM, {
        row({virama()},                 {dropVirama()}),
        row({consonant()},              {sign(SAa)}),
        row({last(SignO)},              {mark(SOo)}),
        row({last(VowelA)},             {replaceVowel(VAa)}),
        row({last(VowelO)},             {replaceVowel(VOo)}),
        row({last(VowelE)},             {replaceVowel(VIi)}),
        row({last(SignE)},              {mark(SIi), setRewritten()}),
        row({last(SignI)},              {yaAfterI()}),
        otherwise(                      {vowel(VA)})});
    define(t, u"A", NoM, {
        row({virama()},                 {mark(SAa)}),
        otherwise(                      {vowel(VAa)})});
    // The option(14) row comes first. With that option, the same keys give the Sri-Sha ligature
    // over 4 dropped characters instead of the long-i sign.
    define(t, u"i", NoM, {
        row({virama(), k1(u"r"), k2(u"s"), option(14)}, {replaceText(SriSha, 4)}),
        row({virama(), k1(u"r"), k2(u"s")}, {mark(SIi)}),
        row({virama()},                 {mark(SI)}),
        row({consonant()},              {sign(SAi)}),
        row({last(VowelA)},             {replaceVowel(VAi)}),
        row({last(SignI), lastKeys(3, u"Sri")}, {sri()}),
        row({last(SignI)},              {mark(SIi)}),
        row({last(VowelI)},             {replaceVowel(VIi)}),
        row({last(SignsTakingYa)},      {cons(Ya)}),
        row({last(VowelsTakingYa)},     {cons(Ya)}),
        row({last(SignIi), lastKeys(3, u"sri")}, {sri()}),
        row({last(SignIi)},             {cons(Ya)}),
        otherwise(                      {vowel(VI)})});
    define(t, u"I", NoM, {
        row({virama(), lastKeys(2, u"sr|Sr")}, {sri()}),
        row({virama()},                 {mark(SIi)}),
        otherwise(                      {vowel(VIi)})});
    define(t, u"u", NoM, {
        row({virama()},                 {mark(SU)}),
        row({consonant()},              {sign(SAu)}),
        row({last(SignU)},              {mark(SUu)}),
        row({last(SignO)},              {mark(SAu)}),
        row({last(VowelA)},             {replaceVowel(VAu)}),
        row({last(VowelU)},             {replaceVowel(VUu)}),
        row({last(VowelO)},             {replaceVowel(VAu)}),
        row({last(AythamChar)},         {erase(1), cons(Ka), cons(Va)}),
        otherwise(                      {vowel(VU)})});
    define(t, u"U", NoM, {
        row({virama()},                 {mark(SUu)}),
        otherwise(                      {vowel(VUu)})});
    // Unlike i, e tests the Sri keys before the option(14) Sri-Sha row.
    define(t, u"e", NoM, {
        row({virama()},                 {mark(SE)}),
        row({consonant()},              {sign(SEe)}),
        row({last(SignE), lastKeys(3, u"Sre")}, {sri()}),
        row({last(SignE), lastKeys(3, u"sre"), option(14)}, {replaceText(SriSha, 4)}),
        row({last(SignE)},              {mark(SIi)}),
        row({last(SignO)},              {mark(SOo)}),
        row({last(VowelA)},             {replaceVowel(VEe)}),
        row({last(VowelE)},             {replaceVowel(VIi)}),
        row({last(VowelO)},             {replaceVowel(VOo)}),
        otherwise(                      {vowel(VE)})});
    define(t, u"E", NoM, {
        row({virama()},                 {mark(SEe)}),
        otherwise(                      {vowel(VEe)})});
    // o checks virama before a last i or e sign, while O checks the sign first.
    define(t, u"o", NoM, {
        row({virama()},                 {mark(SO)}),
        row({last(SignO)},              {mark(SUu)}),
        row({last(VowelO)},             {replaceVowel(VUu)}),
        row({last(SignIOrE)},           {oAfterIOrE()}),
        otherwise(                      {vowel(VO)})});
    define(t, u"O", NoM, {
        row({last(SignIOrE)},           {oAfterIOrE()}),
        row({virama()},                 {mark(SOo)}),
        otherwise(                      {vowel(VOo)})});

    // Consonant keys.
    define(t, u"kg", M, {
        row({base(NaOrNnna)},           {replaceCons(Nga, 2), cons(Ka)}),
        otherwise(                      {cons(Ka)})});
    define(t, u"KcC", M, {otherwise({cons(Ka)})});
    // G differs from kg only in adding no Ka after the Nga replacement.
    define(t, u"G", M, {
        row({base(NaOrNnna)},           {replaceCons(Nga, 2)}),
        otherwise(                      {cons(Ka)})});
    // Both rows replace a base in NaOrNnna with Nya, dropping 2. countAbove2 decides whether Ca
    // follows.
    define(t, u"j", NoM, {
        row({base(NaOrNnna), countAbove2()}, {replaceCons(Nya, 2), cons(Ca)}),
        row({base(NaOrNnna)},           {replaceCons(Nya, 2)}),
        otherwise(                      {cons(Ja)})});
    define(t, u"J", M, {otherwise({cons(Ja)})});
    define(t, u"tTD", M, {otherwise({cons(Tta)})});
    define(t, u"d", M, {
        row({k1(u"n")},                 {replaceCons(Nna, 2), cons(Tta)}),
        row({base(Nnna1)},              {replaceCons(Nna, 2), cons(Tta)}),
        otherwise(                      {cons(Tta)})});
    define(t, u"N", M, {otherwise({cons(Nna)})});
    // The sv suffix keeps the leading null in the view. A plain literal would convert as a string
    // ending at its first unit, giving an empty set.
    define(t, u"n", M, {
        row({k1(u"\0."sv)},             {cons(Na)}),   // the word's first key, or after a period
        row({k1(u"g"), k2(u"\0"sv)},    {replaceCons(Nya, 2)}),
        row({k1(u"g")},                 {cons(Nnna)}),
        row({k1(u"G"), base(Ka1)},      {replaceCons(Nya, 2)}),
        otherwise(                      {cons(Nnna)})});
    define(t, u"pPbB", M, {otherwise({cons(Pa)})});
    define(t, u"m", M, {
        row({lastKeys(3, u"au")},       {om(1)}),
        row({lastKeys(3, u"Au")},       {om(2)}),
        otherwise(                      {cons(Ma)})});
    define(t, u"M", M, {
        row({lastKeys(2, u"O")},        {om(1)}),
        otherwise(                      {cons(Ma)})});
    // When numerals() holds, M followed by y, z or x replaces 2 characters with the Tamil hundred,
    // thousand or ten sign.
    define(t, u"y", M, {
        row({k1(u"M"), numerals()},     {replaceText(Hundred, 2)}),
        otherwise(                      {cons(Ya)})});
    define(t, u"Y", M, {otherwise({cons(Ya)})});
    // After keys d and n, or d with nh(), r replaces 4 characters with Nnna and adds Rra. After d
    // alone, r adds Ra.
    define(t, u"r", M, {
        row({k1(u"t"), countAbove2()},  {replaceCons(Rra, 2), cons(Rra)}),
        row({k1(u"t")},                 {cons(Ra)}),
        row({k1(u"d"), k2(u"n")},       {replaceCons(Nnna, 4), cons(Rra)}),
        row({k1(u"d"), nh()},           {replaceCons(Nnna, 4), cons(Rra)}),
        row({k1(u"d")},                 {cons(Ra)}),
        row({k1(u"a"), k2(u"e"), rewritten()}, {earAfterRewrite()}),
        row({k1(u"a")},                 {cons(Ra)}),
        row({k1(u"M")},                 {replaceText(Sri, 2)}),
        otherwise(                      {cons(Ra)})});
    define(t, u"R", M, {otherwise({cons(Rra)})});
    define(t, u"l", M, {otherwise({cons(La)})});
    define(t, u"L", M, {otherwise({cons(Lla)})});
    define(t, u"vVW", M, {otherwise({cons(Va)})});
    // After an o vowel or o sign, w gives the au forms, the same as u does.
    define(t, u"w", M, {
        row({last(VowelO)},             {replaceVowel(VAu)}),
        row({last(SignO)},              {mark(SAu)}),
        otherwise(                      {cons(Va)})});
    define(t, u"z", M, {
        row({k1(u"M"), numerals()},     {replaceText(Thousand, 2)}),
        otherwise(                      {cons(Llla)})});
    // Z and fF put an aytham before their consonant, as x's otherwise row does.
    define(t, u"Z", M, {otherwise({sign(Aytham), cons(Ja)})});
    // Two row shapes reach the rupee sign, and both replace 2 characters: the lastKeys pattern,
    // and an R or r key with a backquote, period or digit before it.
    define(t, u"s", NoM, {
        row({lastKeys(2, u"R|r")},      {replaceText(Rupee, 2)}),
        row({k1(u"Rr"), k2(u"`.0123456789")}, {replaceText(Rupee, 2)}),
        otherwise(                      {cons(Ca)})});
    define(t, u"S", NoM, {otherwise({cons(Sa)})});
    // The rows testing keys s, k and k differ by option: 6 erases 4 units and 5 erases 2, each
    // before a ZWNJ and Ssa. s with k and no option becomes the KSsa cluster over 4 characters.
    // Rows with an empty action list, as for z and silentH(), add nothing.
    define(t, u"h", M, {
        row({k1(u"H"), k2(u"n")},       {replaceCons(Na, 2)}),
        row({k1(u"H")},                 {cons(Ha)}),
        row({k1(u"n")},                 {replaceCons(Na, 2)}),
        row({k1(u"kg"), k2(u"n")},      {replaceCons(Nnna, 4), cons(Ka)}),
        row({k1(u"kg"), nh()},          {replaceCons(Nnna, 4), cons(Ka)}),
        row({k1(u"kg"), silentH()},     {}),
        row({k1(u"kg")},                {cons(Ha)}),
        row({k1(u"cC")},                {replaceCons(Ca, 2)}),
        row({k1(u"td"), k2(u"n")},      {replaceCons(Na, 4), cons(Ta)}),
        row({k1(u"td"), nh()},          {replaceCons(Na, 4), cons(Ta)}),
        row({k1(u"td")},                {replaceCons(Ta, 2)}),
        row({k1(u"TD")},                {replaceCons(Ta, 2)}),
        row({k1(u"pP")},                {replaceSignUnits(Aytham, 2), cons(Pa)}),
        row({k1(u"s"), k2(u"k"), k3(u"k"), option(6)}, {eraseUnits(4), zwnj(), cons(Ssa)}),
        row({k1(u"s"), k2(u"k"), k3(u"k"), option(5)}, {eraseUnits(2), zwnj(), cons(Ssa)}),
        row({k1(u"s"), k2(u"k"), option(5)}, {eraseUnits(2), zwnj(), cons(Ssa)}),
        row({k1(u"s"), k2(u"k")},       {replaceCons(KSsa, 4)}),
        row({k1(u"s"), k2(u"Kc")},      {eraseUnits(2), zwnj(), cons(Ssa)}),
        row({k1(u"s")},                 {replaceCons(Ssa, 2)}),
        row({k1(u"S")},                 {replaceCons(Sha, 2)}),
        row({k1(u"z")},                 {}),
        row({k1(u"h")},                 {cons(Ha)}),
        row({virama(), silentH()},      {}),
        otherwise(                      {cons(Ha)})});
    define(t, u"H", M, {
        row({k1(u"n"), base(Na1)},      {replaceCons(Nnna, 2)}),
        otherwise(                      {cons(Ha)})});
    // x and X trade outputs under option 4: there, x gives KSsa and X gives aytham with Sa, and
    // without the option each gives the other's.
    define(t, u"x", M, {
        row({k1Digit()},                {tamilDigit()}),
        row({k1(u"M"), numerals()},     {replaceText(Ten, 2)}),
        row({k1(u".")},                 {replaceText(Danda, 1)}),
        row({k1(u"x"), k2(u".")},       {replaceText(DoubleDanda, 1)}),
        row({option(4)},                {cons(KSsa)}),
        otherwise(                      {sign(Aytham), cons(Sa)})});
    define(t, u"X", NoM, {
        row({option(4)},                {sign(Aytham), cons(Sa)}),
        otherwise(                      {cons(KSsa)})});
    define(t, u"fF", M, {otherwise({sign(Aytham), cons(Pa)})});
    define(t, u"q", M, {otherwise({sign(Aytham)})});
    // With k1 Q, option 10 turns Q into an erase of one character and a ZWJ; without option 10 it
    // gives an aytham. Outside those rows, option 9 gives a ZWNJ.
    define(t, u"Q", M, {
        row({k1(u"Q"), option(10)},     {erase(1), zwj()}),
        row({k1(u"Q")},                 {sign(Aytham)}),
        row({option(9)},                {zwnj()}),
        otherwise(                      {sign(Aytham)})});
    return t;
}
// clang-format on

} // namespace

const TamilKeyTable& tamilKeyTable() {
    // A function-local static is built on the first call, once even with concurrent callers, and
    // every caller then reads that one table.
    static const TamilKeyTable table = buildTable();
    return table;
}

} // namespace kv::engine
