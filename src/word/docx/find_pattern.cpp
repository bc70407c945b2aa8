/*
 * Turns Word's find texts (plain text with "^" codes, or wildcard patterns) into PCRE2 patterns
 * over UTF-16 text, compiles them with limits on work, runs them, and parses and expands
 * replacement texts. FindPattern's constructor picks translatePlain or translateWildcards, may
 * wrap the result for whole words, then compiles it and prepares JIT, match data and a match
 * context, all owned by Code. find matches within [from, to) and reports the match and up to nine
 * groups. parseReplacement splits a replacement into literal runs and group references, and
 * expandReplacement fills those from a Match. Every error in a pattern goes out through bad as a
 * BadPattern word error, and a want of memory as std::bad_alloc.
 */
#include "word/docx/find_pattern.h"

#include "word/docx/story_characters.h"
#include "word/docx/word_errors.h"

// The width must be set before pcre2.h is included, so that the pcre2_* names are the 16-bit
// functions that read char16_t Text directly.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <cstdio>
#include <new>

namespace kv::word {

namespace {

// Marks a group that took no part in a match, in both halves of its pair in Match::groups.
constexpr std::size_t NoPos = static_cast<std::size_t>(-1);
// Letters, numbers and combining marks: what "<", ">" and whole-word matching take as the inside
// of a word.
constexpr char16_t WordClass[] = u"[\\p{L}\\p{N}\\p{M}]";
// "Any character" stops at paragraph, cell and object marks, so a match stays inside its paragraph
// unless the text names a mark itself.
constexpr char16_t AnyCharClass[] = u"[^\\r\\x{7}\\x{1}]";
// Added to each negated "[! ]" class so that it cannot step over a mark either.
constexpr char16_t NoMarks[] = u"\\r\\x{7}\\x{1}";

[[noreturn]] void bad(const Text& why) {
    throwWordError(word_error::BadPattern, why);
}

// Every character is written as a hex escape, so nothing in the find text is read as pattern
// syntax: "." (0x2E) becomes "\x{2E}".
Text escaped(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\x{%X}", static_cast<unsigned>(cp));
    return fromUtf8(buf);
}

// One character of text at i (a surrogate pair counts as one), i moved past it.
char32_t takeChar(TextView text, std::size_t& i) {
    // A pair such as D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a high surrogate
    // with no low one after it is returned as it stands.
    const char16_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i++] - 0xDC00);
    return c;
}

// The decimal number of up to maxDigits digits at i; false when there is none.
bool takeNumber(TextView text, std::size_t& i, int maxDigits, long& value) {
    value = 0;
    int digits = 0;
    // The digit cap leaves the rest as text: in "^u123456" only 12345 is read, and "6" is the next
    // character.
    while (i < text.size() && digits < maxDigits && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i++] - u'0');
        ++digits;
    }
    return digits > 0;
}

enum class Caret { Char, AnyChar, AnyDigit, AnyLetter, Match };

// A "^" code; i stands after the caret and moves past the code.
Caret takeCaret(TextView text, std::size_t& i, char32_t& ch) {
    if (i >= text.size()) bad(u"A find or replacement text ends with \"^\".");
    const char16_t c = text[i];
    if (c == u'^') return ++i, ch = u'^', Caret::Char;
    if (c == u'p') return ++i, ch = u'\r', Caret::Char;
    if (c == u't') return ++i, ch = u'\t', Caret::Char;
    if (c == u'?') return ++i, Caret::AnyChar;
    if (c == u'#') return ++i, Caret::AnyDigit;
    if (c == u'$') return ++i, Caret::AnyLetter;
    if (c == u'&') return ++i, Caret::Match;
    long value = 0;
    if (c == u'u') {
        ++i;
        // With five digits at most, "^u65536" reads 65536, which is above 0xFFFF and refused, as
        // is "^u0".
        if (!takeNumber(text, i, 5, value) || value == 0 || value > 0xFFFF)
            bad(u"\"^u\" must be followed by the decimal number of a character.");
        return ch = static_cast<char32_t>(value), Caret::Char;
    }
    if (c >= u'0' && c <= u'9') {
        // "^0nnn" and "^nnn" both take the Windows code page for 128 to 255.
        const bool ansi = c == u'0';
        // Here c is a digit, so at least one is read; "^0" alone reads 0 and is refused on the
        // next line.
        takeNumber(text, i, ansi ? 4 : 3, value);
        if (value == 0 || value > 255) bad(u"\"^\" with a number must name a character from 1 to 255.");
        return ch = value < 128 ? static_cast<char32_t>(value)
                                : cp1252ToUnicode(static_cast<std::uint8_t>(value)),
               Caret::Char;
    }
    // Any other character after "^" is refused.
    bad(u"\"^" + Text(1, c) + u"\" is not a special character this program knows.");
}

