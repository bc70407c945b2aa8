#include "word_tools/word_conversions.h"

#include "base/failure.h"
#include "platform/message_box.h"
#include "word/docx/word_errors.h"
#include "word/hosted_word.h"
#include "word_tools/legacy_bytes.h"
#include "word_tools/opening_quotes.h"
#include "word_tools/plain_rule_run.h"
#include "word_tools/rule_table.h"
#include "word_tools/tamil_punctuation.h"
#include "word_tools/word_find_reset.h"

#include <chrono>
#include <functional>
#include <new>
#include <optional>
#include <span>

namespace kv::wordtools {

using platform::MsgButtons;
using platform::MsgResult;
using word::RangePtr;

bool isNothingFoundCaption(TextView caption) {
    return caption.substr(0, std::char_traits<char16_t>::length(NothingFoundStart)) == NothingFoundStart;
}

namespace {
ServiceSlot<ConversionClock>& clockSlot() {
    // Optional: the system clock serves when no other is installed.
    static ServiceSlot<ConversionClock> slot{u"conversion clock", SlotUse::Optional};
    return slot;
}
} // namespace

ConversionClock* setConversionClock(ConversionClock* clock) {
    return clockSlot().install(clock);
}

long long conversionSeconds() {
    if (ConversionClock* c = clockSlot().get()) return c->seconds();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool TestWordBinding() {
    return !skipOnFailure([] { word::WordGlobal().Application()->ActiveWindow()->Selection()->Range(); });
}

namespace {

constexpr char16_t Title[] = u"Korvel++";
constexpr char16_t NeitherYesNorNo[] =
    u"Your response was neither 'Yes' nor 'No'. So, did not go ahead with any conversion.";
constexpr char16_t PleaseWait[] = u"Please wait... Conversion in progress...";

const Text& entry(const std::vector<Text>& list, long index) {
    if (index < 0 || std::size_t(index) >= list.size())
        throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
    return list[std::size_t(index)];
}

Text completion(long long start) {
    return u"100% Completed." + (u" Time taken = " + numberText(conversionSeconds() - start) + u" seconds");
}

// The completion caption of a conversion to a legacy encoding, naming the characters it left as
// they were because the encoding cannot write them (the first few of them by name).
Text completion(long long start, const Unwritten& unwritten, TextView encoding) {
    Text caption = completion(start);
    if (const std::size_t n = unwritten.count)
        caption += u". " + numberText(long(n)) + (n == 1 ? u" character" : u" characters") +
                   u" could not be written in " + Text(encoding) + u" and " +
                   (n == 1 ? u"was left as it was: " : u"were left as they were: ") + unwritten.names();
    return caption;
}

// The characters of a converted range that no legacy byte writes. With a Unicode font chosen, text in
// other fonts was not to be converted and is not counted.
Unwritten unwrittenInRange(const RangePtr& range, const Text& unicodeFont) {
    const Text text = range->Text();
    if (unicodeFont.empty()) return unwrittenIn(text);
    Unwritten unwritten;
    word::WordCharacters& characters = range->Characters();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (unwritableCount(TextView(text).substr(i, 1)) == 0 || long(i) >= characters.Count()) continue;
        const RangePtr c = characters.Item(long(i) + 1);
        if (c->Text() == text.substr(i, 1) && c->Font().NameBi() == unicodeFont) unwritten.add(c->Text());
    }
    return unwritten;
}

// How a pass reaches Word: the program's early-bound object, or a fresh handle by member names.
struct WordAccess {
    std::function<RangePtr()> selectionRange;
    std::function<RangePtr()> documentRange;
    std::function<void(bool)> setScreenUpdating;
    std::function<void()> undoClear;
};

WordAccess earlyBound(bool content) {
    return {[] { return word::WordGlobal().ActiveWindow()->Selection()->Range(); },
            [content] {
                auto document = word::WordGlobal().ActiveDocument();
                return content ? document->Content() : document->Range();
            },
            [](bool on) { word::WordGlobal().Application()->SetScreenUpdating(on); },
            [] { word::WordGlobal().ActiveDocument()->UndoClear(); }};
}

WordAccess lateBound(const word::LateBoundObject& app, bool content) {
    return {
        [app] { return app.Get(u"ActiveWindow").Get(u"Selection").Get(u"Range").range(); },
        [app, content] { return app.Get(u"ActiveDocument").Get(content ? u"Content" : u"Range").range(); },
        [app](bool on) { app.Get(u"Application").Put(u"ScreenUpdating", on); },
        [app] { app.Get(u"ActiveDocument").Call(u"UndoClear"); }};
}

// The scope question when text is selected: Yes the selection, No the whole document.
enum class Scope { Selection, Document, Cancelled };
Scope askScope(const WordAccess& word) {
    if (word.selectionRange()->Text().empty()) return Scope::Document;
    const MsgResult r = platform::showMessageBox(
        u"NOTE:\r\nYou have selected some text in your document. So, the selected text alone will get "
        u"converted.\r\n\r\nProceed ahead with the conversion?\r\n\r\nIn case you click 'No', your "
        u"document's "
        u"entire text will be converted. You can opt to click 'Cancel' also, to cancel going ahead with any "
        u"conversion.",
        Title, MsgButtons::YesNoCancel, platform::MsgIcon::None, 1);
    return r == MsgResult::Yes ? Scope::Selection : r == MsgResult::No ? Scope::Document : Scope::Cancelled;
}

void progressAfterRule(ConverterView& view, long j, long n) {
    if (j == 0 || j % 50 != 0) return;
    view.setProgress(numberText(long(double(j) / double(n) * 100)) + u"%");
    view.yield();
}

// The caption of a formatted conversion whose rules found nothing: reporting success when nothing
// changed would hide a wrong font choice. It names the font chosen, or else the encoding and, where
// its text was looked for font by font, the fonts searched (the first few of them).
Text nothingFound(const Text& font, const ConverterChoices& c, std::span<const Text> searched = {}) {
    if (!font.empty()) return Text(NothingFoundStart) + u"font (" + font + u") was found";
    const Text encoding = std::size_t(c.fromIndex) < c.encodings.size()
                              ? c.encodings[std::size_t(c.fromIndex)]
                          : c.fromIndex == 0 ? Text(u"Unicode")
                                             : Text();
    Text caption = Text(NothingFoundStart) + u"encoding" +
                   (encoding.empty() ? Text() : u" (" + encoding + u")") + u" was found";
    if (searched.size() == 1) caption += u": its font " + searched[0] + u" was searched";
    if (searched.size() > 1) {
        constexpr std::size_t Named = 3;
        caption += u": its " + numberText(long(searched.size())) + u" fonts were searched (";
        for (std::size_t i = 0; i < std::min(searched.size(), Named); ++i)
            caption += (i ? u", " : u"") + searched[i];
        caption += searched.size() > Named ? u", ...)" : u")";
    }
    return caption;
}

void finish(const WordAccess& word, ConverterView& view, long long start, bool found,
            const Text& caption = {}) {
    view.setProgress(caption.empty() ? completion(start) : caption);
    view.setEnd(found ? ConversionEnd::Completed : ConversionEnd::NothingFound);
    word.undoClear();
    word.setScreenUpdating(true);
    word.undoClear();
}

// The failure path of a formatted pass: screen updating back on, then the report. Through the
// early-bound object a failure to reach Word even for that goes on to the caller; a fresh pass
// guards the call.
void failFormatted(const WordAccess& word, TextView tag, bool guarded) {
    if (guarded)
        skipOnFailure([&] { word.setScreenUpdating(true); });
    else
        word.setScreenUpdating(true);
    ReportProblem(tag);
}

// The whole-document path's range, with screen updating off and the busy caption shown.
RangePtr startWholeDocument(const WordAccess& word, ConverterView& view) {
    const RangePtr r = word.documentRange();
    word.setScreenUpdating(false);
    view.setProgress(PleaseWait);
    view.yield();
    return r;
}

// The whole-document search: case counts, forward, on past the end, no other matching.
void setWholeDocumentMatching(word::WordFind& f) {
    f.SetMatchCase(true);
    f.SetForward(true);
    f.SetWrap(word::wdFindContinue);
    f.SetMatchWholeWord(false);
    f.SetMatchWildcards(false);
    f.SetMatchSoundsLike(false);
    f.SetMatchAllWordForms(false);
}

// Decorative quotes toward Unicode (opening_quotes.h): before the placeholder block writes the
// quotes, the placeholder of a closing quote that stands where a quote opens in `scope` (at the
// start of the story, or after a space or an opening bracket, the character before the scope
// included) becomes the opening one's, in its own format: each is found with what stands before
// it, and the placeholder alone is replaced.
void openQuotePlaceholders(const RangePtr& scope) {
    const long start = scope->Start(), end = scope->End();
    if (start >= end) return;
    const auto replace = [](const RangePtr& placeholder, const Text& closing, const Text& opening) {
        ResetWordFind(*placeholder, false);
        word::WordFind& f = placeholder->Find();
        f.SetText(closing);
        f.Replacement().SetText(opening);
        f.Execute(word::wdReplaceAll);
    };
    const std::pair<char16_t, char16_t> quotes[] = {{ClosingSinglePlaceholder, OpeningSinglePlaceholder},
                                                    {ClosingDoublePlaceholder, OpeningDoublePlaceholder}};
    for (const auto& quote : quotes) {
        const Text closing(1, quote.first), opening(1, quote.second);
        if (start == 0) {
            const RangePtr first = scope->Duplicate();
            first->SetEnd(1);
            if (first->Text() == closing) replace(first, closing, opening);
        }
        // The placeholders keep the text's length: the positions found stay where they are.
        const RangePtr after = scope->Duplicate();
        if (start > 0) after->SetStart(start - 1);
        ResetWordFind(*after, false);
        word::WordFind& f = after->Find();
        f.SetForward(true);
        f.SetMatchWildcards(true);
        f.SetText(Text(QuoteOpensAfterClass) + closing);
        while (f.Execute()) {
            const long found = after->End();
            const RangePtr placeholder = after->Duplicate();
            placeholder->SetStart(found - 1);
            replace(placeholder, closing, opening);
            if (found >= end) break;
            after->SetEnd(end);
            after->SetStart(found);
        }
    }
}

// ---- NonUnicode to Unicode, formatted ----

using FontsAmong = std::shared_ptr<const word::FontNames>;

// The fonts of the NonUnicode list (its entries after "Any Font" and "Default Font"), searched at
// once when legacy text is looked for in each of them: a document may name hundreds of thousands.
FontsAmong encodingFonts(const ConverterChoices& c) {
    if (c.nonUniFonts.size() <= 2) return std::make_shared<const word::FontNames>();
    return std::make_shared<const word::FontNames>(c.nonUniFonts.begin() + 2, c.nonUniFonts.end());
}

// The fonts of the NonUnicode list whose names are font's in another case, with font; nullptr
// where there are none (font alone is searched, by its name).
FontsAmong fontsNamedAlike(const ConverterChoices& c, const Text& font) {
    if (font.empty() || c.nonUniFonts.size() <= 2) return nullptr;
    word::FontNames alike{font};
    for (auto f = c.nonUniFonts.begin() + 2; f != c.nonUniFonts.end(); ++f)
        if (equalsIgnoreCase(*f, font)) alike.insert(*f);
    if (alike.size() == 1) return nullptr;
    return std::make_shared<const word::FontNames>(std::move(alike));
}

void runTowardUnicode(const WordAccess& word, const Text& table, const ConverterChoices& c,
                      ConverterView& view, bool fresh) {
    const ParsedRuleTable t =
        ParseRuleTable(table, RuleSide::TowardUnicode, RuleMode::Formatted, c.convertVowelSigns);
    const long n = long(t.Finds.size()) - 1;
    const bool decorative = !c.normalQuotes;

    Text findFont;
    bool fontLoop = false;
    const long nonUniCount = long(c.nonUniFonts.size());
    if (c.nonUniIndex == 1) {
        findFont = entry(c.defaultFonts, c.fromIndex);
    } else if (c.nonUniIndex >= 2) {
        findFont = entry(c.nonUniFonts, c.nonUniIndex);
    } else if (nonUniCount < 4) {
        findFont = entry(c.nonUniFonts, 2);
    } else {
        const MsgResult r =
            platform::showMessageBox(u"This document contains NonUnicode Tamil text in the 'selected "
                                     u"NonUnicode Tamil font encoding' only "
                                     u"AND you do not mind if English texts (if at all, any) in this "
                                     u"document are not kept intact after "
                                     u"conversion. YES or NO?\r\n\r\nYou can opt to click 'Cancel' also, to "
                                     u"cancel going ahead with any "
                                     u"conversion.",
                                     Title, MsgButtons::YesNoCancel, platform::MsgIcon::None, 2);
        if (r == MsgResult::No) {
            fontLoop = true;
        } else if (r != MsgResult::Yes) {
            platform::showMessageBox(NeitherYesNorNo, Title);
            return;
        }
    }
    const Text replacementFont = c.uniIndex == 0   ? Text()
                                 : c.uniIndex == 1 ? entry(c.defaultFonts, 0)
                                                   : entry(c.uniFonts, c.uniIndex);
    // A font's name in any case is the font: the list's others of its name are searched with it.
    const FontsAmong sameName = fontsNamedAlike(c, findFont);

    const Scope scope = askScope(word);
    if (scope == Scope::Cancelled) {
        platform::showMessageBox(NeitherYesNorNo, Title);
        return;
    }

    auto ruleTexts = [&](word::WordFind& f, long j) {
        f.SetText(t.Finds[std::size_t(j)]);
        f.Replacement().SetText(t.Replacements[std::size_t(j)]);
        // The fresh pass leaves the switch as the line before set it at the quote block's first
        // line, unless that line is a straight quote.
        if (!fresh || j != t.QuoteStart || t.isWildcard(j)) f.SetMatchWildcards(t.isWildcard(j));
    };

    long long start = 0;
    bool found = false;
    if (scope == Scope::Selection) {
        view.setProgress(PleaseWait);
        view.yield();
        word.setScreenUpdating(false);
        const RangePtr base = word.selectionRange();
        start = conversionSeconds();
        auto pass = [&](const Text& font, const FontsAmong& among) {
            const RangePtr r = base->Duplicate();
            ResetWordFind(*r, false);
            for (long j = 0; j <= t.LastRule; ++j) {
                if (decorative && j == t.BlockStart) openQuotePlaceholders(base);
                word::WordFind& f = r->Find();
                if (!font.empty()) f.Font().SetName(font);
                if (among) f.SetFontsAmong(t.inBlock(j) ? nullptr : among);
                if (!replacementFont.empty()) f.Replacement().Font().SetName(replacementFont);
                ruleTexts(f, j);
                if (t.inBlock(j)) f.Font().SetName(u"");
                // A tail line that finds a converted letter matches it in the font it was given,
                // and its sign glyph in the legacy font only.
                f.SetCriteriaOnLastCharacter(t.findsConverted(j));
                if (f.Execute(word::wdReplaceAll)) found = true;
                progressAfterRule(view, j, n);
            }
        };
        if (!fontLoop) {
            if (sameName)
                pass(Text(), sameName);
            else
                pass(findFont, nullptr);
        } else {
            const FontsAmong among = encodingFonts(c);
            const RangePtr probe = base->Duplicate();
            probe->Find().SetFontsAmong(among);
            if (probe->Find().Execute()) pass(Text(), among);
        }
    } else {
        const RangePtr r = startWholeDocument(word, view);
        word::WordFind& f = r->Find();
        f.ClearFormatting();
        f.Replacement().ClearFormatting();
        setWholeDocumentMatching(f);
        start = conversionSeconds();
        auto rules = [&](const Text& font, const FontsAmong& among, bool setFormat) {
            bool lastOnly = false;
            for (long j = 0; j <= t.LastRule; ++j) {
                if (decorative && j == t.BlockStart) openQuotePlaceholders(word.documentRange());
                ruleTexts(f, j);
                if (j == t.BlockStart) {
                    if (setFormat) f.SetFormat(false);
                    f.Font().SetName(u"");
                    if (among) f.SetFontsAmong(nullptr);
                }
                if (t.hasBlock() && j == t.BlockEnd + 1) {
                    if (setFormat) f.SetFormat(true);
                    f.Font().SetName(font);
                    if (among) f.SetFontsAmong(among);
                }
                // A tail line that finds a converted letter matches it in the font it was given,
                // and its sign glyph in the legacy font only.
                if ((!font.empty() || among) && t.findsConverted(j) != lastOnly) {
                    lastOnly = !lastOnly;
                    f.SetCriteriaOnLastCharacter(lastOnly);
                }
                if (f.Execute()) {
                    found = true;
                    f.Execute(word::wdReplaceAll);
                }
                progressAfterRule(view, j, n);
            }
        };
        if (!fontLoop) {
            if (sameName)
                f.SetFontsAmong(sameName);
            else if (!findFont.empty())
                f.Font().SetName(findFont);
            if (!replacementFont.empty()) f.Replacement().Font().SetName(replacementFont);
            rules(sameName ? Text() : findFont, sameName, true);
        } else {
            // The text of every font listed, found in one search of them all.
            const FontsAmong among = encodingFonts(c);
            f.SetFontsAmong(among);
            if (f.Execute()) {
                if (!replacementFont.empty()) f.Replacement().Font().SetName(replacementFont);
                rules(Text(), among, false);
            }
        }
    }
    // With "Any Font" chosen, every font of the encoding listed was searched: the one there is, or
    // all of them.
    const bool anyFont = c.nonUniIndex < 1;
    const std::span<const Text> listed =
        nonUniCount > 2 ? std::span<const Text>(c.nonUniFonts).subspan(2) : std::span<const Text>();
    finish(word, view, start, found,
           found                          ? Text()
           : fontLoop                     ? nothingFound(Text(), c, listed)
           : anyFont && !findFont.empty() ? nothingFound(Text(), c, std::span<const Text>(&findFont, 1))
                                          : nothingFound(findFont, c));
}

// ---- Unicode to NonUnicode, formatted ----

Text targetFont(const ConverterChoices& c) {
    if (c.nonUniIndex == 1) return entry(c.defaultFonts, c.toIndex);
    if (c.nonUniIndex >= 2) return entry(c.nonUniFonts, c.nonUniIndex);
    if (c.nonUniFonts.size() < 4) return c.nonUniFonts.size() > 2 ? c.nonUniFonts[2] : Text();
    return entry(c.defaultFonts, c.toIndex);
}

// Every legacy encoding's fonts, as font-name prefixes: text in one is legacy text, which no rule
// may touch (the rules that write ASCII punctuation as other glyphs would rewrite it), whichever
// encoding it is in. A prefix the chosen Unicode font's name begins with is no legacy font's.
Text legacyFonts(const ConverterChoices& c, const Text& target, const Text& unicode) {
    std::vector<Text> prefixes;
    auto add = [&](const Text& prefix) {
        if (prefix.empty() || (unicode.size() >= prefix.size() &&
                               equalsIgnoreCase(TextView(unicode).substr(0, prefix.size()), prefix)))
            return;
        prefixes.push_back(prefix);
    };
    for (std::size_t i = 1; i < c.searchPatterns.size(); ++i)
        for (const Text& prefix : split(c.searchPatterns[i], u", "))
            add(prefix);
    for (std::size_t i = 1; i < c.defaultFonts.size(); ++i)
        add(c.defaultFonts[i]);
    add(target);
    return join(prefixes, u", ");
}

Text unicodeFont(const ConverterChoices& c) {
    return c.uniIndex == 0   ? Text()
           : c.uniIndex == 1 ? entry(c.defaultFonts, 0)
                             : entry(c.uniFonts, c.uniIndex);
}

// The table's punctuation lines run over the stretches of `scope` that are Tamil words, when other
// words there hold what they find: each line on a range of its own (set up by `setUp`), over the
// stretches of its own marks (few where English text seldom holds them), the last stretch first, so
// that no edit moves a stretch still to come. False, and nothing done, when the lines may run over
// the whole scope as the others do.
bool runPunctuationLines(const RangePtr& scope, const ParsedRuleTable& t,
                         const std::function<void(word::WordRange&, long)>& setUp, bool& found) {
    if (t.PunctuationLines == 0) return false;
    const auto whole = [](const std::vector<TextStretch>& stretches, const Text& text) {
        return stretches.size() == 1 && stretches[0] == TextStretch{0, text.size()};
    };
    Text marks;
    for (long j = 0; j < t.PunctuationLines; ++j)
        marks += t.Finds[std::size_t(j)];
    Text text = scope->Text();
    if (whole(tamilPunctuationStretches(text, marks), text)) return false;
    const long base = scope->Start();
    for (long j = 0; j < t.PunctuationLines; ++j) {
        const RangePtr line = scope->Duplicate();
        setUp(*line, j);
        bool changed = false;
        const std::vector<TextStretch> stretches = tamilPunctuationStretches(text, t.Finds[std::size_t(j)]);
        for (auto s = stretches.rbegin(); s != stretches.rend(); ++s) {
            line->SetStart(base + long(s->start));
            line->SetEnd(base + long(s->end));
            if (line->Find().Execute(word::wdReplaceAll)) changed = found = true;
        }
        // The next line's stretches are found in the text this one left.
        if (changed && j + 1 < t.PunctuationLines) text = scope->Text();
    }
    return true;
}

// `blockByName`: the fresh pass lifts the block's font criterion with Font.Name, the early-bound
// one with Font.NameBi.
void runFromUnicode(const WordAccess& word, const Text& table, const ConverterChoices& c, ConverterView& view,
                    bool blockByName) {
    const ParsedRuleTable t =
        ParseRuleTable(table, RuleSide::FromUnicode, RuleMode::Formatted, c.convertVowelSigns);
    const long n = long(t.Finds.size()) - 1;
    const Text findFont = unicodeFont(c);
    const Text target = targetFont(c);
    // Every rule skips text in a legacy font but the placeholder block's, which finds what earlier
    // rules put in, in the target font.
    const Text skipped = legacyFonts(c, target, findFont);
    // The lines that find punctuation run only over Tamil words, with the criteria of every line.
    auto setUpPunctuation = [&](word::WordRange& range, long j) {
        ResetWordFind(range, false);
        word::WordFind& f = range.Find();
        if (!findFont.empty()) f.Font().SetNameBi(findFont);
        f.SetSkippedFonts(skipped);
        f.Replacement().SetLanguageID(1033);
        if (!target.empty()) f.Replacement().Font().SetName(target);
        f.SetText(t.Finds[std::size_t(j)]);
        f.Replacement().SetText(t.Replacements[std::size_t(j)]);
        f.SetMatchWildcards(t.isWildcard(j));
    };

    const Scope scope = askScope(word);
    if (scope == Scope::Cancelled) {
        platform::showMessageBox(NeitherYesNorNo, Title);
        return;
    }
    auto liftBlock = [&](word::WordFind& f, const Text& font) {
        if (blockByName)
            f.Font().SetName(font);
        else
            f.Font().SetNameBi(font);
    };
    long long start = 0;
    bool found = false;
    if (scope == Scope::Selection) {
        const RangePtr base = word.selectionRange();
        word.setScreenUpdating(false);
        view.setProgress(PleaseWait);
        view.yield();
        start = conversionSeconds();
        long j = 0;
        if (runPunctuationLines(base, t, setUpPunctuation, found)) j = t.PunctuationLines;
        const RangePtr r = base->Duplicate();
        ResetWordFind(*r, false);
        for (; j <= t.LastRule; ++j) {
            word::WordFind& f = r->Find();
            if (!findFont.empty()) f.Font().SetNameBi(findFont);
            f.Replacement().SetLanguageID(1033);
            if (!target.empty()) f.Replacement().Font().SetName(target);
            f.SetText(t.Finds[std::size_t(j)]);
            f.Replacement().SetText(t.Replacements[std::size_t(j)]);
            f.SetMatchWildcards(t.isWildcard(j));
            f.SetSkippedFonts(t.inBlock(j) ? Text() : skipped);
            if (t.inBlock(j)) liftBlock(f, u"");
            if (f.Execute(word::wdReplaceAll)) found = true;
            progressAfterRule(view, j, n);
        }
    } else {
        const RangePtr r = startWholeDocument(word, view);
        word::WordFind& f = r->Find();
        f.ClearFormatting();
        setWholeDocumentMatching(f);
        if (!findFont.empty()) f.Font().SetNameBi(findFont);
        f.SetSkippedFonts(skipped);
        f.Replacement().ClearFormatting();
        f.Replacement().SetLanguageID(1033);
        if (!target.empty()) f.Replacement().Font().SetName(target);
        start = conversionSeconds();
        long j = 0;
        if (runPunctuationLines(r, t, setUpPunctuation, found)) j = t.PunctuationLines;
        for (; j <= t.LastRule; ++j) {
            f.SetText(t.Finds[std::size_t(j)]);
            f.Replacement().SetText(t.Replacements[std::size_t(j)]);
            f.SetMatchWildcards(t.isWildcard(j));
            if (j == t.BlockStart) {
                if (!findFont.empty()) liftBlock(f, u"");
                f.SetSkippedFonts(u"");
            }
            if (t.hasBlock() && j == t.BlockEnd + 1) {
                if (!findFont.empty()) liftBlock(f, findFont);
                f.SetSkippedFonts(skipped);
            }
            if (f.Execute()) {
                found = true;
                f.Execute(word::wdReplaceAll);
            }
            progressAfterRule(view, j, n);
        }
    }
    // The quote button's one rule converts no letters: nothing is counted after it.
    const RangePtr converted = scope == Scope::Selection ? word.selectionRange() : word.documentRange();
    const Unwritten unwritten = t.Finds.size() > 1 ? unwrittenInRange(converted, findFont) : Unwritten();
    finish(word, view, start, found,
           found ? completion(start, unwritten, c.toEntry) : nothingFound(findFont, c));
}

// ---- Plain text ----

void runPlain(const WordAccess& word, Text& table, const ConverterChoices& c, ConverterView& view,
              bool fromUnicode) {
    if (fromUnicode) table = withPlainQuoteRules(table, c.toEntry);
    const ParsedRuleTable t =
        ParseRuleTable(table, fromUnicode ? RuleSide::FromUnicode : RuleSide::TowardUnicode, RuleMode::Plain,
                       c.convertVowelSigns);
    Text target;
    if (fromUnicode) {
        target = targetFont(c);
    } else {
        target = c.uniIndex <= 1 ? entry(c.defaultFonts, 0) : entry(c.uniFonts, c.uniIndex);
    }

    const Scope scope = askScope(word);
    if (scope == Scope::Cancelled) return;
    const RangePtr range = scope == Scope::Selection ? word.selectionRange() : word.documentRange();
    Text warning =
        u"PLEASE NOTE WELL:\r\n\r\nYou have selected 'Convert As Plain Text' option.\r\n\r\nSo, all "
        u"formatting, whatsoever (Bold, Italic, Underline, Colors, Tables, Alignments, etc., etc., etc.) "
        u"your ";
    warning += scope == Scope::Selection ? u"selected" : u"";
    warning +=
        u" text contains will 'NOT' be present after conversion.\r\n\r\nEnglish texts (if any) also will not "
        u"be retained in English, after conversion.\r\n\r\n";
    if (fromUnicode)
        warning +=
            u"Further, single and double quote characters may not get converted correctly for few font "
            u"encodings.\r\n\r\n";
    warning += u"Is it OKAY for you to proceed further with the conversion?";
    if (platform::showMessageBox(warning, u"Kavirel Converter", MsgButtons::YesNo, platform::MsgIcon::None,
                                 2) != MsgResult::Yes)
        return;

    const long long start = conversionSeconds();
    word.setScreenUpdating(false);
    view.setProgress(PleaseWait);
    view.yield();
    Text text = range->Text();
    PlainRuleRun(t).apply(text);
    if (!fromUnicode && !c.normalQuotes) {
        // Decorative quotes open where a quote opens: the character before a selection counts.
        char16_t before = 0;
        if (const long from = range->Start(); from > 0) {
            const RangePtr previous = range->Duplicate();
            previous->SetStart(from - 1);
            previous->SetEnd(from);
            before = previous->Text().empty() ? char16_t(0) : previous->Text()[0];
        }
        openQuotesWhereTheyOpen(text, 0, before);
    }
    if (fromUnicode || !target.empty()) range->Font().SetName(target);
    range->SetText(text);
    word.undoClear();
    word.setScreenUpdating(true);
    word.undoClear();
    view.setProgress(fromUnicode ? completion(start, unwrittenIn(text), c.toEntry) : completion(start));
    view.setEnd(ConversionEnd::Completed);
}

// The plain conversions' failure path: the undo list emptied and screen updating back on (a
// failure there goes on to the caller), then the report.
void failPlain(const WordAccess& word, TextView tag) {
    word.undoClear();
    word.setScreenUpdating(true);
    word.undoClear();
    ReportProblem(tag);
}

// Why a conversion ran out of memory, when the failure being handled is that (else nothing).
std::optional<Text> memoryFailure() {
    const Text plain = u"there is not enough memory for it.";
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return plain;
    } catch (const FailureError& e) {
        if (e.failure().number != failure_no::OutOfMemory) return std::nullopt;
        // A change stopped half-way says what the box says after it; a refusal says what it needs.
        return e.failure().description == word::ChangeOutOfMemory ? plain : e.failure().description;
    } catch (...) {
    }
    return std::nullopt;
}

// A conversion out of memory ends, loudly, with the document as it was: its changes (one undo
// step, screen updating being off) are put back, screen updating goes back on, and a box and the
// caption say why. Where not even putting them back found the memory, the document was closed,
// and that alone is said. No problem report: nothing is wrong with the program or with Word.
void stopForMemory(const WordAccess& word, ConverterView& view, Text why, bool guarded) {
    bool closed = why == word::ChangeOutOfMemoryClosed;
    if (word::HostedWord* host = word::runningWord()) {
        if (const auto document = host->document()) {
            skipOnFailure([&] { document->putBackOpenChange(); });
            closed = closed || document->closed();
        }
    }
    if (closed) why = word::ChangeOutOfMemoryClosed;
    if (guarded)
        skipOnFailure([&] { word.setScreenUpdating(true); });
    else
        word.setScreenUpdating(true);
    view.setProgress(u"Not converted: " + why);
    view.setEnd(ConversionEnd::OutOfMemory);
    platform::showMessageBox(u"The conversion was stopped: " + why +
                                 (closed ? Text()
                                         : Text(u"\r\n\r\nNothing was converted: the document is as it was "
                                                u"before the conversion.")),
                             Title, MsgButtons::Ok, platform::MsgIcon::Critical);
}

template <class Body>
void formattedPass(const WordAccess& word, TextView tag, bool guarded, ConverterView& view, Body body) {
    try {
        body();
    } catch (...) {
        if (const auto why = memoryFailure()) {
            stopForMemory(word, view, *why, guarded);
        } else {
            view.setEnd(ConversionEnd::Failed);
            failFormatted(word, tag, guarded);
        }
    }
}

template <class Body> void plainPass(const WordAccess& word, TextView tag, ConverterView& view, Body body) {
    try {
        body();
    } catch (...) {
        if (const auto why = memoryFailure()) {
            stopForMemory(word, view, *why, false);
        } else {
            view.setEnd(ConversionEnd::Failed);
            failPlain(word, tag);
        }
    }
}

// A plain pass through the running Word: when Word cannot be reached, the failure goes to the caller.
void plainFresh(Text& table, const ConverterChoices& c, ConverterView& view, bool fromUnicode, TextView tag) {
    const WordAccess word = lateBound(word::GetRunningWordObject(), true);
    plainPass(word, tag, view, [&] { runPlain(word, table, c, view, fromUnicode); });
}

// A plain pass through the program's Word object, or its fresh twin while the choices say UseFreshWord
// (whose failure to reach Word comes back here).
void plainEarly(Text& table, const ConverterChoices& c, ConverterView& view, bool fromUnicode) {
    const WordAccess word = earlyBound(true);
    plainPass(word, fromUnicode ? u"Uni2NonUni-P" : u"NonUni2Uni-P", view, [&] {
        if (!c.useFreshWord)
            runPlain(word, table, c, view, fromUnicode);
        else if (fromUnicode)
            Uni2NonUniPlainFresh(table, c, view);
        else
            NonUni2UniPlainFresh(table, c, view);
    });
}

} // namespace

