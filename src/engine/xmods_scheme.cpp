#include "engine/xmods_scheme.h"

#include "engine/engine_settings.h"
#include "engine/phonetic_buffer.h"
#include "engine/script_tables.h"
#include "engine/tamil_scheme.h"
#include "engine/xmods_tables.h"

namespace kv::engine {

namespace {

using namespace slot;

Row row(std::vector<Condition> when, std::vector<Action> then) {
    return {std::move(when), std::move(then)};
}
Condition last(std::u16string_view chars) {
    return {Test::LastIn, chars};
}
Action mark(int sign) {
    return {Step::ReplaceMark, sign, 1};
}
Action vowel(int v) {
    return {Step::ReplaceVowel, v, 1};
}

bool isKey(char16_t k, std::u16string_view keys) {
    return k != 0 && keys.find(k) != std::u16string_view::npos;
}
char16_t keyAt(int slot) {
    const Text& k = PhoneticKeys.at(slot);
    return k.empty() ? 0 : k.front();
}

class XmodsVariant : public TamilSchemeVariant {
  public:
    bool callsMatchAlt(char16_t key, bool tableSays) override {
        if (key == u'j') return true;
        if (key == u'x') return false;
        return tableSays;
    }

    bool actsBeforeRows(char16_t key, const KeyContext& ctx) override {
        if (key != u'x' || ModifierChar != u'x' || CurrentLfk() != BuiltInTamilLfk) return false;
        const char16_t k1 = keyAt(ctx.count - 1);
        if (isKey(k1, u"0123456789.x") || (k1 == u'M' && tamilNumeralsOn())) return false;
        int applied = 0;
        ApplyExtendedModifier(applied);
        return applied == 1;
    }

    const std::vector<Row>& rowsBefore(char16_t key) override {
        // A third e after ீ or ஈ gives the long E (and o after ூ or ஊ the long O); with "ee" or
        // "oo" mapped, ee and oo themselves do.
        static const std::vector<Row> e = {row({last(u"\u0BC0")}, {mark(SignEe)}),
                                           row({last(u"\u0B88")}, {vowel(VowelEe)})};
        static const std::vector<Row> eMapped = {row({last(u"\u0BC0\u0BC6")}, {mark(SignEe)}),
                                                 row({last(u"\u0B88\u0B8E")}, {vowel(VowelEe)})};
        static const std::vector<Row> o = {row({last(u"\u0BC2")}, {mark(SignOo)}),
                                           row({last(u"\u0B8A")}, {vowel(VowelOo)})};
        static const std::vector<Row> oMapped = {row({last(u"\u0BC2\u0BCA")}, {mark(SignOo)}),
                                                 row({last(u"\u0B8A\u0B92")}, {vowel(VowelOo)})};
        // gngn: ஞ்ஞ், erasing no more than the word holds.
        static const std::vector<Row> n = {row(
            {{Test::Key1In, u"g"}, {Test::Key2In, u"n"}, {Test::Key3In, u"g"}},
            {{Step::Erase, 0, 6}, {Step::AddConsonant, ConsonantNya}, {Step::AddConsonant, ConsonantNya}})};
        static const std::vector<Row> none;
        switch (key) {
        case u'e':
            return EeMapped == 1 ? eMapped : e;
        case u'o':
            return OoMapped == 1 ? oMapped : o;
        case u'n':
            return n;
        default:
            return none;
        }
    }
};

bool isConsonant(char16_t c) {
    return c >= 0x0B95 && c <= 0x0BB9;
}

// In the word processor a pasted syllable takes a new sign only when its consonant is typed again
// with it, so every sign against a syllable already there retypes the consonant.
class CopyPasteVariant : public XmodsVariant {
  public:
    bool runStep(const Action& a, const KeyContext& ctx) override {
        const char16_t p = ctx.p.empty() ? 0 : ctx.p[0];
        switch (a.step) {
        case Step::ReplaceMark:
            // The consonant must be the one the erased sign belongs to: never erase outside the word.
            if (!isConsonant(p)) return false;
            EmitTextReplacing(ctx.p, 2);
            EmitSign(a.n);
            return true;
        case Step::AddSign:
            if (a.n < 2 || a.n > 12 || !isConsonant(ctx.last)) return false;
            EmitTextReplacing(Text(1, ctx.last), 1);
            EmitSign(a.n);
            return true;
        case Step::SriSequence:
            EraseChars(2);
            EmitSriVariant();
            EmitText(BareConsonantTable[ConsonantRa]);
            EmitSign(SignIi);
            return true;
        case Step::OAfterIOrE:
            if (ctx.last != u'\u0BBF') {
                if (!isConsonant(p)) return false;
                EmitTextReplacing(ctx.p, 2);
                EmitSign(SignI);
            }
            EmitConsonant(ConsonantYa);
            EmitSignReplacing(SignOo, 1);
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void ProcessTamilKeyXmods(char16_t key) {
    if (CopyPasteBox() == 1 && IsMsWordActive()) {
        ProcessTamilKeyXmodsCopyPaste(key);
        return;
    }
    XmodsVariant variant;
    processTamilKeyVariant(key, variant, XmodsSchemeTag);
}

void ProcessTamilKeyXmodsCopyPaste(char16_t key) {
    CopyPasteVariant variant;
    processTamilKeyVariant(key, variant, CopyPasteSchemeTag);
}

} // namespace kv::engine
