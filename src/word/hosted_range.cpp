// Ranges, their fonts and characters, and the search with its replacement, over the document
// model of the host.
#include "word/docx/document_search.h"
#include "word/word_session.h"

#include <limits>

namespace kv::word {

namespace {

// Passed to findMatches as the match limit when every match is wanted (backward finds keep the
// last, replace-alls edit them all), where a forward find asks for 1.
constexpr std::size_t All = std::numeric_limits<std::size_t>::max();

// Maps an optional attribute to the automation's True or False, and to Undefined when the optional
// holds no value.
long onOff(const std::optional<bool>& v) {
    return v ? (*v ? True : False) : Undefined;
}

// Tells whether a UTF-16 unit attaches to the unit before it, so that characterStartBefore steps
// back over it together with its base: combining diacritical marks (U+0300 to U+036F), the
// zero-width non-joiner and joiner, variation selectors, and chosen offsets within U+0900 to
// U+0DFF.
bool isCombining(char16_t c) {
    if (c >= 0x0300 && c <= 0x036F) return true;
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) return true;
    if (c >= 0x0900 && c <= 0x0DFF) {
        // The Indic blocks share one layout: signs before the letters, vowel signs after them.
        const unsigned off = c & 0x7F;
        if (c == 0x0B83) return false; // the Tamil aytham is a letter
        return off <= 0x03 || (off >= 0x3A && off <= 0x4F && off != 0x3D) || (off >= 0x51 && off <= 0x57) ||
               off == 0x62 || off == 0x63;
    }
    return false;
}

// In ASCII only digits, letters and underscore are word characters. Above ASCII every unit is one
// except the no-break space and the General Punctuation and CJK Symbols and Punctuation blocks, so
// accented letters and surrogate halves join words.
bool isWordChar(char16_t c) {
    if (c < 0x80)
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    if (c == 0x00A0 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F)) return false;
    return true;
}

// A low surrogate is the second unit of a pair; the range code steps past one or leaves it
// uncounted so that a pair is never split.
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Criteria of a search or its replacement; setting one turns the search's Format on.
class CriteriaFont : public WordFont {
  public:
    // Keeps references into the owning find's or replacement's FormatChange and Format flag, so
    // this font holds no state of its own and must not outlive them.
    CriteriaFont(FormatChange& change, bool& format) : change_(change), format_(format) {}
    // An unset name reads back as empty text, which SetName takes as clearing the criterion.
    kv::Text Name() const override { return change_.name.value_or(kv::Text()); }
    void SetName(TextView name) override {
        if (name.empty()) {
            // An empty name means any font: the complex-script criterion goes too.
            change_.name.reset();
            change_.nameBi.reset();
            return;
        }
        change_.name = kv::Text(name);
        // Only a non-empty name turns Format on; clearing leaves the flag as it was.
        format_ = true;
    }
    kv::Text NameBi() const override { return change_.nameBi.value_or(kv::Text()); }
    void SetNameBi(TextView name) override {
        // Clears only the complex-script name, whereas an empty SetName also clears this one.
        if (name.empty()) return change_.nameBi.reset();
        change_.nameBi = kv::Text(name);
        format_ = true;
    }
    long Bold() const override { return onOff(change_.bold); }
    // A false value is still a criterion (not bold), so it turns Format on too.
    void SetBold(bool on) override { change_.bold = on, format_ = true; }
    long BoldBi() const override { return onOff(change_.boldBi); }
    void SetBoldBi(bool on) override { change_.boldBi = on, format_ = true; }
    long Italic() const override { return onOff(change_.italic); }
    void SetItalic(bool on) override { change_.italic = on, format_ = true; }
    // Color has no on/off form: an unset criterion reads back as Undefined directly.
    long Color() const override { return change_.color.value_or(Undefined); }
    void SetColor(long color) override { change_.color = color, format_ = true; }

  private:
    FormatChange& change_;
    bool& format_;
};

