/*
 * Reads RTF bytes into a RichTextDocument of paragraphs made of runs with one look each, and
 * writes documents out as plain text or as a one-line-per-run description. Reader walks the input
 * once. Braces push and pop a stack of GroupState, and control words change the top state or the
 * colour table. The top state's destination sends each character to the current paragraph, to a
 * field's instruction, to the colour table, or nowhere. A \fldrslt group takes its link from the
 * HYPERLINK instruction gathered earlier for the same \field.
 */
#include "platform/rich_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace kv::platform {

namespace {

// Where the top group's characters go: into the paragraph, nowhere, into the colour table (where
// only ';' counts), or into the current field's instruction text.
enum class Destination { Text, Skip, ColourTable, FieldInstruction };

// What a group saves and restores: character looks, the paragraph's alignment, where text goes.
struct GroupState {
    bool bold = false, italic = false, underline = false;
    // Sizes are kept in half points, so 24 is 12 points; \plain and a \fs without a number return
    // to it.
    int halfPoints = 24;
    long colourIndex = 0;    // 0: the box's own colour
    long highlightIndex = 0; // 0: none
    RichTextAlignment alignment = RichTextAlignment::Left;
    Destination destination = Destination::Text;
    long unicodeSkip = 1; // \uc: fallback characters that follow each \u
    int field = -1;       // the field whose instruction or result this group belongs to
    Text link;
    bool starPending = false; // "\*": the group's destination is skipped unless known
};

// Deeper groups than this are read as skipped text (a hostile file cannot grow the stack).
constexpr std::size_t MaxDepth = 500;

// One colour table entry. It stays automatic until a \red, \green or \blue is read for it, so an
// empty entry, such as the one before a table's first ';', gives no colour.
struct ColourEntry {
    bool automatic = true;
    RichTextColour colour;
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The target of a HYPERLINK field's instruction: its first quoted text, else its first word.
Text hyperlinkTarget(TextView instruction) {
    Text ins = trimWhite(instruction);
    constexpr TextView keyword = u"HYPERLINK";
    // The keyword is matched without regard to case at the start of the instruction; any other
    // field gives no link.
    if (ins.size() < keyword.size() || !equalsIgnoreCase(TextView(ins).substr(0, keyword.size()), keyword))
        return {};
    TextView rest = TextView(ins).substr(keyword.size());
    // Example: HYPERLINK "a b" \o tip gives a b. An unclosed quote takes the rest of the
    // instruction.
    auto open = rest.find(u'"');
    if (open != TextView::npos) {
        auto close = rest.find(u'"', open + 1);
        return Text(rest.substr(open + 1, close == TextView::npos ? TextView::npos : close - open - 1));
    }
    // Without quotes, the first word counts: HYPERLINK page x gives page.
    Text word = trimWhite(rest);
    auto end = word.find_first_of(u" \t");
    return word.substr(0, end);
}

// Control words that stand for one character.
char16_t symbolOf(std::string_view word) {
    static constexpr std::pair<std::string_view, char16_t> symbols[] = {
        {"emdash", u'\u2014'}, {"endash", u'\u2013'},    {"bullet", u'\u2022'},   {"lquote", u'\u2018'},
        {"rquote", u'\u2019'}, {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}};
    for (const auto& [name, c] : symbols)
        if (name == word) return c;
    // 0 means the word is no symbol; the caller's if-with-initialiser treats it as false.
    return 0;
}

// These are destinations whose text is never shown; a group that names one drops its characters.
bool isSkippedDestination(std::string_view word) {
    static constexpr std::string_view skipped[] = {"fonttbl",
                                                   "stylesheet",
                                                   "info",
                                                   "pict",
                                                   "object",
                                                   "header",
                                                   "headerl",
                                                   "headerr",
                                                   "headerf",
                                                   "footer",
                                                   "footerl",
                                                   "footerr",
                                                   "footerf",
                                                   "footnote",
                                                   "listtable",
                                                   "listoverridetable",
                                                   "revtbl",
                                                   "filetbl",
                                                   "themedata",
                                                   "rsidtbl",
                                                   "xmlnstbl",
                                                   "generator",
                                                   "colorschememapping",
                                                   "latentstyles",
                                                   "datastore",
                                                   "nonshppict",
                                                   "shppict",
                                                   "mmathPr"};
    return std::find(std::begin(skipped), std::end(skipped), word) != std::end(skipped);
}

// A single-pass reader. pos_ only moves forward, and indexes are checked against in_.size(), so
// cut input ends the reading instead of running past the end.
class Reader {
  public:
    // The bottom state is never popped, because a stray '}' is ignored, so state() always has a
    // group.
    explicit Reader(std::string_view rtf) : in_(rtf) { stack_.emplace_back(); }