Text translatePlain(TextView text) {
    Text out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == u'^') {
            ++i;
            char32_t ch = 0;
            switch (takeCaret(text, i, ch)) {
            case Caret::Char:
                out += escaped(ch);
                break;
            case Caret::AnyChar:
                out += AnyCharClass;
                break;
            case Caret::AnyDigit:
                out += u"[0-9]";
                break;
            case Caret::AnyLetter:
                out += u"\\p{L}";
                break;
            case Caret::Match:
                // A match has no place in a find text; every other case above continues.
                bad(u"\"^&\" belongs in a replacement text only.");
            }
            continue;
        }
        const char32_t ch = takeChar(text, i);
        // A straight quote finds its curly forms too, as in Word.
        if (ch == u'"')
            out += u"[\\x{22}\\x{201C}\\x{201D}]";
        else if (ch == u'\'')
            out += u"[\\x{27}\\x{2018}\\x{2019}]";
        else
            out += escaped(ch);
    }
    return out;
}

// The text a plain find text finds unit for unit, when it is one (see FindPattern::literal).
std::optional<Text> literalOf(TextView text) {
    Text out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t ch = 0;
        if (text[i] == u'^') {
            ++i;
            if (takeCaret(text, i, ch) != Caret::Char) return std::nullopt;
        } else {
            ch = takeChar(text, i);
        }
        if (ch == u'"' || ch == u'\'' || ch > 0xFFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return std::nullopt;
        const CharClass k = classify(static_cast<char16_t>(ch));
        if (k == CharClass::Structural || k == CharClass::Unstorable) return std::nullopt;
        out.push_back(static_cast<char16_t>(ch));
    }
    return out;
}

// One character inside a wildcard pattern: "\" escapes, "^" codes name characters.
char32_t takeWildcardChar(TextView text, std::size_t& i) {
    // A backslash takes the next character as it is: "\?" is a question mark, not any character.
    if (text[i] == u'\\') {
        if (++i >= text.size()) bad(u"A wildcard pattern ends with \"\\\".");
        return takeChar(text, i);
    }
    if (text[i] == u'^') {
        ++i;
        char32_t ch = 0;
        if (takeCaret(text, i, ch) != Caret::Char)
            bad(u"\"^?\", \"^#\", \"^$\" and \"^&\" are not valid in a wildcard pattern.");
        return ch;
    }
    return takeChar(text, i);
}

// i stands on "[" and ends just past "]"; a "!" right after "[" negates the class.
Text translateClass(TextView text, std::size_t& i) {
    ++i; // "["
    bool negate = false;
    if (i < text.size() && text[i] == u'!') negate = true, ++i;
    Text items;
    int count = 0;
    while (i < text.size() && text[i] != u']') {
        const char32_t from = takeWildcardChar(text, i);
        items += escaped(from);
        // A "-" just before "]" is not a range: "[a-]" holds "a" and "-".
        if (i + 1 < text.size() && text[i] == u'-' && text[i + 1] != u']') {
            ++i;
            const char32_t to = takeWildcardChar(text, i);
            if (to < from) bad(u"A range in \"[ ]\" must run from the lower character to the higher.");
            items += u"-" + escaped(to);
        }
        ++count;
    }
    if (i >= text.size()) bad(u"A \"[\" has no closing \"]\".");
    if (count == 0) bad(u"\"[]\" holds no character.");
    ++i; // "]"
    return negate ? u"[^" + items + NoMarks + u"]" : u"[" + items + u"]";
}