class ModelReplacement : public WordReplacement {
  public:
    // The replacement's font writes into its own change but shares the find's Format flag, so
    // setting replacement formatting also turns the find's Format on.
    explicit ModelReplacement(bool& format) : font_(change, format), format_(format) {}
    // Leaves the replacement text and the shared Format flag as they are.
    void ClearFormatting() override {
        change = {};
        languageId_ = 0;
    }
    kv::Text Text() const override { return text; }
    void SetText(TextView t) override { text = kv::Text(t); }
    WordFont& Font() override { return font_; }
    long LanguageID() const override { return languageId_ ? languageId_ : Undefined; }
    void SetLanguageID(long id) override {
        // The id is checked before anything changes: an id with no tag throws BadValue, leaving
        // the language and the Format flag untouched.
        const kv::Text tag = languageTag(id);
        if (tag.empty())
            throwWordError(word_error::BadValue, u"This language is not one the document model knows.");
        languageId_ = id;
        change.language = tag;
        format_ = true;
    }

    // Public because ModelFind reads the text and the change directly when it builds edits.
    kv::Text text;
    FormatChange change;

  private:
    CriteriaFont font_;
    bool& format_;
    long languageId_ = 0;
};

class ModelRange;

class ModelFind : public WordFind {
  public:
    // font_ and replacement_ are built over criteria_ and format_, which are declared before them,
    // so the references they keep point at initialised members.
    explicit ModelFind(ModelRange& range) : range_(range), font_(criteria_, format_), replacement_(format_) {}
    // The text, direction, wrap, match options and the replacement all survive this clear.
    void ClearFormatting() override {
        criteria_ = {};
        format_ = false;
        lastOnly_ = false;
    }
    kv::Text Text() const override { return text_; }
    void SetText(TextView text) override { text_ = kv::Text(text); }
    // Splits on a comma and a space and drops empty items, e.g. "A, , B" keeps two prefixes. A
    // non-empty list turns Format on; an empty one clears the list without turning Format off.
    void SetSkippedFonts(TextView prefixes) override {
        criteria_.skippedFonts.clear();
        for (kv::Text& prefix : split(kv::Text(prefixes), u", "))
            if (!prefix.empty()) criteria_.skippedFonts.push_back(std::move(prefix));
        if (!criteria_.skippedFonts.empty()) format_ = true;
    }
    // A null set clears the criterion; a non-null one turns Format on.
    void SetFontsAmong(std::shared_ptr<const FontNames> fonts) override {
        criteria_.fontsAmong = std::move(fonts);
        if (criteria_.fontsAmong) format_ = true;
    }
    // Passed to findMatches on every search; while on, the held path in executeHeld is skipped.
    void SetCriteriaOnLastCharacter(bool on) override { lastOnly_ = on; }
    WordFont& Font() override { return font_; }
    WordReplacement& Replacement() override { return replacement_; }
    bool Forward() const override { return forward_; }
    void SetForward(bool on) override { forward_ = on; }
    int Wrap() const override { return wrap_; }
    // Accepts only 0 to 2; Execute wraps only for wdFindContinue and treats every other value as
    // stopping at the range's edge.
    void SetWrap(int wrap) override {
        if (wrap < 0 || wrap > 2) throwWordError(word_error::BadValue, u"Wrap takes 0, 1 or 2.");
        wrap_ = wrap;
    }
    bool MatchCase() const override { return matchCase_; }
    void SetMatchCase(bool on) override { matchCase_ = on; }
    bool MatchWholeWord() const override { return wholeWord_; }
    void SetMatchWholeWord(bool on) override { wholeWord_ = on; }
    bool MatchWildcards() const override { return wildcards_; }
    void SetMatchWildcards(bool on) override { wildcards_ = on; }
    bool MatchSoundsLike() const override { return soundsLike_; }
    void SetMatchSoundsLike(bool on) override { soundsLike_ = on; }
    bool MatchAllWordForms() const override { return allForms_; }
    void SetMatchAllWordForms(bool on) override { allForms_ = on; }
    bool Format() const override { return format_; }
    void SetFormat(bool on) override { format_ = on; }
    bool Execute(int replace) override;