    RichTextDocument read() {
        while (pos_ < in_.size()) {
            char c = in_[pos_++];
            // Groups past MaxDepth are counted, not stacked, and everything in them is dropped
            // until the count is back to zero. For example, at full depth the input {a{b}}c counts
            // 1, 2, 1, 0, drops a and b, and reads c normally.
            if (overflow_ > 0) {
                if (c == '{')
                    ++overflow_;
                else if (c == '}')
                    --overflow_;
                else if (c == '\\' && pos_ < in_.size())
                    ++pos_; // an escaped brace stays text
                continue;
            }
            switch (c) {
            case '{':
                skip_ = 0;
                if (stack_.size() >= MaxDepth) {
                    overflow_ = 1;
                } else {
                    // A new group starts as a copy of its parent, so its looks and destination
                    // carry inward and come back when it closes. A parent's unused \* does not
                    // reach the child.
                    GroupState inner = state();
                    inner.starPending = false;
                    stack_.push_back(std::move(inner));
                }
                break;
            case '}':
                skip_ = 0;
                if (stack_.size() > 1) stack_.pop_back(); // a stray closing brace is left out
                break;
            case '\\':
                controlWord();
                break;
            // Raw line breaks are not text in RTF; only \par or an escaped break ends a paragraph.
            case '\r':
            case '\n':
                break;
            default:
                // Other bytes go through cp1252ToUnicode one byte at a time.
                character(cp1252ToUnicode(static_cast<std::uint8_t>(c)));
                break;
            }
        }
        skip_ = 0;
        // Text after the last \par becomes a final paragraph; an empty trailing paragraph is not
        // added.
        if (!paragraph_.runs.empty()) endParagraph();
        return std::move(doc_);
    }

  private:
    GroupState& state() { return stack_.back(); }

