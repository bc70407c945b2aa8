/*
 * Implements the recording Word model. Each Recording* class turns every setter into one call line
 * on the shared WordRecord, built with callText, and keeps the value so its getter can return it.
 * The reads the conversions depend on come from the record itself: a range's text is the record's
 * documentText or selectionText, and a plain Find.Execute answers with searchFinds.
 * ActiveDocument, Range, Selection, Duplicate and the window getters each make a new object per
 * call, so only what sits in the record outlasts them; flags set on a Find or Font stay with that
 * one object. callsInOrder then checks the record as an ordered subsequence.
 */
#include "word_tools/recording_word.h"

#include <algorithm>
#include <cstdio>

namespace kv::word::test {

using Record = std::shared_ptr<WordRecord>;

// Keeps the record's order, and the break adds a call only once even when several prefixes match
// it. An empty prefix string matches every call.
std::vector<std::string> WordRecord::only(std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> out;
    for (const auto& call : calls)
        for (auto prefix : prefixes)
            if (call.starts_with(prefix)) {
                out.push_back(call);
                break;
            }
    return out;
}

std::string callText(TextView text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            // A 16-bit unit prints as at most four hex digits, so "<U+XXXX>" needs 9 bytes with
            // its terminator, which fits in 12.
            char hex[12];
            std::snprintf(hex, sizeof hex, "<U+%04X>", unsigned(c));
            out += hex;
        }
    }
    return out;
}

namespace {

// Booleans appear in call lines as 1 or 0, e.g. "Find.Format=1".
std::string flag(bool on) {
    return on ? "1" : "0";
}

// A font belonging to a Find, a Replacement or a Range. owner_ prefixes each line, so
// "Find.Font.Bold=1" and "Range.Font.Bold=1" stay apart. Bold, BoldBi and Italic are stored as the
// long True/False values the getters return, not as bool.
class RecordingFont : public WordFont {
  public:
    RecordingFont(Record r, std::string owner) : r_(std::move(r)), owner_(std::move(owner)) {}
    kv::Text Name() const override { return name_; }
    void SetName(TextView name) override { set(".Name='", name_, name); }
    kv::Text NameBi() const override { return nameBi_; }
    void SetNameBi(TextView name) override { set(".NameBi='", nameBi_, name); }
    long Bold() const override { return bold_; }
    // The comma operator stores the state and then records the call, so a line is logged even when
    // the value does not change.
    void SetBold(bool on) override { bold_ = on ? True : False, r_->add(owner_ + ".Bold=" + flag(on)); }
    long BoldBi() const override { return boldBi_; }
    void SetBoldBi(bool on) override { boldBi_ = on ? True : False, r_->add(owner_ + ".BoldBi=" + flag(on)); }
    long Italic() const override { return italic_; }
    void SetItalic(bool on) override { italic_ = on ? True : False, r_->add(owner_ + ".Italic=" + flag(on)); }
    long Color() const override { return color_; }
    void SetColor(long color) override {
        color_ = color, r_->add(owner_ + ".Color=" + std::to_string(color));
    }

  private:
    // member carries its own opening quote (".Name='") and this closes it, giving e.g.
    // "Find.Font.Name='X'".
    void set(const char* member, Text& field, TextView value) {
        field = Text(value);
        r_->add(owner_ + member + callText(value) + "'");
    }
    Record r_;
    std::string owner_;
    Text name_, nameBi_;
    long bold_ = False, boldBi_ = False, italic_ = False, color_ = 0;
};

class RecordingReplacement : public WordReplacement {
  public:
    // Its font's lines carry the full "Find.Replacement.Font" owner, since the replacement is
    // reached only through a Find.
    explicit RecordingReplacement(Record r) : r_(r), font_(r, "Find.Replacement.Font") {}
    void ClearFormatting() override { r_->add("Find.Replacement.ClearFormatting"); }
    kv::Text Text() const override { return text_; }
    void SetText(TextView text) override {
        text_ = kv::Text(text);
        r_->add("Find.Replacement.Text='" + callText(text) + "'");
    }
    WordFont& Font() override { return font_; }
    long LanguageID() const override { return language_; }
    void SetLanguageID(long id) override {
        language_ = id;
        r_->add("Find.Replacement.LanguageID=" + std::to_string(id));
    }