  private:
    std::optional<bool> executeHeld(int replace);
    // Builds the pattern lazily and keeps it until the text or one of the three options it depends
    // on changes, so repeated Execute calls with the same settings reuse it.
    const FindPattern& pattern() {
        const auto key = std::make_tuple(text_, wildcards_, matchCase_, wholeWord_);
        if (!pattern_ || key != patternKey_) {
            pattern_.reset();
            pattern_ = std::make_unique<FindPattern>(text_, wildcards_, matchCase_, wholeWord_);
            patternKey_ = key;
        }
        return *pattern_;
    }

    ModelRange& range_;
    kv::Text text_;
    FormatChange criteria_;
    bool format_ = false;
    CriteriaFont font_;
    ModelReplacement replacement_;
    bool forward_ = true;
    int wrap_ = wdFindStop;
    bool matchCase_ = false, wholeWord_ = false, wildcards_ = false, soundsLike_ = false, allForms_ = false;
    bool lastOnly_ = false;
    std::unique_ptr<FindPattern> pattern_;
    // The settings that pattern_ was built from, compared on each pattern() call.
    std::tuple<kv::Text, bool, bool, bool> patternKey_;
};

// Each getter asks the document for the format of the range's current span; each setter applies a
// change of one attribute there and reports the change through the session.
class RangeFont : public WordFont {
  public:
    explicit RangeFont(ModelRange& range) : range_(range) {}
    kv::Text Name() const override { return stretch().name.value_or(kv::Text()); }
    void SetName(TextView name) override { apply(FormatChange{.name = kv::Text(name)}); }
    kv::Text NameBi() const override { return stretch().nameBi.value_or(kv::Text()); }
    void SetNameBi(TextView name) override { apply(FormatChange{.nameBi = kv::Text(name)}); }
    long Bold() const override { return onOff(stretch().bold); }
    // As Word's bold command: Latin and complex-script text alike (w:b and w:bCs).
    void SetBold(bool on) override { apply(FormatChange{.bold = on}); }
    long BoldBi() const override { return onOff(stretch().boldBi); }
    void SetBoldBi(bool on) override { apply(FormatChange{.boldBi = on}); }
    long Italic() const override { return onOff(stretch().italic); }
    // As Word's italic command: w:i and w:iCs.
    void SetItalic(bool on) override { apply(FormatChange{.italic = on}); }
    long Color() const override { return stretch().color.value_or(Undefined); }
    void SetColor(long color) override { apply(FormatChange{.color = color}); }

  private:
    StretchFormat stretch() const;
    void apply(const FormatChange& change);
    ModelRange& range_;
};

// Counts a surrogate pair as one character; nothing is cached, so each call reads the span as it
// is then.
class ModelCharacters : public WordCharacters {
  public:
    explicit ModelCharacters(ModelRange& range) : range_(range) {}
    long Count() const override;
    RangePtr Item(long index) override;

  private:
    ModelRange& range_;
};

// span comes from doc->track, so the document moves it with its edits, as the held replace-alls
// do. session and doc are shared, which keeps both alive while the range lives.
class ModelRange : public WordRange {
  public:
    ModelRange(std::shared_ptr<WordSession> owner, std::shared_ptr<DocxDocument> document, std::size_t start,
               std::size_t end)
        : session(std::move(owner)), doc(std::move(document)), span(doc->track(start, end)), font_(*this),
          characters_(*this) {}

    DocxDocument& document() const { return session->checkDocument(doc.get()); }
    // The document with its held replace-alls still held (the positions of span are those before
    // them).
    DocxDocument& heldDocument() const { return session->checkHeldDocument(doc.get()); }
    // The span once the held replace-alls are made, which move it (fails when Word has closed).
    const Span& settledSpan() const {
        // Called for its side effect: the check, which also makes the held replace-alls and so
        // moves span before it is read.
        document();
        return *span;
    }