    void controlWord() {
        // A backslash at the very end of the input is dropped.
        if (pos_ >= in_.size()) return;
        char c = in_[pos_];
        // A non-letter after the backslash makes a one-character control symbol.
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        std::size_t start = pos_;
        // A word is cut after 32 letters; any letters beyond that are then read as text.
        while (pos_ < in_.size() && isLetter(in_[pos_]) && pos_ - start < 32)
            ++pos_;
        std::string_view word = in_.substr(start, pos_ - start);
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        // A minus counts only when a digit follows, so in \fs-x the '-' stays text.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            std::isdigit((unsigned char)in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            hasParam = true;
            // Digits are still consumed once the value reaches 1,000,000,000 but no longer added,
            // so it cannot overflow. For example, \fs99999999999 stops at 9,999,999,999.
            if (param < 1'000'000'000) param = param * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_; // the delimiting space belongs to the word
        long value = static_cast<long>(negative ? -param : param);
        word_(word, hasParam, value);
    }

    void controlSymbol(char c) {
        switch (c) {
        case '\'': {
            // \'hh is one byte written as two hex digits. For example, \'e9 is 14*16+9 = 233,
            // which is then mapped like a raw byte.
            int hi = pos_ < in_.size() ? hexDigitValue(static_cast<unsigned char>(in_[pos_])) : -1;
            int lo = pos_ + 1 < in_.size() ? hexDigitValue(static_cast<unsigned char>(in_[pos_ + 1])) : -1;
            if (hi < 0 || lo < 0) {
                // A cut \' stands for nothing; its digits, if any, are dropped with it.
                if (hi >= 0) ++pos_;
                return;
            }
            pos_ += 2;
            character(cp1252ToUnicode(static_cast<std::uint8_t>(hi * 16 + lo)));
            return;
        }
        // \* sets the group to skip unless the next control word is \fldinst.
        case '*':
            state().starPending = true;
            return;
        case '~':
            character(u'\u00A0');
            return;
        case '_':
            character(u'\u2011');
            return;
        // \- shows nothing, but it still uses up one pending fallback.
        case '-':
            if (skip_ > 0) --skip_;
            return;
        case '\r':
        case '\n':
            endParagraph(); // a backslash before a line break is a paragraph mark
            return;
        default:
            character(static_cast<char16_t>(static_cast<unsigned char>(c))); // \\, \{, \}
            return;
        }
    }

    void word_(std::string_view w, bool hasParam, long v) {
        GroupState& s = state();
        // After \*, \fldinst is the only word that is read; any other word sends the whole group
        // to Skip.
        if (s.starPending) {
            s.starPending = false;
            if (w != "fldinst") {
                s.destination = Destination::Skip;
                return;
            }
        }
        if (skip_ > 0 && w != "u") { // a fallback may be a control word
            --skip_;
            return;
        }
        // A toggle turns on with no number or a non-zero one, so \b turns bold on and \b0 turns it
        // off.
        auto flag = [&] { return !hasParam || v != 0; };
        // Control words not listed here are ignored, so an unlisted destination's text is shown
        // unless \* comes before it.
        if (w == "par")
            endParagraph();
        else if (w == "line")
            character(u'\u2028');
        else if (w == "tab")
            character(u'\t');
        else if (w == "pard")
            s.alignment = RichTextAlignment::Left;
        else if (w == "ql")
            s.alignment = RichTextAlignment::Left;
        else if (w == "qc")
            s.alignment = RichTextAlignment::Centre;
        else if (w == "qr")
            s.alignment = RichTextAlignment::Right;
        else if (w == "qj")
            s.alignment = RichTextAlignment::Justify;
        else if (w == "plain") {
            // \plain resets the character looks only; alignment, destination and the group's link
            // stay.
            s.bold = s.italic = s.underline = false;
            s.halfPoints = 24;
            s.colourIndex = s.highlightIndex = 0;
        } else if (w == "b")
            s.bold = flag();
        else if (w == "i")
            s.italic = flag();
        else if (w == "ul")
            s.underline = flag();
        else if (w == "ulnone")
            s.underline = false;
        else if (w == "fs")
            s.halfPoints = hasParam ? static_cast<int>(std::clamp(v, 2L, long(MaxRichTextHalfPoints))) : 24;
        else if (w == "cf")
            s.colourIndex = v;
        else if (w == "highlight" || w == "cb")
            s.highlightIndex = v;
        else if (w == "uc")
            s.unicodeSkip = std::clamp(v, 0L, 8L);
        else if (w == "u" && hasParam)
            unicode(v);
        else if (w == "colortbl")
            s.destination = Destination::ColourTable;
        else if (w == "red")
            colour_.colour.red = byteOf(v);
        else if (w == "green")
            colour_.colour.green = byteOf(v);
        else if (w == "blue")
            colour_.colour.blue = byteOf(v);
        else if (w == "field") {
            // Each \field gets a new slot. Its index is kept in this group and copied into the
            // nested \fldinst and \fldrslt groups.
            fields_.emplace_back();
            s.field = static_cast<int>(fields_.size()) - 1;
        } else if (w == "fldinst")
            s.destination = s.field >= 0 ? Destination::FieldInstruction : Destination::Skip;
        else if (w == "fldrslt") {
            s.destination = Destination::Text;
            // The link is taken when \fldrslt is read, so the instruction must come before it. The
            // runs of the result carry the link until the group closes.
            if (s.field >= 0) s.link = hyperlinkTarget(fields_[std::size_t(s.field)]);
        } else if (w == "bin")
            pos_ += std::min<std::size_t>(std::size_t(std::max(v, 0L)), in_.size() - pos_);
        else if (char16_t c = symbolOf(w))
            character(c);
        else if (isSkippedDestination(w))
            s.destination = Destination::Skip;
        // Any of \red, \green or \blue marks the entry as a real colour, even with the value 0.
        if (w == "red" || w == "green" || w == "blue") colour_.automatic = false;
    }

    // Colour parts outside 0..255 are clamped; for example, \red300 gives 255.
    static std::uint8_t byteOf(long v) { return static_cast<std::uint8_t>(std::clamp(v, 0L, 255L)); }

    void unicode(long v) {
        // \u takes a signed 16-bit value: negative numbers stand for units above 32767.
        long unit = v < 0 ? v + 65536 : v;
        skip_ = 0;
        // A value that maps outside 0..0xFFFF gives no character but still starts the fallback
        // skip.
        if (unit >= 0 && unit <= 0xFFFF) character(static_cast<char16_t>(unit));
        skip_ = state().unicodeSkip;
    }

    void character(char16_t c) {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        GroupState& s = state();
        switch (s.destination) {
        case Destination::Skip:
            return;
        case Destination::FieldInstruction:
            // FieldInstruction is chosen only when s.field is non-negative, and a later \field
            // only sets another valid index, so this index stays in range.
            fields_[std::size_t(s.field)] += c;
            return;
        case Destination::ColourTable:
            // In the colour table only separators count: each ';' closes the entry being built and
            // starts the next. Index 0 is therefore the entry before the first ';'.
            if (c == u';') {
                colours_.push_back(colour_);
                colour_ = {};
            }
            return;
        case Destination::Text:
            break;
        }
        RichTextRun look;
        look.bold = s.bold;
        look.italic = s.italic;
        look.underline = s.underline;
        look.halfPoints = s.halfPoints;
        if (auto* e = colourAt(s.colourIndex)) {
            look.hasColour = true;
            look.colour = e->colour;
        }
        if (auto* e = colourAt(s.highlightIndex)) {
            look.hasHighlight = true;
            look.highlight = e->colour;
        }
        look.link = s.link;
        auto& runs = paragraph_.runs;
        // A character joins the last run when its look matches, else it starts a new run; for
        // example, a\b b gives the two runs a and b.
        if (runs.empty() || !runs.back().sameLook(look)) runs.push_back(std::move(look));
        runs.back().text += c;
    }

    const ColourEntry* colourAt(long index) const {
        // Index 0, an index past the table and an automatic entry all mean no colour, so \cf0 and
        // an out-of-range \cf keep the default.
        if (index <= 0 || std::size_t(index) >= colours_.size() || colours_[std::size_t(index)].automatic)
            return nullptr;
        return &colours_[std::size_t(index)];
    }

    void endParagraph() {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        // Paragraph marks in skipped, table or instruction groups end nothing. The paragraph takes
        // the alignment in force at its mark.
        if (state().destination != Destination::Text) return;
        paragraph_.alignment = state().alignment;
        doc_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = {};
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    // The depth of open groups past MaxDepth; 0 while reading normally.
    std::size_t overflow_ = 0;
    long skip_ = 0; // fallback characters of the last \u still to leave out
    std::vector<ColourEntry> colours_;
    // The colour table entry being built until its ';'.
    ColourEntry colour_;
    // The instruction text of each field, indexed as set at \field.
    std::vector<Text> fields_;
    RichTextParagraph paragraph_;
    RichTextDocument doc_;
};

void appendHex(std::string& out, const RichTextColour& c) {
    char buf[8];
    // Lower-case #rrggbb; for example, red 255, green 0 and blue 128 give #ff0080.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.red, c.green, c.blue);
    out += buf;
}

} // namespace

Text RichTextDocument::plainText() const {
    Text out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        // Paragraphs are joined by CR LF, with none after the last.
        if (i > 0) out += u"\r\n";
        for (const auto& run : paragraphs[i].runs)
            out += run.text;
    }
    return out;
}

RichTextDocument readRichText(std::string_view rtf) {
    return Reader(rtf).read();
}

bool readRichTextFile(TextView path, RichTextDocument& doc) {
    std::filesystem::path p(toUtf8(path));
    std::error_code ec;
    // Anything but an existing regular file fails before opening; doc changes only on success.
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading to the end sets eof and fail but not bad, so only bad means a read error.
    if (in.bad()) return false;
    doc = readRichText(bytes);
    return true;
}

std::string describeRichText(const RichTextDocument& doc) {
    // Indexed by the alignment's underlying value.
    static constexpr const char* alignments[] = {"left", "centre", "right", "justify"};
    std::string out;
    for (const auto& p : doc.paragraphs) {
        out += "paragraph ";
        out += alignments[static_cast<int>(p.alignment)];
        out += '\n';
        for (const auto& r : p.runs) {
            // Tabs and line separators are written as \t and \line so each run keeps to one line
            // of the description.
            Text shown = replaceAll(replaceAll(r.text, u"\t", u"\\t"), u"\u2028", u"\\line");
            out += "  \"" + toUtf8(shown) + "\" fs" + std::to_string(r.halfPoints);
            if (r.bold) out += " bold";
            if (r.italic) out += " italic";
            if (r.underline) out += " underline";
            if (r.hasColour) {
                out += " colour ";
                appendHex(out, r.colour);
            }
            if (r.hasHighlight) {
                out += " highlight ";
                appendHex(out, r.highlight);
            }
            if (!r.link.empty()) out += " link " + toUtf8(r.link);
            out += '\n';
        }
    }
    return out;
}

} // namespace kv::platform