void NonUni2Uni(const Text& table, const ConverterChoices& choices, ConverterView& view) {
    Text text = table;
    if (choices.convertAsPlainText) return NonUni2UniPlain(text, choices, view);
    const WordAccess word = earlyBound(false);
    formattedPass(word, u"NonUni2Uni", false, view, [&] {
        if (choices.useFreshWord)
            NonUni2UniFresh(text, choices, view);
        else
            runTowardUnicode(word, table, choices, view, false);
    });
}

void Uni2NonUni(Text& table, const ConverterChoices& choices, ConverterView& view) {
    if (choices.convertAsPlainText) return Uni2NonUniPlain(table, choices, view);
    const WordAccess word = earlyBound(true);
    formattedPass(word, u"Uni2NonUni", false, view, [&] {
        if (choices.useFreshWord)
            Uni2NonUniFormattedFresh(table, choices, view);
        else
            runFromUnicode(word, table, choices, view, false);
    });
}

void NonUni2UniFresh(Text& table, const ConverterChoices& choices, ConverterView& view) {
    const word::LateBoundObject app = word::GetRunningWordObject();
    if (choices.convertAsPlainText) return NonUni2UniPlain(table, choices, view);
    const WordAccess word = lateBound(app, false);
    formattedPass(word, u"NonUni2Uni", true, view,
                  [&] { runTowardUnicode(word, table, choices, view, true); });
}

void Uni2NonUniFormattedFresh(Text& table, const ConverterChoices& choices, ConverterView& view) {
    const word::LateBoundObject app = word::GetRunningWordObject();
    if (choices.convertAsPlainText) return Uni2NonUniPlain(table, choices, view);
    const WordAccess word = lateBound(app, true);
    formattedPass(word, u"Uni2NonUni-Frmtd-Fresh", true, view,
                  [&] { runFromUnicode(word, table, choices, view, true); });
}

void Uni2NonUniPlain(Text& table, const ConverterChoices& choices, ConverterView& view) {
    plainEarly(table, choices, view, true);
}

void NonUni2UniPlain(Text& table, const ConverterChoices& choices, ConverterView& view) {
    plainEarly(table, choices, view, false);
}

void Uni2NonUniPlainFresh(Text& table, const ConverterChoices& choices, ConverterView& view) {
    plainFresh(table, choices, view, true, u"Uni2NonUni-P-Fresh");
}

void NonUni2UniPlainFresh(Text& table, const ConverterChoices& choices, ConverterView& view) {
    plainFresh(table, choices, view, false, u"NonUni2Uni-P-Fresh");
}

} // namespace kv::wordtools