    kv::Text Text() const override {
        const SettledDocument& d = document().readJoined();
        return d.text().substr(span->start, span->end - span->start);
    }
    // The start is saved before setText, which may move the tracked span. The span is then set to
    // run from that start to the end setText returns, covering exactly the new text.
    void SetText(TextView text) override {
        DocxDocument& d = document();
        const std::size_t start = span->start;
        const std::size_t end = d.setText(start, span->end, text);
        span->start = start;
        span->end = end;
        session->changed();
    }
    long Start() const override { return static_cast<long>(settledSpan().start); }
    // Clamped to 0 through the length; a start past the end drags the end along, e.g. span 2..5
    // with SetStart(8) in a 10-unit text gives 8..8.
    void SetStart(long position) override {
        const std::size_t p = clamp(position);
        span->start = p;
        span->end = std::max(span->end, p);
    }
    long End() const override { return static_cast<long>(settledSpan().end); }
    // The mirror of SetStart: an end before the start drags the start back, e.g. 4..9 with
    // SetEnd(-3) gives 0..0.
    void SetEnd(long position) override {
        const std::size_t p = clamp(position);
        span->end = p;
        span->start = std::min(span->start, p);
    }
    // Returns the signed distance actually moved: in UTF-16 units for characters and in words
    // stepped for words. The end moves only when the start passes it.
    long MoveStart(int unit, long count) override {
        const SettledDocument& d = document().readJoined();
        const std::size_t from = span->start;
        std::size_t to = from;
        long moved = 0;
        if (unit == wdCharacter) {
            to = clamp(static_cast<long>(from) + count);
            // Landing on the second half of a pair moves one further in the direction of travel;
            // e.g. from 3 with count 1 onto a low surrogate at 4 gives 5, and moved is 2.
            if (to > 0 && to < d.length() && isLowSurrogate(d.text()[to])) to += count < 0 ? -1 : 1;
            moved = static_cast<long>(to) - static_cast<long>(from);
        } else if (unit == wdWord) {
            // Stops early when the step function returns the same position at either end of the
            // text, so moved can be smaller in size than count.
            for (long i = 0; i < std::labs(count); ++i) {
                const std::size_t next =
                    count < 0 ? wordStartBefore(d.text(), to) : wordEndAfter(d.text(), to);
                if (next == to) break;
                to = next;
                moved += count < 0 ? -1 : 1;
            }
        } else {
            throwWordError(word_error::BadValue, u"MoveStart takes a character or a word as its unit.");
        }
        span->start = to;
        span->end = std::max(span->end, to);
        return moved;
    }
    void Collapse(int direction) override {
        // Settles first so the collapse works on positions after the held replace-alls.
        settledSpan();
        if (direction == wdCollapseEnd)
            span->start = span->end;
        else if (direction == wdCollapseStart)
            span->end = span->start;
        else
            throwWordError(word_error::BadValue, u"Collapse takes 0 (end) or 1 (start).");
    }
    // A new tracked span on the same positions; afterwards the two ranges move independently.
    RangePtr Duplicate() const override {
        const Span& s = settledSpan();
        return makeRange(session, doc, s.start, s.end);
    }
    WordFind& Find() override {
        // Made on first use and kept, so settings made through the find persist across calls on
        // this range.
        if (!find_) find_ = std::make_unique<ModelFind>(*this);
        return *find_;
    }
    WordFont& Font() override { return font_; }
    WordCharacters& Characters() override { return characters_; }

    std::shared_ptr<WordSession> session;
    std::shared_ptr<DocxDocument> doc;
    std::shared_ptr<Span> span;

  private:
    // Clamps into 0 through the settled length; reading the length also makes the held
    // replace-alls.
    std::size_t clamp(long position) const {
        const long len = static_cast<long>(document().length());
        return static_cast<std::size_t>(std::clamp(position, 0L, len));
    }
    RangeFont font_;
    ModelCharacters characters_;
    std::unique_ptr<ModelFind> find_;
};

StretchFormat RangeFont::stretch() const {
    return range_.document().formatOf(range_.span->start, range_.span->end);
}

// Reports the change so the view can repaint.
void RangeFont::apply(const FormatChange& change) {
    range_.document().applyFormat(range_.span->start, range_.span->end, change);
    range_.session->changed();
}

