/*
 * Runs the built-in Tamil scheme's key handling with the Xmods behaviour: ProcessTamilKeyXmods
 * builds a variant around the engine and hands it to processTamilKeyVariant with the scheme's tag.
 * XmodsVariant decides per key whether alternate mappings are matched. It lets the modifier key x
 * apply an extended mapping before any table rows, and it adds rows for a third e or o and for
 * gngn. CopyPasteVariant is used while the word processor is active with the copy-paste box set,
 * and it also takes over the sign-changing steps so that each one retypes the syllable's
 * consonant.
 */
#include "engine/xmods_scheme.h"

#include "engine/phonetic_buffer.h"
#include "engine/tamil_scheme.h"
#include "engine/transliteration_engine.h"

namespace kv::engine {

namespace {

using namespace slot;
using rows::last;

Row row(std::vector<Condition> when, std::vector<Action> then) {
    return {std::move(when), std::move(then)};
}
Action mark(int sign) {
    return {Step::ReplaceMark, sign, 1};
}
Action vowel(int v) {
    return {Step::ReplaceVowel, v, 1};
}

// The 0 that keyAt gives for an empty key slot never counts as one of the keys.
bool isKey(char16_t k, std::u16string_view keys) {
    return k != 0 && keys.find(k) != std::u16string_view::npos;
}
class XmodsVariant : public TamilSchemeVariant {
  public:
    explicit XmodsVariant(TransliterationEngine& engine) : e(engine) {}

    // j always goes to the alternate mappings and x never does; every other key follows what the
    // table says.
    bool callsMatchAlt(char16_t key, bool tableSays) override {
        if (key == u'j') return true;
        if (key == u'x') return false;
        return tableSays;
    }

    // Returning true ends the key here; when no extended mapping fits, x falls through to the rows
    // as an ordinary key. After a digit, a dot, another x, or M with Tamil numerals on, x is left
    // to the rows without trying a mapping.
    bool actsBeforeRows(char16_t key, const KeyContext& ctx) override {
        if (key != u'x' || e.xmods.ModifierChar != u'x' || !e.options.builtInTamilLfk()) return false;
        const char16_t k1 = keyAt(ctx.count - 1);
        if (isKey(k1, u"0123456789.x") || (k1 == u'M' && e.options.tamilNumeralsOn())) return false;
        int applied = 0;
        ApplyExtendedModifier(e, applied);
        return applied == 1;
    }

    // The tables are built once and returned by reference, so they outlive the call. With EeMapped
    // or OoMapped set, the matched tail is one character longer and must end in ெ or ொ.
    const std::vector<Row>& rowsBefore(char16_t key) override {
        // A third e after ீ or ஈ gives the long E (and o after ூ or ஊ the long O); with "ee" or
        // "oo" mapped, ee and oo themselves do.
        static const std::vector<Row> eRows = {row({last(u"\u0BC0")}, {mark(SignEe)}),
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
            return e.xmods.EeMapped == 1 ? eMapped : eRows;
        case u'o':
            return e.xmods.OoMapped == 1 ? oMapped : o;
        case u'n':
            return n;
        default:
            return none;
        }
    }

  protected:
    // slot is an index into the word's keys; an empty key reads as 0.
    char16_t keyAt(int slot) const {
        const Text& k = e.word.PhoneticKeys.at(slot);
        return k.empty() ? 0 : k.front();
    }

    TransliterationEngine& e;
};

// The Tamil consonant letters, க through ஹ.
bool isConsonant(char16_t c) {
    return c >= 0x0B95 && c <= 0x0BB9;
}

// In the word processor a pasted syllable takes a new sign only when its consonant is typed again
// with it, so every sign against a syllable already there retypes the consonant.
class CopyPasteVariant : public XmodsVariant {
  public:
    using XmodsVariant::XmodsVariant;

    // Only four steps are taken over, and any other step returns false. ReplaceMark replaces the
    // consonant and its old sign (two characters) with ctx.p and then adds the new sign. AddSign
    // accepts sign numbers 2 to 12 only after a consonant and rewrites that consonant before the
    // sign.
    bool runStep(const Action& a, const KeyContext& ctx) override {
        const char16_t p = ctx.p.empty() ? 0 : ctx.p[0];
        switch (a.step) {
        case Step::ReplaceMark:
            // The consonant must be the one the erased sign belongs to: never erase outside the word.
            if (!isConsonant(p)) return false;
            EmitTextReplacing(e, ctx.p, 2);
            EmitSign(e, a.n);
            return true;
        case Step::AddSign:
            if (a.n < 2 || a.n > 12 || !isConsonant(ctx.last)) return false;
            EmitTextReplacing(e, Text(1, ctx.last), 1);
            EmitSign(e, a.n);
            return true;
        case Step::SriSequence:
            EraseChars(e, 2);
            EmitSriVariant(e);
            EmitText(e, e.script.BareConsonantTable[ConsonantRa]);
            EmitSign(e, SignIi);
            return true;
        case Step::OAfterIOrE:
            if (ctx.last != u'\u0BBF') {
                if (!isConsonant(p)) return false;
                EmitTextReplacing(e, ctx.p, 2);
                EmitSign(e, SignI);
            }
            EmitConsonant(e, ConsonantYa);
            EmitSignReplacing(e, SignOo, 1);
            return true;
        default:
            return false;
        }
    }
};

} // namespace

void ProcessTamilKeyXmods(TransliterationEngine& e, char16_t key) {
    // The copy-paste form needs both the option box and an active word processor; the variant
    // lives only for this one key.
    if (e.options.CopyPasteBox() == 1 && e.options.IsMsWordActive()) {
        ProcessTamilKeyXmodsCopyPaste(e, key);
        return;
    }
    XmodsVariant variant(e);
    processTamilKeyVariant(e, key, variant, XmodsSchemeTag);
}

void ProcessTamilKeyXmodsCopyPaste(TransliterationEngine& e, char16_t key) {
    CopyPasteVariant variant(e);
    processTamilKeyVariant(e, key, variant, CopyPasteSchemeTag);
}

} // namespace kv::engine
