/*
 * Turns one key of the built-in Tamil scheme into emitter calls, in a plain form and a spreadsheet
 * form. processKey records the key, builds a KeyContext from the end of the word, handles the
 * M-prefixed numerals, may retype a preceding s, then lets an optional TamilSchemeVariant act and
 * try its own rows before the key table's rows. runRows picks the first row whose conditions hold,
 * and run carries out its actions: first the variant's runStep, then the steps both forms share,
 * then runPlain or runSpreadsheet. The spreadsheet form erases by screen units and retypes the
 * consonant instead of replacing a sign in place.
 */
#include "engine/tamil_scheme.h"

#include "base/failure.h"
#include "engine/phonetic_buffer.h"
#include "engine/tamil_key_table.h"
#include "engine/transliteration_engine.h"

namespace kv::engine {

namespace {

constexpr char16_t Virama = 0x0BCD;
constexpr char16_t SignI = 0x0BBF;
using slot::ConsonantRa;
using slot::ConsonantSa;
using slot::ConsonantYa;
const Text ShaWithVirama = u"\u0BB6\u0BCD"; // ஶ்

// Plain replaces characters in place; Spreadsheet selects the half erasers and retypes a changed
// syllable whole.
enum class Variant { Plain, Spreadsheet };

bool contains(std::u16string_view chars, char16_t c) {
    return chars.find(c) != std::u16string_view::npos;
}

// Tests on the end of the word are decided here from the KeyContext. LastIn and BaseIn fail when
// their character is 0, that is, when the word is empty or does not end in a virama. Every other
// test goes to keyTestHolds with the key count.
bool holds(const TransliterationEngine& e, const Condition& c, const KeyContext& ctx) {
    switch (c.test) {
    case Test::LastIsVirama:
        return ctx.last == Virama;
    case Test::LastIsConsonant:
        return ctx.last >= 0x0B95 && ctx.last <= 0x0BB9;
    case Test::LastIn:
        return ctx.last != 0 && contains(c.chars, ctx.last);
    case Test::BaseIn:
        return ctx.base != 0 && contains(c.chars, ctx.base);
    case Test::LastIsSri:
        return false;
    default:
        return keyTestHolds(e, c, ctx.count);
    }
}

// The slot's bare consonant text. The spreadsheet steps type it with EmitText where the plain
// steps call EmitConsonant.
const Text& bareConsonant(const TransliterationEngine& e, int slot) {
    return e.script.BareConsonantTable[static_cast<std::size_t>(slot)];
}

// Option 11 is tested first, so with both options on only the ZWNJ is typed; with neither on,
// nothing is typed. Only a value of exactly 1 counts as on.
void emitSriVariant(TransliterationEngine& e, Variant v) {
    if (e.options.IsSchemeOptionOn(11) == 1) {
        EmitZwnj(e);
    } else if (e.options.IsSchemeOptionOn(14) == 1) {
        if (v == Variant::Spreadsheet) {
            EraseCharsHalf(e, 2);
            EmitText(e, ShaWithVirama);
        } else {
            EmitTextReplacing(e, ShaWithVirama, 2);
        }
    }
}

void matchAltMappings(TransliterationEngine& e, Variant v) {
    // Only a ச் that the s really typed is retyped: after ₹ the word does not end with it.
    if (keyAt(e, e.word.PhoneticKeyCount - 1) == u's' &&
        endsWith(e.word.PhoneticOutBuffer, u"\u0B9A\u0BCD")) {
        // The spreadsheet form erases by screen units before typing ஸ் in place of the ச்.
        if (v == Variant::Spreadsheet)
            EmitConsonantReplacing2Half(e, ConsonantSa);
        else
            EmitConsonantReplacing2(e, ConsonantSa);
    }
    // The spreadsheet never uses alternate mappings.
    if (v != Variant::Spreadsheet) applyAltMappings(e);
}

// A drop of 4 picks the four-character replacers; any other drop picks the two-character ones.
void replaceConsonant(TransliterationEngine& e, Variant v, int n, int drop) {
    const bool half = v == Variant::Spreadsheet;
    if (drop == 4)
        half ? EmitConsonantReplacing4Half(e, n) : EmitConsonantReplacing4(e, n);
    else
        half ? EmitConsonantReplacing2Half(e, n) : EmitConsonantReplacing2(e, n);
}

// The plain form of the steps that differ between forms. run handles the shared steps
// (AddConsonant and the others) before this is called, so the default only skips them.
void runPlain(TransliterationEngine& e, const Action& a) {
    switch (a.step) {
    case Step::ReplaceConsonant:
        replaceConsonant(e, Variant::Plain, a.n, a.drop);
        break;
    case Step::ReplaceMark:
    case Step::ReplaceSignWhole:
    case Step::ReplaceSignUnits:
        EmitSignReplacing(e, a.n, a.drop);
        break;
    case Step::ReplaceText:
        EmitTextReplacing(e, *a.text, a.drop);
        break;
    case Step::Erase:
    case Step::EraseUnits:
        EraseChars(e, a.drop);
        break;
    case Step::DropVirama:
        EraseOne(e);
        break;
    case Step::YaAfterI:
        EmitConsonant(e, ConsonantYa);
        EraseOne(e);
        break;
    case Step::OAfterIOrE:
        // The I sign is erased and typed again so that ய் follows it on screen.
        EmitSignReplacing(e, slot::SignI, 1);
        EmitConsonant(e, ConsonantYa);
        EmitSignReplacing(e, slot::SignOo, 1);
        break;
    case Step::EarAfterRewrite:
        EmitSignReplacing(e, slot::SignI, 1);
        EmitConsonant(e, ConsonantYa);
        EraseChars(e, 1);
        EmitConsonant(e, ConsonantRa);
        e.word.SignRewrittenFlag = 0;
        break;
    // Erases the last two characters, types the option 11 / option 14 middle step, then adds ர
    // with the II sign.
    case Step::SriSequence:
        EraseChars(e, 2);
        emitSriVariant(e, Variant::Plain);
        EmitConsonant(e, ConsonantRa);
        EmitSignReplacing(e, slot::SignIi, 1);
        break;
    default:
        break;
    }
}

// The spreadsheet erases a consonant with its sign or virama in one backspace, so whatever
// changes a syllable already on screen erases it whole and types the consonant again.
void runSpreadsheet(TransliterationEngine& e, const Action& a, const KeyContext& ctx) {
    switch (a.step) {
    case Step::ReplaceConsonant:
        replaceConsonant(e, Variant::Spreadsheet, a.n, a.drop);
        break;
    case Step::ReplaceMark:
        // Worked case: the word ends in a consonant plus a sign, so ctx.p holds that consonant.
        // The syllable is erased, the consonant is typed bare, and then the new sign is added.
        EraseCharsHalf(e, 2);
        EmitText(e, ctx.p);
        EmitSign(e, a.n);
        break;
    case Step::ReplaceSignWhole:
        EmitSignReplacing(e, a.n, a.drop);
        break;
    case Step::ReplaceSignUnits:
        EraseCharsHalf(e, a.drop);
        EmitSign(e, a.n);
        break;
    case Step::ReplaceText:
        // A one-character drop uses EraseOne; a longer drop erases by screen units.
        if (a.drop == 1)
            EraseOne(e);
        else
            EraseCharsHalf(e, a.drop);
        EmitText(e, *a.text);
        break;
    case Step::Erase:
        EraseChars(e, a.drop);
        break;
    case Step::EraseUnits:
        EraseCharsHalf(e, a.drop);
        break;
    case Step::DropVirama:
        EraseCharsHalf(e, 2);
        EmitText(e, ctx.p);
        break;
    case Step::YaAfterI:
        EmitText(e, bareConsonant(e, ConsonantYa));
        break;
    case Step::OAfterIOrE:
        if (ctx.last != SignI) {
            EraseCharsHalf(e, 2);
            EmitText(e, ctx.p);
            EmitSign(e, slot::SignI);
        }
        EmitText(e, bareConsonant(e, ConsonantYa));
        EmitSign(e, slot::SignOo);
        break;
    case Step::EarAfterRewrite:
        EraseCharsHalf(e, 2);
        EmitText(e, ctx.p);
        EmitSign(e, slot::SignI);
        EmitText(e, bareConsonant(e, ConsonantYa));
        EmitConsonant(e, ConsonantRa);
        e.word.SignRewrittenFlag = 0;
        break;
    case Step::SriSequence:
        // Also after "srii": erasing the RA syllable whole keeps the ஸ் on screen single.
        EraseCharsHalf(e, 2);
        emitSriVariant(e, Variant::Spreadsheet);
        EmitText(e, bareConsonant(e, ConsonantRa));
        EmitSign(e, slot::SignIi);
        break;
    default:
        break;
    }
}

// A variant's runStep may claim any step first. The steps that emit the same way in both forms
// return here; the rest fall through to the form's own runner.
void run(TransliterationEngine& e, const Action& a, const KeyContext& ctx, Variant v,
         TamilSchemeVariant* variant) {
    if (variant && variant->runStep(a, ctx)) return;
    switch (a.step) {
    case Step::AddConsonant:
        EmitConsonant(e, a.n);
        return;
    case Step::AddVowel:
        EmitVowel(e, a.n);
        return;
    case Step::AddSign:
        EmitSign(e, a.n);
        return;
    case Step::AddZwj:
        EmitZwj(e);
        return;
    case Step::AddZwnj:
        EmitZwnj(e);
        return;
    case Step::ReplaceVowel:
        EmitVowelReplacing(e, a.n, a.drop);
        return;
    case Step::ReplaceWithTamilDigit:
        // Vowel slots 19..28 hold the Tamil digits zero to nine.
        EmitVowelReplacing(e, keyAt(e, ctx.count - 1) - 29, 1);
        return;
    case Step::SetSignRewritten:
        // EarAfterRewrite sets this back to 0 in both forms.
        e.word.SignRewrittenFlag = -1;
        return;
    default:
        break;
    }
    if (v == Variant::Spreadsheet)
        runSpreadsheet(e, a, ctx);
    else
        runPlain(e, a);
}

// Worked case: M then c gives 0x0BF3 + 2 = 0x0BF5. Plain replaces the last two characters with it;
// the spreadsheet erases two units first.
void numeralPrefix(TransliterationEngine& e, char16_t key, Variant v) {
    // a..h after M: the Tamil calendar, accounting and number signs U+0BF3..U+0BFA.
    const Text numeral(1, static_cast<char16_t>(0x0BF3 + (key - u'a')));
    if (v == Variant::Spreadsheet) {
        EraseCharsHalf(e, 2);
        EmitText(e, numeral);
    } else {
        EmitTextReplacing(e, numeral, 2);
    }
}

// Runs the first row whose tests all hold; false when none does.
bool runRows(TransliterationEngine& e, const std::vector<Row>& rows, const KeyContext& ctx, Variant v,
             TamilSchemeVariant* variant) {
    for (const Row& r : rows) {
        bool all = true;
        for (const Condition& c : r.when) {
            if (!holds(e, c, ctx)) {
                all = false;
                break;
            }
        }
        // An empty `when` always passes, so an "otherwise" row must come after the rows it backs
        // up. A matching row with no actions still ends the search, and the key types nothing.
        if (!all) continue;
        for (const Action& a : r.then)
            run(e, a, ctx, v, variant);
        return true;
    }
    return false;
}

void processKey(TransliterationEngine& e, char16_t key, Variant v, TamilSchemeVariant* variant = nullptr,
                TextView variantTag = {}) {
    WordState& w = e.word;
    // At 100 the count restarts at 0 before recording, so this key becomes the first of a fresh
    // count.
    if (w.PhoneticKeyCount >= 100) w.PhoneticKeyCount = 0;
    // Codes below 256 are read as code page 1252 bytes and recorded as their Unicode character;
    // the table is still indexed by the raw key.
    w.recordKey(key < 256 ? cp1252ToUnicode(static_cast<std::uint8_t>(key)) : key);

    const TextView tag = variant                     ? variantTag
                         : v == Variant::Spreadsheet ? TamilSchemeExcelTag
                                                     : TamilSchemeTag;
    reportOnFailure(tag, [&] {
        KeyContext ctx;
        // The context is taken after recording, so ctx.count includes this key and keyAt(count -
        // 1) reads the key before it.
        ctx.count = w.PhoneticKeyCount;
        const std::size_t len = w.PhoneticOutBuffer.size();
        if (len >= 1) ctx.last = w.PhoneticOutBuffer[len - 1];
        if (len >= 2) {
            ctx.p = Text(1, w.PhoneticOutBuffer[len - 2]);
            // base is set only when the word ends in a virama; it is the character the virama
            // follows.
            if (ctx.last == Virama) ctx.base = w.PhoneticOutBuffer[len - 2];
        }

        // The numeral prefix is checked before the table, so a..h after M skip their own rows when
        // Tamil numerals are on.
        if (key >= u'a' && key <= u'h' && keyAt(e, ctx.count - 1) == u'M' && e.options.tamilNumeralsOn()) {
            numeralPrefix(e, key, v);
            return;
        }
        const TamilKeyTable& table = tamilKeyTable();
        // Keys 128 and above have no rules and type nothing.
        if (key >= table.size()) return;
        const KeyRules& rules = table[key];
        if (variant ? variant->callsMatchAlt(key, rules.matchAltFirst) : rules.matchAltFirst) {
            matchAltMappings(e, v);
            // An alternate mapping that matched has typed the key's text.
            if (e.xmods.AltMappingMatched == 1) return;
        }
        if (variant) {
            // A variant may finish the key before any row, or with a matching row of its own;
            // either way the table's rows are not tried.
            if (variant->actsBeforeRows(key, ctx)) return;
            if (runRows(e, variant->rowsBefore(key), ctx, v, variant)) return;
        }
        runRows(e, rules.rows, ctx, v, variant);
    });
    // Cleared after every key, including one that returned early, so a match never carries over to
    // the next key.
    e.xmods.AltMappingMatched = 0;
}

} // namespace

void ProcessTamilKey(TransliterationEngine& e, char16_t key) {
    processKey(e, key, Variant::Plain);
}
void ProcessTamilKeyExcel(TransliterationEngine& e, char16_t key) {
    processKey(e, key, Variant::Spreadsheet);
}
void processTamilKeyVariant(TransliterationEngine& e, char16_t key, TamilSchemeVariant& variant,
                            TextView tag) {
    processKey(e, key, Variant::Plain, &variant, tag);
}

void MatchAltMappings(TransliterationEngine& e) {
    // Uses the spreadsheet form whenever ExcelTypingMode is non-zero.
    matchAltMappings(e, e.options.ExcelTypingMode() != 0 ? Variant::Spreadsheet : Variant::Plain);
}

void EmitSriVariant(TransliterationEngine& e) {
    emitSriVariant(e, e.options.ExcelTypingMode() != 0 ? Variant::Spreadsheet : Variant::Plain);
}

} // namespace kv::engine