// Skips each low surrogate except one at the span's start, so a pair counts once; e.g. "a"
// followed by one pair spans 3 units and counts 2.
long ModelCharacters::Count() const {
    const SettledDocument& d = range_.document().readJoined();
    long n = 0;
    for (std::size_t i = range_.span->start; i < range_.span->end; ++i)
        if (!(i > range_.span->start && isLowSurrogate(d.text()[i]))) ++n;
    return n;
}

// One-based: index 1 is the first character, and a pair forms one range of two units. Zero, a
// negative index or one past the count finds nothing and throws BadValue.
RangePtr ModelCharacters::Item(long index) {
    const SettledDocument& d = range_.document().readJoined();
    long n = 0;
    for (std::size_t i = range_.span->start; i < range_.span->end;) {
        std::size_t next = i + 1;
        if (next < range_.span->end && isLowSurrogate(d.text()[next])) ++next;
        if (++n == index) return makeRange(range_.session, range_.doc, i, next);
        i = next;
    }
    throwWordError(word_error::BadValue, u"The requested member of the collection does not exist.");
}

// A replace-all of the whole story with font criteria that the document can hold back with the
// ones before it, or the forward search with wrapping that the converter runs before each (is there
// anything to replace?) answered while they are held: nothing when the search must be made as
// usual (DocxDocument::holdReplaceAll says which replace-alls wait).
std::optional<bool> ModelFind::executeHeld(int replace) {
    // Held replace-alls find only text that meets the criteria in every character.
    if (wrap_ != wdFindContinue || !format_ || criteria_.empty() || lastOnly_) return std::nullopt;
    // Unlike document(), this makes no held replace-alls, so the search and span use the positions
    // from before them.
    DocxDocument& doc = range_.heldDocument();
    const FindPattern& pat = pattern();
    // An empty answer means the replace-all cannot be held and falls through to the usual search;
    // a true one marks the document changed.
    if (replace == wdReplaceAll) {
        const std::optional<bool> found = doc.holdReplaceAll(
            pat, parseReplacement(replacement_.text, wildcards_), criteria_, replacement_.change);
        if (found && *found) range_.session->changed();
        return found;
    }
    // Only a forward find that the document can answer while holding is served here. It searches
    // from the range's start and moves the span only on a hit.
    if (!forward_ || !doc.answersWhileHeld(pat, criteria_)) return std::nullopt;
    const std::optional<Match> m = doc.findWhileHeld(pat, range_.span->start);
    if (!m) return false;
    range_.span->start = m->start;
    range_.span->end = m->end;
    return true;
}

