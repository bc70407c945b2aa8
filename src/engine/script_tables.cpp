/*
 * Builds an engine's letter tables for its typing language and keeps the codes that follow that
 * language. BuildScriptTables fills Tamil-block defaults and lets applyLanguageEntries override
 * some slots. It then derives each out table by subtracting ScriptOffset from every code unit, and
 * each bare consonant by dropping the entry's last unit. setLanguageCodes reads the ScriptOffset
 * that BuildScriptTables sets, so SetTypingLanguage builds the tables first and then resets both
 * the phonetic word and the map word. typedCharacters lists the out tables' letters for a desktop
 * to assign ahead of typing.
 */
#include "engine/script_tables.h"

#include "base/failure.h"
#include "engine/transliteration_engine.h"

namespace kv::engine {

namespace {

constexpr char16_t Virama = 0x0BCD;
constexpr char16_t Nukta = 0x0BBC;

// Vowel slots 1..28: independent vowels, the positions Tamil lacks, then the digits.
constexpr char16_t DefaultVowels[29] = {0,      0x0B85, 0x0B86, 0x0B87, 0x0B88, 0x0B89, 0x0B8A, 0x0B8E,
                                        0x0B8F, 0x0B90, 0x0B92, 0x0B93, 0x0B94, 0x0B8B, 0x0BE0, 0x0B8C,
                                        0x0BE1, 0x0B8D, 0x0B91, 0x0BE6, 0x0BE7, 0x0BE8, 0x0BE9, 0x0BEA,
                                        0x0BEB, 0x0BEC, 0x0BED, 0x0BEE, 0x0BEF};

// Consonant slots 1..47 (slot 23, the K.SSA cluster, is built apart).
constexpr char16_t DefaultConsonants[48] = {
    0,      0x0B95, 0x0B99, 0x0B9A, 0x0B9E, 0x0B9F, 0x0BA3, 0x0BA4, 0x0BA8, 0x0BAA, 0x0BAE, 0x0BAF,
    0x0BB0, 0x0BB2, 0x0BB5, 0x0BB4, 0x0BB3, 0x0BB1, 0x0BA9, 0x0B9C, 0x0BB7, 0x0BB8, 0x0BB9, 0,
    0x0B96, 0x0B97, 0x0B98, 0x0B9B, 0x0B9C, 0x0B9D, 0x0BA0, 0x0BA1, 0x0BA2, 0x0BA5, 0x0BA6, 0x0BA7,
    0x0BAB, 0x0BAC, 0x0BAD, 0x0BB6, 0x0BD8, 0x0BD9, 0x0BDA, 0x0BDB, 0x0BDC, 0x0BDD, 0x0BDE, 0x0BDF};

// Sign slots 0..30; slot 1 stands for the inherent vowel and stays empty.
constexpr char16_t DefaultSigns[31] = {0x0B83, 0,      0x0BBE, 0x0BBF, 0x0BC0, 0x0BC1, 0x0BC2, 0x0BC6,
                                       0x0BC7, 0x0BC8, 0x0BCA, 0x0BCB, 0x0BCC, 0x0BC3, 0x0BC4, 0x0BE2,
                                       0x0BE3, 0x0B81, 0x0B82, 0x0BBC, 0x0BBD, 0x0BC5, 0x0BC9, 0x0BCD,
                                       0x0BD0, 0x0BD1, 0x0BD2, 0x0BD3, 0x0BD4, 0x0BE4, 0x0BE5};

// A zero code gives an empty entry, so the zero places in the default lists leave their table
// slots empty.
Text single(char16_t c) {
    return c ? Text(1, c) : Text();
}
Text withVirama(std::initializer_list<char16_t> cs) {
    Text t(cs);
    t += Virama;
    return t;
}

// Worked: with offset 640, 0x0B95 becomes 0x0915, which moves the block at 0x0B80 onto 0x0900. A
// negative offset moves units upward.
Text shifted(const Text& entry, std::int16_t offset) {
    Text out = entry;
    for (char16_t& c : out)
        c = static_cast<char16_t>(c - offset);
    return out;
}

void applyLanguageEntries(ScriptTables& t) {
    // Only consonant slots 40 and above and three sign slots differ per language. Any language not
    // listed keeps the defaults alone.
    switch (t.TypingLanguage) {
    case 3:
        t.ConsonantTable[40] = withVirama({0x0BD8});
        t.ConsonantTable[41] = withVirama({0x0BD9});
        break;
    case 4:
        t.ConsonantTable[40] = withVirama({0x0BAB, Nukta});
        t.ConsonantTable[41] = withVirama({0x0B9C, Nukta});
        t.ConsonantTable[42] = withVirama({0x0BDE});
        break;
    case 5:
        // This entry is stored pre-shifted: shifted later subtracts the same offset, so the out
        // table holds 3420 itself. For language 5, with offset -384, the table holds 3036.
        t.ConsonantTable[40] = single(static_cast<char16_t>(t.ScriptOffset + 3420));
        break;
    case 8: {
        constexpr char16_t bases[8] = {0x0B95, 0x0B96, 0x0B97, 0x0B9C, 0x0BA1, 0x0BA2, 0x0BAB, 0x0BAF};
        for (int i = 0; i < 8; ++i)
            t.ConsonantTable[40 + i] = withVirama({bases[i], Nukta});
        break;
    }
    case 10:
        // Slots 48 and 49 lie past the 47 defaults, so only languages 10, 11 and 12 fill them.
        t.ConsonantTable[48] = single(0x0BF0);
        t.ConsonantTable[49] = single(0x0BF1);
        t.SignTable[21] = single(0x0BF1);
        t.SignTable[22] = single(0x0BF0);
        t.SignTable[24] = single(0x0BF4);
        break;
    case 11:
    case 12:
        t.ConsonantTable[48] = withVirama({0x0BF1});
        t.ConsonantTable[49] = withVirama({0x0BF0});
        break;
    default:
        break;
    }
}

} // namespace

std::int16_t scriptOffsetFor(std::int16_t language) {
    // Each offset is a multiple of 128, the size of one Indic block, so a shift keeps a letter's
    // place within its block.
    switch (language) {
    case 0:
        return 0;
    case 3:
        return -128;
    case 4:
        return -256;
    case 5:
        return -384;
    case 8:
        return 256;
    case 9:
    case 12:
        return 512;
    case 10:
        return 384;
    case 11:
        return 128;
    default: // Hindi, Sanskrit, Marathi, Konkani and any unknown index
        return 640;
    }
}

void ScriptTables::BuildScriptTables() {
    ScriptOffset = scriptOffsetFor(TypingLanguage);

    // Every slot is emptied first, so entries from an earlier language cannot survive in slots the
    // new language leaves unset.
    for (auto* table : {&VowelTable, &VowelOutTable})
        table->fill(Text());
    for (auto* table : {&ConsonantTable, &ConsonantOutTable, &BareConsonantTable})
        table->fill(Text());
    SignTable.fill(Text());
    SignOutTable.fill(Text());

    for (int slot = 1; slot <= 28; ++slot)
        VowelTable[slot] = single(DefaultVowels[slot]);
    for (int slot = 1; slot <= 47; ++slot)
        if (DefaultConsonants[slot]) ConsonantTable[slot] = withVirama({DefaultConsonants[slot]});
    // Slot 23 is consonant, virama, consonant, virama. Its zero in the default list keeps the loop
    // above from writing it.
    ConsonantTable[23] = withVirama({0x0B95, Virama, 0x0BB7});
    for (int slot = 0; slot <= 30; ++slot)
        SignTable[slot] = single(DefaultSigns[slot]);
    // Language entries go in before the out tables are derived, so they are shifted too.
    applyLanguageEntries(*this);

    // Vowel slots 29..31 have no default and stay empty. Consonant slot 51 and sign out slots 31
    // and 32 are never filled here.
    for (int slot = 1; slot <= 31; ++slot)
        VowelOutTable[slot] = shifted(VowelTable[slot], ScriptOffset);
    for (int slot = 1; slot <= 50; ++slot)
        ConsonantOutTable[slot] = shifted(ConsonantTable[slot], ScriptOffset);
    for (int slot = 0; slot <= 30; ++slot)
        SignOutTable[slot] = shifted(SignTable[slot], ScriptOffset);
    for (int slot = 1; slot <= 50; ++slot) {
        const Text& c = ConsonantTable[slot];
        // Entries built by withVirama end in a virama, so removing the last unit drops it. A
        // one-unit entry, such as language 10's, leaves an empty bare entry.
        BareConsonantTable[slot] = c.empty() ? Text() : c.substr(0, c.size() - 1);
    }
}

void ScriptTables::setLanguageCodes() {
    ViramaCode = static_cast<char16_t>(3021 - ScriptOffset);
    ConsonantFirstCode = static_cast<char16_t>(2965 - ScriptOffset);
    ConsonantLastCode = static_cast<char16_t>(3001 - ScriptOffset);
    NuktaFirstCode = static_cast<char16_t>(3032 - ScriptOffset);
    NuktaLastCode = static_cast<char16_t>(3039 - ScriptOffset);
    skipOnFailure([&] { ViramaText = Text(1, ViramaCode); });
    // The Sri ligatures are typed only by the Tamil schemes, so they never move with the language.
    skipOnFailure([&] {
        SriText = Text{0x0BB8, Virama, 0x0BB0, 0x0BC0};
        SriShaText = Text{0x0BB6, Virama, 0x0BB0, 0x0BC0};
    });
}

namespace {

// The assigned characters of the nine Indic blocks (U+0900 to U+0D7F) as the Unicode 14 charts
// give them: one bit a code point, the block's first 64 in the first word.
constexpr std::uint64_t AssignedIndic[9][2] = {
    {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF}, {0xF3C5FDFFFFF99FEF, 0x7FFFFFCFB080799F},
    {0xD36DFDFFFFF987EE, 0x007FFFC05E023987}, {0xF3EDFDFFFFFBBFEE, 0xFE03FFCF00013BBF},
    {0xF3EDFDFFFFF99FEE, 0x00FFFFCFB0E0399F}, {0xC3FFC718D63DC7EC, 0x07FFFFC000813DC7},
    {0xF3FFFDFFFFFDDFFF, 0xFF80FFCF27603DDF}, {0xF3EFFDFFFFFDDFFF, 0x0006FFCF60603DDF},
    {0xFFFFFFFFFFFDDFFF, 0xFFFFFFCFFFF0FDDF}};

// A letter or sign of an Indic block, by its place in the block (which the blocks share): the
// tables' digits and number signs are typed seldom, and the places a script leaves empty never.
bool isIndicLetter(char16_t unit) {
    // Worked: 0x0B95 lies in block (0x0B95 - 0x0900) >> 7 = 5, at place 0x15, so bit 21 of that
    // block's first word is read.
    if (unit < 0x0900 || unit >= 0x0D80) return false;
    const int place = unit & 0x7F;
    const std::uint64_t word = AssignedIndic[(unit - 0x0900) >> 7][place >> 6];
    return ((word >> (place & 63)) & 1) != 0 &&
           ((place >= 0x01 && place <= 0x39) || (place >= 0x3C && place <= 0x63));
}

} // namespace

std::u32string ScriptTables::typedCharacters() const {
    std::u32string characters;
    const auto add = [&](const Text& text) {
        for (char16_t unit : text)
            if (isIndicLetter(unit) && characters.find(char32_t(unit)) == std::u32string::npos)
                characters += char32_t(unit);
    };
    // The virama comes first, then the signs, consonants and vowels. Each character is added once,
    // however many entries hold it.
    add(Text(1, ViramaCode));
    for (const Text& sign : SignOutTable)
        add(sign);
    for (const Text& consonant : ConsonantOutTable)
        add(consonant);
    for (const Text& vowel : VowelOutTable)
        add(vowel);
    // Then the block's digits and signs, typed seldom.
    const char16_t block = char16_t(0x0B80 + ScriptOffset);
    // Places 0x64 to 0x7F, which isIndicLetter refuses, are added here after all the letters. A
    // place is added only when it falls inside U+0900 to U+0D7F and its bit is set.
    for (char16_t place = 0x64; place < 0x80; ++place) {
        const char16_t unit = char16_t(block + place);
        if (unit >= 0x0900 && unit < 0x0D80 &&
            ((AssignedIndic[(unit - 0x0900) >> 7][place >> 6] >> (place & 63)) & 1) != 0 &&
            characters.find(char32_t(unit)) == std::u32string::npos)
            characters += char32_t(unit);
    }
    return characters;
}

void TransliterationEngine::SetTypingLanguage(std::int16_t language) {
    script.TypingLanguage = language;
    // The tables are built before setLanguageCodes because it reads the ScriptOffset set here.
    skipOnFailure([&] { script.BuildScriptTables(); });
    skipOnFailure([&] { ResetPhoneticBuffer(); });
    script.setLanguageCodes();
    // A language change ends the map word too.
    skipOnFailure([&] { ResetMapKeyBuffer(); });
}

void TransliterationEngine::InitTransliterator() {
    // The joiner texts do not depend on the language, so SetTypingLanguage leaves them alone. This
    // call builds no letter tables.
    script.ZwjText = Text(1, u'\u200D');
    script.ZwnjText = Text(1, u'\u200C');
    skipOnFailure([&] { ResetMapKeyBuffer(); });
}

std::int16_t TransliterationEngine::GetTypingLanguage() const {
    return script.TypingLanguage;
}

} // namespace kv::engine