  private:
    Record r_;
    RecordingFont font_;
    kv::Text text_;
    long language_ = 0;
};

// One Find per range object. It starts as a forward search with every match option off and Wrap at
// wdFindStop.
class RecordingFind : public WordFind {
  public:
    explicit RecordingFind(Record r) : r_(r), font_(r, "Find.Font"), replacement_(r) {}
    void ClearFormatting() override { r_->add("Find.ClearFormatting"); }
    kv::Text Text() const override { return text_; }
    void SetText(TextView text) override {
        text_ = kv::Text(text);
        r_->add("Find.Text='" + callText(text) + "'");
    }
    WordFont& Font() override { return font_; }
    WordReplacement& Replacement() override { return replacement_; }
    bool Forward() const override { return forward_; }
    void SetForward(bool on) override { set("Forward", forward_, on); }
    int Wrap() const override { return wrap_; }
    void SetWrap(int wrap) override { wrap_ = wrap, r_->add("Find.Wrap=" + std::to_string(wrap)); }
    bool MatchCase() const override { return matchCase_; }
    void SetMatchCase(bool on) override { set("MatchCase", matchCase_, on); }
    bool MatchWholeWord() const override { return wholeWord_; }
    void SetMatchWholeWord(bool on) override { set("MatchWholeWord", wholeWord_, on); }
    bool MatchWildcards() const override { return wildcards_; }
    void SetMatchWildcards(bool on) override { set("MatchWildcards", wildcards_, on); }
    bool MatchSoundsLike() const override { return soundsLike_; }
    void SetMatchSoundsLike(bool on) override { set("MatchSoundsLike", soundsLike_, on); }
    bool MatchAllWordForms() const override { return wordForms_; }
    void SetMatchAllWordForms(bool on) override { set("MatchAllWordForms", wordForms_, on); }
    bool Format() const override { return format_; }
    void SetFormat(bool on) override { set("Format", format_, on); }
    void SetSkippedFonts(TextView prefixes) override {
        r_->add("Find.SkippedFonts='" + callText(prefixes) + "'");
    }
    void SetFontsAmong(std::shared_ptr<const FontNames> fonts) override {
        r_->add("Find.FontsAmong=" +
                (fonts ? std::to_string(fonts->size()) + " fonts" : std::string("none")));
    }
    void SetCriteriaOnLastCharacter(bool on) override { set("CriteriaOnLastCharacter", lastOnly_, on); }
    // With wdReplaceNone this is a plain search whose result is searchFinds, so a test can make
    // searches fail. Any other mode logs the find and replacement texts, e.g. "Find.Execute
    // Replace=2 'a' -> 'x'", returns true and leaves the record's texts unchanged.
    bool Execute(int replace) override {
        if (replace == wdReplaceNone) {
            r_->add("Find.Execute '" + callText(text_) + "'");
            return r_->searchFinds;
        }
        r_->add("Find.Execute Replace=" + std::to_string(replace) + " '" + callText(text_) + "' -> '" +
                callText(replacement_.Text()) + "'");
        return true;
    }

  private:
    void set(const char* member, bool& field, bool on) {
        field = on;
        r_->add(std::string("Find.") + member + "=" + flag(on));
    }
    Record r_;
    RecordingFont font_;
    RecordingReplacement replacement_;
    kv::Text text_;
    bool forward_ = true, matchCase_ = false, wholeWord_ = false, wildcards_ = false, soundsLike_ = false,
         wordForms_ = false, format_ = false, lastOnly_ = false;
    int wrap_ = wdFindStop;
};

// Ranges expose no characters: Count is 0 and Item gives null, so a walk over characters does
// nothing.
class NoCharacters : public WordCharacters {
  public:
    long Count() const override { return 0; }
    RangePtr Item(long) override { return nullptr; }
};

// A range over the whole document or selection text held in the record. Start is 0 and End is that
// text's length; SetStart, SetEnd, MoveStart and Collapse change nothing, so the range never
// narrows.
class RecordingRange : public WordRange {
  public:
    RecordingRange(Record r, bool selection)
        : r_(r), selection_(selection), find_(r), font_(r, "Range.Font") {}
    kv::Text Text() const override { return selection_ ? r_->selectionText : r_->documentText; }
    // Writes through to the record, so any later range, even a new one, reads the new text.
    void SetText(TextView text) override {
        (selection_ ? r_->selectionText : r_->documentText) = kv::Text(text);
        r_->add("Range.Text='" + callText(text) + "'");
    }
    long Start() const override { return 0; }
    void SetStart(long) override {}
    long End() const override { return long(Text().size()); }
    void SetEnd(long) override {}
    long MoveStart(int, long) override { return 0; }
    void Collapse(int) override {}
    // The copy shares the record and the selection flag, but its Find and Font start again at
    // their defaults.
    RangePtr Duplicate() const override {
        r_->add("Range.Duplicate");
        return std::make_shared<RecordingRange>(r_, selection_);
    }
    WordFind& Find() override { return find_; }
    WordFont& Font() override { return font_; }
    WordCharacters& Characters() override { return characters_; }