// A find moves the range onto the match it chooses; a replace-all edits every match in its scope
// and does not set the range to any of them.
bool ModelFind::Execute(int replace) {
    // Called first so that a closed Word fails before any option error is raised.
    range_.heldDocument();
    if (soundsLike_ || allForms_)
        throwWordError(word_error::BadValue, u"Sounds-like and all-word-forms searches are not served.");
    if (replace != wdReplaceNone && replace != wdReplaceAll)
        throwWordError(word_error::BadValue, u"Execute replaces nothing (0) or everything (2).");
    if (const std::optional<bool> held = executeHeld(replace)) return *held;
    DocxDocument& doc = range_.document();
    const FindPattern& pat = pattern();
    const std::vector<ReplacementPart> parts = replace == wdReplaceAll
                                                   ? parseReplacement(replacement_.text, wildcards_)
                                                   : std::vector<ReplacementPart>{};
    // Criteria count only while Format is on and some are set; with neither text nor criteria
    // there is nothing to look for.
    const FormatChange* criteria = format_ && !criteria_.empty() ? &criteria_ : nullptr;
    if (pat.empty() && !criteria) return false;
    Span& r = *range_.span;
    const std::size_t len = doc.length();
    const bool collapsed = r.start == r.end;
    const bool wrap = wrap_ == wdFindContinue;

    if (replace == wdReplaceNone) {
        std::vector<Match> found;
        // Searches from the start to the range's end, or to the text's end when collapsed or
        // wrapping; wrapping then tries 0 to start. E.g. range 10..20 in 100 units gives 10..20,
        // or with wrap 10..100 and then 0..10.
        if (forward_) {
            found = findMatches(doc.readJoined(), pat, criteria, r.start, collapsed || wrap ? len : r.end, 1,
                                lastOnly_);
            if (found.empty() && wrap)
                found = findMatches(doc.readJoined(), pat, criteria, 0, r.start, 1, lastOnly_);
        } else {
            // Keeps the last of all matches: within the range, before a collapsed range's start,
            // or from 0 to the end when wrapping, which then also tries end to length.
            found = findMatches(doc.readJoined(), pat, criteria, collapsed || wrap ? 0 : r.start,
                                collapsed ? r.start : r.end, All, lastOnly_);
            if (found.empty() && wrap)
                found = findMatches(doc.readJoined(), pat, criteria, r.end, len, All, lastOnly_);
        }
        if (found.empty()) return false;
        const Match& m = forward_ ? found.front() : found.back();
        r.start = m.start;
        r.end = m.end;
        return true;
    }

    // Scope of the replace-all: the whole text when wrapping, the range itself, or for a collapsed
    // range its start to the text's end (forward) or the text's start to it (backward).
    std::size_t from = r.start, to = r.end;
    if (wrap)
        from = 0, to = len;
    else if (collapsed)
        from = forward_ ? r.start : 0, to = forward_ ? len : r.start;
    const std::vector<Match> found = findMatches(doc.readJoined(), pat, criteria, from, to, All, lastOnly_);
    if (found.empty()) return false;
    // Replacement formatting applies only while Format is on. Empty replacement text with some
    // formatting keeps each match's text and only reformats it.
    const FormatChange change = format_ ? replacement_.change : FormatChange{};
    const bool formatOnly = replacement_.text.empty() && !change.empty();
    std::vector<Edit> edits;
    edits.reserve(found.size());
    for (const Match& m : found)
        edits.push_back(Edit{m.start, m.end,
                             formatOnly ? kv::Text() : expandReplacement(parts, doc.text(), m), formatOnly});
    doc.applyEdits(std::move(edits), change);
    range_.session->changed();
    return true;
}

} // namespace

// Each range tracks a span of its own, so ranges made on the same positions move independently.
RangePtr makeRange(const std::shared_ptr<WordSession>& session, const std::shared_ptr<DocxDocument>& doc,
                   std::size_t start, std::size_t end) {
    return std::make_shared<ModelRange>(session, doc, start, end);
}

// Steps back over a surrogate pair as one character and then over combining units to their base;
// e.g. a base at 5 and a mark at 6 give 5 from 7. The unit at 0 is never examined.
std::size_t characterStartBefore(const Text& text, std::size_t pos) {
    if (pos == 0) return 0;
    std::size_t q = pos - 1;
    if (q > 0 && isLowSurrogate(text[q])) --q;
    while (q > 0 && isCombining(text[q]))
        --q;
    return q;
}

// Skips spaces backwards, then a run of word characters or else one other unit; e.g. in "ab cd", 5
// gives 3 and 3 gives 0.
std::size_t wordStartBefore(const Text& text, std::size_t pos) {
    std::size_t q = std::min(pos, text.size());
    while (q > 0 && text[q - 1] == u' ')
        --q;
    if (q == 0) return 0;
    if (isWordChar(text[q - 1])) {
        while (q > 0 && isWordChar(text[q - 1]))
            --q;
    } else {
        --q;
    }
    return q;
}

// The mirror of wordStartBefore: a run of word characters or one non-space unit, then trailing
// spaces; in "ab cd", 0 gives 3 and 3 gives 5.
std::size_t wordEndAfter(const Text& text, std::size_t pos) {
    std::size_t q = pos;
    if (q >= text.size()) return text.size();
    if (isWordChar(text[q])) {
        while (q < text.size() && isWordChar(text[q]))
            ++q;
    } else if (text[q] != u' ') {
        ++q;
    }
    while (q < text.size() && text[q] == u' ')
        ++q;
    return q;
}

} // namespace kv::word