Text translateWildcards(TextView text) {
    Text out;
    int open = 0;
    bool canRepeat = false; // the last thing was a character, a class or a group
    for (std::size_t i = 0; i < text.size();) {
        const char16_t c = text[i];
        switch (c) {
        case u'[':
            out += translateClass(text, i);
            canRepeat = true;
            break;
        case u'?':
            ++i, out += AnyCharClass, canRepeat = true;
            break;
        case u'*':
            // "*" becomes a lazy run that stops at marks, so in "a*b" it ends at the first "b"
            // after "a"; a repeat may not follow it.
            ++i, out += AnyCharClass + Text(u"*?"), canRepeat = false;
            break;
        case u'@':
            if (!canRepeat) bad(u"\"@\" must follow a character, a \"[ ]\" or a group.");
            // "@" is one or more of what comes before it.
            ++i, out += u"+", canRepeat = false;
            break;
        case u'{': {
            if (!canRepeat) bad(u"\"{ }\" must follow a character, a \"[ ]\" or a group.");
            ++i;
            // m stays equal to n for "{n}" and becomes -2 for "{n,}": "{3}" gives "{3}", "{2,}"
            // gives "{2,}" and "{2,5}" gives "{2,5}".
            long n = 0, m = -1;
            if (!takeNumber(text, i, 5, n)) bad(u"\"{\" must be followed by a number.");
            if (i < text.size() && text[i] == u',') {
                ++i;
                if (!takeNumber(text, i, 5, m)) m = -2; // "{n,}"
            } else {
                m = n;
            }
            if (i >= text.size() || text[i] != u'}') bad(u"A \"{\" has no closing \"}\".");
            ++i;
            // Counts are capped at 65535, the largest repeat PCRE2 takes; "{5,2}" is refused.
            if (n > 65535 || m > 65535 || (m >= 0 && m < n)) bad(u"The numbers in \"{ }\" are out of order.");
            out +=
                u"{" + numberText(n) + (m == n ? Text() : u"," + (m == -2 ? Text() : numberText(m))) + u"}";
            canRepeat = false;
            break;
        }
        case u'(':
            // Groups capture and are numbered by their "(" from the left, which is how find
            // reports them and "\1" to "\9" name them.
            ++i, ++open, out += u"(", canRepeat = false;
            break;
        case u')':
            if (open == 0) bad(u"A \")\" has no opening \"(\".");
            ++i, --open, out += u")", canRepeat = true;
            break;
        case u'<':
            // "<" is a word's start: no word character before, one after; ">" is the mirror.
            ++i, out += u"(?<!" + Text(WordClass) + u")(?=" + WordClass + u")", canRepeat = false;
            break;
        case u'>':
            ++i, out += u"(?<=" + Text(WordClass) + u")(?!" + WordClass + u")", canRepeat = false;
            break;
        default:
            out += escaped(takeWildcardChar(text, i));
            canRepeat = true;
        }
    }
    if (open != 0) bad(u"A \"(\" has no closing \")\".");
    return out;
}

} // namespace

// Holds the PCRE2 objects for one pattern; the destructor frees each, and the pcre2 free functions
// do nothing with a null pointer, so a Code left half-built frees cleanly.
struct FindPattern::Code {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* stack = nullptr;
    ~Code() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(stack);
        pcre2_code_free(code);
    }
};

// An empty find text leaves code_ null, and find then returns false every time.
FindPattern::FindPattern(TextView text, bool wildcards, bool matchCase, bool wholeWord) {
    if (text.empty()) return;
    translated_ = wildcards ? translateWildcards(text) : translatePlain(text);
    // The literal form is kept only for plain, case-sensitive text without whole-word matching.
    if (!wildcards && matchCase && !wholeWord) literal_ = literalOf(text);
    if (wholeWord)
        translated_ = u"(?<!" + Text(WordClass) + u")(?:" + translated_ + u")(?!" + WordClass + u")";
    // In 16-bit mode PCRE2_UTF means UTF-16; PCRE2_UCP makes \p and character classes
    // Unicode-aware; PCRE2_MATCH_INVALID_UTF lets a subject with lone surrogates be matched
    // instead of refused.
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    // Wildcard patterns are always matched with case, whatever matchCase says.
    if (!wildcards && !matchCase) options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    // Held in a unique_ptr so that a throw further down frees what was made.
    auto code = std::make_unique<Code>();
    code->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated_.data()), translated_.size(), options,
                               &error, &offset, nullptr);
    // The library answers a want of memory with an error code or no object: it is that, not a fault
    // of the pattern, and goes on as every other allocation's failure does.
    if (!code->code && error == PCRE2_ERROR_HEAP_FAILED) throw std::bad_alloc();
    if (!code->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, 256);
        bad(u"The find text is not a valid pattern: " + Text(reinterpret_cast<const char16_t*>(message)));
    }
    // Its result is not checked: when JIT compiling fails, pcre2_match interprets the pattern.
    pcre2_jit_compile(code->code, PCRE2_JIT_COMPLETE); // without JIT the interpreter serves
    code->data = pcre2_match_data_create_from_pattern(code->code, nullptr);
    code->context = pcre2_match_context_create(nullptr);
    if (!code->data || !code->context) throw std::bad_alloc();
    // Patterns come from outside: a pattern that backtracks without end fails instead.
    pcre2_set_match_limit(code->context, 10'000'000);
    pcre2_set_depth_limit(code->context, 10'000);
    // A JIT stack from 32 KiB up to 1 MiB; when it cannot be made, the context keeps PCRE2's own
    // stack.
    code->stack = pcre2_jit_stack_create(32 * 1024, 1024 * 1024, nullptr);
    if (code->stack) pcre2_jit_stack_assign(code->context, nullptr, code->stack);
    code_ = std::move(code);
}

