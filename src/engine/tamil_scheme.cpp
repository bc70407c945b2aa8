#include "engine/tamil_scheme.h"

#include "base/failure.h"
#include "engine/engine_settings.h"
#include "engine/phonetic_buffer.h"
#include "engine/script_tables.h"
#include "engine/tamil_key_table.h"
#include "engine/xmods_tables.h"

namespace kv::engine {

namespace {

constexpr char16_t Virama = 0x0BCD;
constexpr char16_t SignI = 0x0BBF;
using slot::ConsonantRa;
using slot::ConsonantSa;
using slot::ConsonantYa;
const Text ShaWithVirama = u"\u0BB6\u0BCD"; // ஶ்

enum class Variant { Plain, Spreadsheet };

char16_t keyAt(int slot) {
    const Text& k = PhoneticKeys.at(slot);
    return k.empty() ? 0 : k.front();
}

bool contains(std::u16string_view chars, char16_t c) {
    return chars.find(c) != std::u16string_view::npos;
}

bool lastKeysAre(int n, std::u16string_view alternatives) {
    const Text keys = LastKeys(n);
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = alternatives.find(u'|', start);
        if (alternatives.substr(start, bar - start) == keys) return true;
        if (bar == std::u16string_view::npos) return false;
        start = bar + 1;
    }
}

bool holds(const Condition& c, const KeyContext& ctx) {
    switch (c.test) {
    case Test::LastIsVirama:
        return ctx.last == Virama;
    case Test::LastIsConsonant:
        return ctx.last >= 0x0B95 && ctx.last <= 0x0BB9;
    case Test::LastIn:
        return ctx.last != 0 && contains(c.chars, ctx.last);
    case Test::BaseIn:
        return ctx.base != 0 && contains(c.chars, ctx.base);
    case Test::Key1In:
        return contains(c.chars, keyAt(ctx.count - 1));
    case Test::Key2In:
        return contains(c.chars, keyAt(ctx.count - 2));
    case Test::Key3In:
        return contains(c.chars, keyAt(ctx.count - 3));
    case Test::Key1IsDigit: {
        const char16_t k = keyAt(ctx.count - 1);
        return k >= u'0' && k <= u'9';
    }
    case Test::LastKeysAre:
        return lastKeysAre(c.n, c.chars);
    case Test::CountAbove2:
        return ctx.count > 2;
    case Test::OptionOn:
        return IsSchemeOptionOn(c.n) == 1;
    case Test::TamilNumeralsOn:
        return tamilNumeralsOn();
    case Test::SilentHOn:
        return silentHOn();
    case Test::PrecededByNH:
        return PrecededByNH();
    case Test::SignRewritten:
        return SignRewrittenFlag != 0;
    }
    return false;
}

const Text& bareConsonant(int slot) {
    return BareConsonantTable[static_cast<std::size_t>(slot)];
}

void emitSriVariant(Variant v) {
    if (IsSchemeOptionOn(11) == 1) {
        EmitZwnj();
    } else if (IsSchemeOptionOn(14) == 1) {
        if (v == Variant::Spreadsheet) {
            EraseCharsHalf(2);
            EmitText(ShaWithVirama);
        } else {
            EmitTextReplacing(ShaWithVirama, 2);
        }
    }
}

void matchAltMappings(Variant v) {
    // Only a ச் that the s really typed is retyped: after ₹ the word does not end with it.
    if (keyAt(PhoneticKeyCount - 1) == u's' && endsWith(PhoneticOutBuffer, u"\u0B9A\u0BCD")) {
        if (v == Variant::Spreadsheet)
            EmitConsonantReplacing2Half(ConsonantSa);
        else
            EmitConsonantReplacing2(ConsonantSa);
    }
    // The spreadsheet never uses alternate mappings.
    if (v != Variant::Spreadsheet) applyAltMappings();
}

void replaceConsonant(Variant v, int n, int drop) {
    const bool half = v == Variant::Spreadsheet;
    if (drop == 4)
        half ? EmitConsonantReplacing4Half(n) : EmitConsonantReplacing4(n);
    else
        half ? EmitConsonantReplacing2Half(n) : EmitConsonantReplacing2(n);
}

void runPlain(const Action& a) {
    switch (a.step) {
    case Step::ReplaceConsonant:
        replaceConsonant(Variant::Plain, a.n, a.drop);
        break;
    case Step::ReplaceMark:
    case Step::ReplaceSignWhole:
    case Step::ReplaceSignUnits:
        EmitSignReplacing(a.n, a.drop);
        break;
    case Step::ReplaceText:
        EmitTextReplacing(*a.text, a.drop);
        break;
    case Step::Erase:
    case Step::EraseUnits:
        EraseChars(a.drop);
        break;
    case Step::DropVirama:
        EraseOne();
        break;
    case Step::YaAfterI:
        EmitConsonant(ConsonantYa);
        EraseOne();
        break;
    case Step::OAfterIOrE:
        // The I sign is erased and typed again so that ய் follows it on screen.
        EmitSignReplacing(slot::SignI, 1);
        EmitConsonant(ConsonantYa);
        EmitSignReplacing(slot::SignOo, 1);
        break;
    case Step::EarAfterRewrite:
        EmitSignReplacing(slot::SignI, 1);
        EmitConsonant(ConsonantYa);
        EraseChars(1);
        EmitConsonant(ConsonantRa);
        SignRewrittenFlag = 0;
        break;
    case Step::SriSequence:
        EraseChars(2);
        emitSriVariant(Variant::Plain);
        EmitConsonant(ConsonantRa);
        EmitSignReplacing(slot::SignIi, 1);
        break;
    default:
        break;
    }
}

// The spreadsheet erases a consonant with its sign or virama in one backspace, so whatever
// changes a syllable already on screen erases it whole and types the consonant again.
void runSpreadsheet(const Action& a, const KeyContext& ctx) {
    switch (a.step) {
    case Step::ReplaceConsonant:
        replaceConsonant(Variant::Spreadsheet, a.n, a.drop);
        break;
    case Step::ReplaceMark:
        EraseCharsHalf(2);
        EmitText(ctx.p);
        EmitSign(a.n);
        break;
    case Step::ReplaceSignWhole:
        EmitSignReplacing(a.n, a.drop);
        break;
    case Step::ReplaceSignUnits:
        EraseCharsHalf(a.drop);
        EmitSign(a.n);
        break;
    case Step::ReplaceText:
        if (a.drop == 1)
            EraseOne();
        else
            EraseCharsHalf(a.drop);
        EmitText(*a.text);
        break;
    case Step::Erase:
        EraseChars(a.drop);
        break;
    case Step::EraseUnits:
        EraseCharsHalf(a.drop);
        break;
    case Step::DropVirama:
        EraseCharsHalf(2);
        EmitText(ctx.p);
        break;
    case Step::YaAfterI:
        EmitText(bareConsonant(ConsonantYa));
        break;
    case Step::OAfterIOrE:
        if (ctx.last != SignI) {
            EraseCharsHalf(2);
            EmitText(ctx.p);
            EmitSign(slot::SignI);
        }
        EmitText(bareConsonant(ConsonantYa));
        EmitSign(slot::SignOo);
        break;
    case Step::EarAfterRewrite:
        EraseCharsHalf(2);
        EmitText(ctx.p);
        EmitSign(slot::SignI);
        EmitText(bareConsonant(ConsonantYa));
        EmitConsonant(ConsonantRa);
        SignRewrittenFlag = 0;
        break;
    case Step::SriSequence:
        // Also after "srii": erasing the RA syllable whole keeps the ஸ் on screen single.
        EraseCharsHalf(2);
        emitSriVariant(Variant::Spreadsheet);
        EmitText(bareConsonant(ConsonantRa));
        EmitSign(slot::SignIi);
        break;
    default:
        break;
    }
}

void run(const Action& a, const KeyContext& ctx, Variant v, TamilSchemeVariant* variant) {
    if (variant && variant->runStep(a, ctx)) return;
    switch (a.step) {
    case Step::AddConsonant:
        EmitConsonant(a.n);
        return;
    case Step::AddVowel:
        EmitVowel(a.n);
        return;
    case Step::AddSign:
        EmitSign(a.n);
        return;
    case Step::AddZwj:
        EmitZwj();
        return;
    case Step::AddZwnj:
        EmitZwnj();
        return;
    case Step::ReplaceVowel:
        EmitVowelReplacing(a.n, a.drop);
        return;
    case Step::ReplaceWithTamilDigit:
        // Vowel slots 19..28 hold the Tamil digits zero to nine.
        EmitVowelReplacing(keyAt(ctx.count - 1) - 29, 1);
        return;
    case Step::SetSignRewritten:
        SignRewrittenFlag = -1;
        return;
    default:
        break;
    }
    if (v == Variant::Spreadsheet)
        runSpreadsheet(a, ctx);
    else
        runPlain(a);
}

void numeralPrefix(char16_t key, Variant v) {
    // a..h after M: the Tamil calendar, accounting and number signs U+0BF3..U+0BFA.
    const Text numeral(1, static_cast<char16_t>(0x0BF3 + (key - u'a')));
    if (v == Variant::Spreadsheet) {
        EraseCharsHalf(2);
        EmitText(numeral);
    } else {
        EmitTextReplacing(numeral, 2);
    }
}

// Runs the first row whose tests all hold; false when none does.
bool runRows(const std::vector<Row>& rows, const KeyContext& ctx, Variant v, TamilSchemeVariant* variant) {
    for (const Row& r : rows) {
        bool all = true;
        for (const Condition& c : r.when) {
            if (!holds(c, ctx)) {
                all = false;
                break;
            }
        }
        if (!all) continue;
        for (const Action& a : r.then)
            run(a, ctx, v, variant);
        return true;
    }
    return false;
}

void processKey(char16_t key, Variant v, TamilSchemeVariant* variant = nullptr, TextView variantTag = {}) {
    if (PhoneticKeyCount >= 100) PhoneticKeyCount = 0;
    recordKey(key < 256 ? cp1252ToUnicode(static_cast<std::uint8_t>(key)) : key);

    const TextView tag = variant                     ? variantTag
                         : v == Variant::Spreadsheet ? TamilSchemeExcelTag
                                                     : TamilSchemeTag;
    reportOnFailure(tag, [&] {
        KeyContext ctx;
        ctx.count = PhoneticKeyCount;
        const std::size_t len = PhoneticOutBuffer.size();
        if (len >= 1) ctx.last = PhoneticOutBuffer[len - 1];
        if (len >= 2) {
            ctx.p = Text(1, PhoneticOutBuffer[len - 2]);
            if (ctx.last == Virama) ctx.base = PhoneticOutBuffer[len - 2];
        }

        if (key >= u'a' && key <= u'h' && keyAt(ctx.count - 1) == u'M' && tamilNumeralsOn()) {
            numeralPrefix(key, v);
            return;
        }
        if (key >= tamilKeyTable().size()) return;
        const KeyRules& rules = tamilKeyTable()[key];
        if (variant ? variant->callsMatchAlt(key, rules.matchAltFirst) : rules.matchAltFirst) {
            matchAltMappings(v);
            // An alternate mapping that matched has typed the key's text.
            if (AltMappingMatched == 1) return;
        }
        if (variant) {
            if (variant->actsBeforeRows(key, ctx)) return;
            if (runRows(variant->rowsBefore(key), ctx, v, variant)) return;
        }
        runRows(rules.rows, ctx, v, variant);
    });
    AltMappingMatched = 0;
}

} // namespace

void ProcessTamilKey(char16_t key) {
    processKey(key, Variant::Plain);
}
void ProcessTamilKeyExcel(char16_t key) {
    processKey(key, Variant::Spreadsheet);
}
void processTamilKeyVariant(char16_t key, TamilSchemeVariant& variant, TextView tag) {
    processKey(key, Variant::Plain, &variant, tag);
}

Text LastKeys(int n) {
    Text keys;
    for (int slot = PhoneticKeyCount - n; slot <= PhoneticKeyCount - 1; ++slot)
        keys += PhoneticKeys.at(slot);
    return keys;
}

bool PrecededByNH() {
    return keyAt(PhoneticKeyCount - 3) == u'n' && keyAt(PhoneticKeyCount - 2) == u'H';
}

void MatchAltMappings() {
    matchAltMappings(ExcelTypingMode() != 0 ? Variant::Spreadsheet : Variant::Plain);
}

void EmitSriVariant() {
    emitSriVariant(ExcelTypingMode() != 0 ? Variant::Spreadsheet : Variant::Plain);
}

} // namespace kv::engine