  private:
    Record r_;
    bool selection_;
    RecordingFind find_;
    RecordingFont font_;
    NoCharacters characters_;
};

class RecordingSelection : public WordSelection {
  public:
    explicit RecordingSelection(Record r) : r_(std::move(r)) {}
    // Each call logs "Selection.Range" and returns a new range over selectionText, which is empty
    // by default (a caret).
    RangePtr Range() const override {
        r_->add("Selection.Range");
        return std::make_shared<RecordingRange>(r_, true);
    }
    // No previous range exists, so callers get null.
    RangePtr Previous(int, long) const override { return nullptr; }

  private:
    Record r_;
};

class RecordingWindow : public WordWindow {
  public:
    explicit RecordingWindow(Record r) : r_(std::move(r)) {}
    std::shared_ptr<WordSelection> Selection() override { return std::make_shared<RecordingSelection>(r_); }
    // A fixed nonzero handle; no real window exists.
    long long Hwnd() const override { return 1; }

  private:
    Record r_;
};

class RecordingDocument : public WordDocument {
  public:
    explicit RecordingDocument(Record r) : r_(std::move(r)) {}
    RangePtr Range() override { return range("Document.Range"); }
    RangePtr Content() override { return range("Document.Content"); }
    void UndoClear() override { r_->add("UndoClear"); }
    std::shared_ptr<WordWindow> ActiveWindow() override { return std::make_shared<RecordingWindow>(r_); }

  private:
    // Range and Content log different lines, but both return a range over documentText.
    RangePtr range(const char* call) {
        r_->add(call);
        return std::make_shared<RecordingRange>(r_, false);
    }
    Record r_;
};

class OneDocument : public WordDocuments {
  public:
    // Reports exactly one open document.
    long Count() const override { return 1; }
};

// Application() hands back this same object through shared_from_this, which works only because
// makeRecordingWord creates it inside a shared_ptr.
class RecordingApplication : public WordApplication,
                             public std::enable_shared_from_this<RecordingApplication> {
  public:
    explicit RecordingApplication(Record r) : r_(std::move(r)) {}
    std::shared_ptr<WordApplication> Application() override { return shared_from_this(); }
    std::shared_ptr<WordDocuments> Documents() override { return std::make_shared<OneDocument>(); }
    std::shared_ptr<WordDocument> ActiveDocument() override {
        return std::make_shared<RecordingDocument>(r_);
    }
    std::shared_ptr<WordWindow> ActiveWindow() override { return std::make_shared<RecordingWindow>(r_); }
    bool ScreenUpdating() const override { return updating_; }
    // Screen updating starts on, so only explicit changes appear in the record.
    void SetScreenUpdating(bool on) override {
        updating_ = on;
        r_->add("ScreenUpdating=" + flag(on));
    }

  private:
    Record r_;
    bool updating_ = true;
};

} // namespace

// The record passed in is the one the test reads afterwards; everything this application makes
// shares it.
std::shared_ptr<WordApplication> makeRecordingWord(std::shared_ptr<WordRecord> record) {
    return std::make_shared<RecordingApplication>(std::move(record));
}

::testing::AssertionResult callsInOrder(const std::vector<std::string>& calls,
                                        const std::vector<std::string>& expected) {
    // A greedy subsequence match: each expected call is searched for only after the previous
    // match. For example, calls {A,B,A} with expected {A,A} passes, but expected {B,B} fails at
    // the second B.
    auto at = calls.begin();
    for (const auto& want : expected) {
        at = std::find(at, calls.end(), want);
        if (at == calls.end()) {
            // The failure message lists every recorded call, so the actual sequence can be
            // compared with the one expected.
            std::string log;
            for (const auto& c : calls)
                log += "\n  " + c;
            return ::testing::AssertionFailure() << "missing, in order: " << want << "\nrecorded:" << log;
        }
        // Stepping past the match keeps one recorded call from satisfying two expected entries.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

} // namespace kv::word::test