FindPattern::~FindPattern() = default;

bool FindPattern::find(const Text& subject, std::size_t from, std::size_t to, Match& out) const {
    if (!code_ || from >= to) return false;
    // The subject's length is given as to, so no match runs past it, while lookbehinds still see
    // text before from; PCRE2_NOTEMPTY refuses empty matches, such as "{0,}" matching nothing.
    const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), to, from,
                               PCRE2_NOTEMPTY, code_->data, code_->context);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
    // Other failures, the match or depth limit reached among them, are reported as a pattern too
    // complex.
    if (rc < 0) bad(u"The find text is too complex to search this document with.");
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(code_->data);
    out.start = ov[0];
    out.end = ov[1];
    // groups always has nine entries; rc is one more than the highest group set, and groups past
    // the ninth are dropped.
    out.groups.assign(9, {NoPos, NoPos});
    for (int g = 1; g < rc && g <= 9; ++g)
        if (ov[2 * g] != PCRE2_UNSET) out.groups[g - 1] = {ov[2 * g], ov[2 * g + 1]};
    return true;
}

std::vector<ReplacementPart> parseReplacement(TextView text, bool wildcards) {
    std::vector<ReplacementPart> parts;
    auto literal = [&](char32_t ch) {
        // A new part begins when there is none yet or the last names a group, so characters that
        // follow one another gather into one literal.
        if (parts.empty() || parts.back().group >= 0) parts.push_back({});
        // Characters above the basic plane are written as a surrogate pair: 0x1F600 gives D83D
        // DE00.
        if (ch >= 0x10000) {
            parts.back().literal.push_back(static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10)));
            parts.back().literal.push_back(static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF)));
        } else {
            parts.back().literal.push_back(static_cast<char16_t>(ch));
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == u'^') {
            ++i;
            char32_t ch = 0;
            switch (takeCaret(text, i, ch)) {
            case Caret::Char:
                literal(ch);
                break;
            case Caret::Match:
                parts.push_back({{}, 0});
                break;
            default:
                bad(u"\"^?\", \"^#\" and \"^$\" are not valid in a replacement text.");
            }
        } else if (wildcards && text[i] == u'\\' && i + 1 < text.size()) {
            const char16_t next = text[i + 1];
            i += 2;
            if (next >= u'1' && next <= u'9')
                parts.push_back({{}, next - u'0'});
            else
                literal(next);
        } else {
            literal(takeChar(text, i));
        }
    }
    return parts;
}

// Group 0 is the whole match; a group that did not match, or a number past groups, adds nothing.
Text expandReplacement(const std::vector<ReplacementPart>& parts, const Text& subject, const Match& m) {
    Text out;
    for (const auto& p : parts) {
        if (p.group < 0) {
            out += p.literal;
        } else if (p.group == 0) {
            out.append(subject, m.start, m.end - m.start);
        } else if (static_cast<std::size_t>(p.group) <= m.groups.size()) {
            const auto [s, e] = m.groups[p.group - 1];
            if (s != NoPos) out.append(subject, s, e - s);
        }
    }
    return out;
}

} // namespace kv::word
