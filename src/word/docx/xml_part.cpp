/*
 * Checks and parses one package part with pugixml, and writes tags and text in the library's own
 * escaping. parse keeps a fixed order: the allocator is made to throw, the encoding is told from
 * the first bytes, and characterFault scans the raw bytes with decodeNext and a small state
 * machine for any byte or character reference XML forbids. Only then does pugixml parse, with
 * flags that keep whitespace and keep document types in the tree so they can be found. Every
 * refusal throws FileNotOpened through refuse. elementTextToNode and declareUtf8 adjust a parsed
 * tree, and writeEscaped and writeStartTag write output piece by piece to an xml_writer.
 */
#include "word/docx/xml_part.h"

#include "word/docx/word_errors.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

namespace kv::word {

namespace {

// Every refusal of a part goes through here, so each carries the number FileNotOpened and the
// reason, given in UTF-8 and converted.
[[noreturn]] void refuse(const std::string& why) {
    throwWordError(word_error::FileNotOpened,
                   u"The file is not a document that can be opened: " + fromUtf8(why));
}

// Tab, line feed, carriage return and the ranges that leave out the surrogates, U+FFFE and U+FFFF:
// U+0000 and U+FFFE fail, U+10000 passes.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// The encoding's name in a refusal.
const char* nameOf(pugi::xml_encoding encoding) {
    // Only used in messages. Latin-1 falls to UTF-8 here, but decodeNext never fails in Latin-1,
    // so no refusal names it.
    switch (encoding) {
    case pugi::encoding_utf16_le:
    case pugi::encoding_utf16_be:
        return "UTF-16";
    case pugi::encoding_utf32_le:
    case pugi::encoding_utf32_be:
        return "UTF-32";
    default:
        return "UTF-8";
    }
}

// Reads the character at pos and moves pos past it; false when the bytes there are no character
// in the encoding (a malformed, overlong or cut-off sequence, or a lone surrogate).
bool decodeNext(std::string_view b, pugi::xml_encoding encoding, std::size_t& pos, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    // pos must be below b.size(), which every caller's loop keeps: left is then at least 1, and
    // the UTF-8 branch relies on that when it reads the lead byte unchecked.
    const std::size_t left = b.size() - pos;
    switch (encoding) {
    case pugi::encoding_latin1:
        c = byte(pos++);
        return true;
    case pugi::encoding_utf16_le:
    case pugi::encoding_utf16_be: {
        const bool le = encoding == pugi::encoding_utf16_le;
        const auto unit = [&](std::size_t i) -> char32_t {
            return le ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
        };
        if (left < 2) return false;
        c = unit(pos);
        // A high surrogate needs a low one after it: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (left < 4) return false;
            const char32_t low = unit(pos + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            pos += 4;
            return true;
        }
        pos += 2;
        // A lone low surrogate (DC00 to DFFF) is moved past but refused.
        return !isSurrogate(c);
    }
    case pugi::encoding_utf32_le:
    case pugi::encoding_utf32_be: {
        if (left < 4) return false;
        const bool le = encoding == pugi::encoding_utf32_le;
        c = 0;
        // Builds the value most significant byte first; in little-endian that byte is the last of
        // the four.
        for (int k = 0; k < 4; ++k)
            c = (c << 8) | byte(pos + (le ? 3 - k : k));
        pos += 4;
        // pos moves by four either way; values above 0x10FFFF and surrogates are refused.
        return c <= 0x10FFFF && !isSurrogate(c);
    }
    default: {
        const unsigned char lead = byte(pos);
        if (lead < 0x80) {
            c = lead;
            ++pos;
            return true;
        }
        std::size_t more;
        char32_t least;
        // C0 and C1 could only begin overlong two-byte forms, and F5 to FF only values beyond
        // U+10FFFF, so they and stray continuation bytes 80 to BF are refused at once.
        if (lead >= 0xC2 && lead <= 0xDF)
            more = 1, least = 0x80, c = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            more = 2, least = 0x800, c = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            more = 3, least = 0x10000, c = lead & 0x07;
        else
            return false;
        // left counts the lead byte too, so a sequence needs more + 1 bytes: E2 82 at the end is
        // cut off.
        if (left <= more) return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const unsigned char next = byte(pos + k);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        pos += more + 1;
        // E2 82 AC gives 0x2, then 0x82, then 0x20AC, which is at least 0x800, so U+20AC. E0 80 80
        // gives 0, below 0x800, so it is overlong and refused; ED A0 80 gives D800, a surrogate.
        return c >= least && c <= 0x10FFFF && !isSurrogate(c);
    }
    }
}

// The first place where the part is no well-formed XML for want of valid characters, as the text
// of a refusal; pugixml checks the rest. A character reference counts in text and attribute
// values, not in comments, CDATA sections or processing instructions.
std::optional<std::string> characterFault(std::string_view bytes, pugi::xml_encoding encoding) {
    // Open lasts from "<" until it is known what it opens; Ref lasts through a reference, and
    // afterRef is the state it returns to.
    enum class State { Content, Open, Tag, Comment, CData, Pi, Ref };
    State state = State::Content, afterRef = State::Content;
    char32_t quote = 0;           // the quote of the attribute value being read in a tag
    std::string opening;          // what follows "<" while it may still open a comment or CDATA
    char32_t last = 0, last2 = 0; // the two characters before, for the ends of sections
    std::size_t refStart = 0;
    std::string refText; // the reference as written, for the refusal
    std::uint32_t refValue = 0;
    bool refHex = false, refNumeric = false;
    std::size_t pos = 0;
    char buffer[96];
    while (pos < bytes.size()) {
        // Text and tag content that changes no state is passed over without the state machine: most
        // of a document is that. (A fault there is left to the full step below.)
        if (encoding == pugi::encoding_utf8 && (state == State::Content || state == State::Tag)) {
            while (pos < bytes.size()) {
                const unsigned char b = static_cast<unsigned char>(bytes[pos]);
                char32_t c = b;
                std::size_t next = pos + 1;
                if (b >= 0x80) {
                    next = pos;
                    // Multi-byte characters are decoded here too, so last and last2 stay whole
                    // characters. One that fails stops this loop at its first byte, and the full
                    // step reports it with that offset.
                    if (!decodeNext(bytes, encoding, next, c) || !isXmlChar(c)) break;
                } else if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == '<' || b == '&' ||
                           (state == State::Tag && (b == '"' || b == '\'' || b == '>'))) {
                    break;
                }
                pos = next;
                last2 = last;
                last = c;
            }
            // At the end of the input nothing is left for the full step.
            if (pos == bytes.size()) break;
        }
        const std::size_t at = pos;
        char32_t c;
        // On success pos is already past the character; at keeps its start for the message.
        if (!decodeNext(bytes, encoding, pos, c)) {
            std::snprintf(buffer, sizeof buffer, "invalid %s at byte %zu", nameOf(encoding), at);
            return buffer;
        }
        if (!isXmlChar(c)) {
            std::snprintf(buffer, sizeof buffer,
                          "the character U+%04X, which XML does not allow, at byte %zu", unsigned(c), at);
            return buffer;
        }
        // A character may be handled twice. When Open finds that it begins a tag, or a reference
        // ends on a character that is not part of it, the same character runs again in the new
        // state.
        for (bool again = true; again;) {
            again = false;
            switch (state) {
            case State::Content:
                if (c == '<') {
                    state = State::Open;
                    opening.clear();
                } else if (c == '&') {
                    state = State::Ref, afterRef = State::Content, refStart = at;
                    refText = "&", refValue = 0, refHex = false, refNumeric = false;
                }
                break;
            case State::Open:
                // "<?" opens a processing instruction, the declaration among them, which a ">"
                // right after "?" ends.
                if (opening.empty() && c == '?') {
                    state = State::Pi;
                    break;
                }
                // For "<w:t", "w" makes opening "w", a prefix of neither, so the state becomes Tag
                // and "w" runs again there. "<!-" stays Open until the next character decides, and
                // a non-ASCII character always means a tag.
                if (c < 0x80) opening.push_back(char(c));
                if (opening == "!--") {
                    state = State::Comment;
                } else if (opening == "![CDATA[") {
                    state = State::CData;
                } else if (c >= 0x80 || (std::string_view("!--").substr(0, opening.size()) != opening &&
                                         std::string_view("![CDATA[").substr(0, opening.size()) != opening)) {
                    state = State::Tag, quote = 0, again = true;
                }
                break;
            case State::Tag:
                // quote keeps which quote opened the value, so the other kind inside it, as in
                // a='x"y', does not end it.
                if (quote == 0 && (c == '"' || c == '\'')) {
                    quote = c;
                } else if (quote == 0 && c == '>') {
                    state = State::Content;
                } else if (quote != 0 && c == quote) {
                    quote = 0;
                } else if (quote != 0 && c == '&') {
                    state = State::Ref, afterRef = State::Tag, refStart = at;
                    refText = "&", refValue = 0, refHex = false, refNumeric = false;
                }
                break;
            case State::Comment:
                // last and last2 are the two characters before c, so "-->" ends a comment, as
                // "]]>" and "?>" end the other sections.
                if (c == '>' && last == '-' && last2 == '-') state = State::Content;
                break;
            case State::CData:
                if (c == '>' && last == ']' && last2 == ']') state = State::Content;
                break;
            case State::Pi:
                if (c == '>' && last == '?') state = State::Content;
                break;
            case State::Ref: {
                const bool digit = c >= '0' && c <= '9';
                const bool hexDigit = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                // "&#" starts a numeric reference and "&#x" a hexadecimal one, each only right
                // after the characters before it.
                if (refText == "&" && c == '#') {
                    refNumeric = true;
                } else if (refNumeric && refText == "&#" && c == 'x') {
                    refHex = true;
                } else if (refNumeric && (refHex ? hexDigit : digit)) {
                    const std::uint32_t d = digit ? c - '0' : (c | 0x20) - 'a' + 10;
                    // The value stops at 0x110000, one past the last character, so a long run of
                    // digits cannot overflow and still fails isXmlChar.
                    refValue = std::min<std::uint32_t>(refValue * (refHex ? 16 : 10) + d, 0x110000);
                } else {
                    // An entity reference, or a malformed one the parser refuses: the text goes on.
                    const bool complete = refNumeric && c == ';' && refText.size() > (refHex ? 3u : 2u);
                    if (complete && !isXmlChar(refValue)) {
                        std::snprintf(buffer, sizeof buffer,
                                      "the character reference %s;, which XML does not allow, at byte %zu",
                                      refText.c_str(), refStart);
                        return buffer;
                    }
                    state = afterRef;
                    // An incomplete reference hands its last character (the "a" of "&amp;") to the
                    // state it returns to; a complete one consumes its ";".
                    again = !complete;
                    break;
                }
                // refText only feeds the message and stops growing at 24 characters, which keeps
                // the message short.
                if (refText.size() < 24) refText.push_back(char(c));
                break;
            }
            }
        }
        last2 = last;
        last = c;
    }
    return std::nullopt;
}

// The encoding a declaration names, lower-cased (empty when it names none).
std::string declaredEncoding(std::string_view bytes) {
    // Only a declaration at the very first byte counts.
    if (!bytes.starts_with("<?xml")) return {};
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) return {};
    // 8 is the length of "encoding". For encoding = 'ISO-8859-1', the spaces and "=" are skipped
    // and the text up to the matching quote is read, giving "iso-8859-1".
    std::size_t i = key + 8;
    while (i < declaration.size() &&
           (declaration[i] == ' ' || declaration[i] == '=' || declaration[i] == '\t' ||
            declaration[i] == '\r' || declaration[i] == '\n'))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
    const std::size_t end = declaration.find(declaration[i], i + 1);
    if (end == std::string_view::npos) return {};
    std::string name(declaration.substr(i + 1, end - i - 1));
    for (char& ch : name)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

} // namespace

pugi::xml_encoding partEncoding(std::string_view bytes) {
    const auto starts = [&](std::initializer_list<unsigned char> prefix) {
        if (bytes.size() < prefix.size()) return false;
        std::size_t i = 0;
        for (unsigned char p : prefix)
            if (static_cast<unsigned char>(bytes[i++]) != p) return false;
        return true;
    };
    // The byte-order mark for UTF-8 comes first. The UTF-32 patterns are tried before the UTF-16
    // ones, since FF FE 00 00 and 3C 00 00 00 also begin with a UTF-16 pattern.
    if (starts({0xEF, 0xBB, 0xBF})) return pugi::encoding_utf8;
    if (starts({0x00, 0x00, 0xFE, 0xFF}) || starts({0x00, 0x00, 0x00, 0x3C})) return pugi::encoding_utf32_be;
    if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({0x3C, 0x00, 0x00, 0x00})) return pugi::encoding_utf32_le;
    if (starts({0xFE, 0xFF}) || starts({0x00, 0x3C})) return pugi::encoding_utf16_be;
    if (starts({0xFF, 0xFE}) || starts({0x3C, 0x00})) return pugi::encoding_utf16_le;
    // With no mark, only a Latin-1 name changes the answer; any other declared name is read as
    // UTF-8.
    const std::string declared = declaredEncoding(bytes);
    if (declared == "iso-8859-1" || declared == "latin1") return pugi::encoding_latin1;
    return pugi::encoding_utf8;
}

void xmlAllocationsThrow() {
    // call_once sets the functions once even when several threads call at the same time; later
    // calls return at once.
    static std::once_flag once;
    std::call_once(once, [] {
        pugi::set_memory_management_functions(
            [](std::size_t size) -> void* {
                // Throwing here sends std::bad_alloc out through the library call that allocated,
                // in place of the null that call would otherwise answer.
                if (void* p = std::malloc(size)) return p;
                throw std::bad_alloc();
            },
            [](void* p) { std::free(p); });
    });
}

namespace {

// inPlace: the bytes' own room, which the parse may change; else they are copied.
void parse(pugi::xml_document& doc, const std::string& bytes, char* inPlace, const std::string& partName,
           bool textInElements) {
    // Comes before the parse allocates anything.
    xmlAllocationsThrow();
    const pugi::xml_encoding encoding = partEncoding(bytes);
    // Checked on the raw bytes before the parse, so the offset in the refusal is an offset in the
    // part as stored.
    if (const auto fault = characterFault(bytes, encoding))
        refuse("the part \"" + partName + "\" is no well-formed XML (" + *fault + ")");
    // parse_full keeps comments, declarations, processing instructions and document types in the
    // tree, so a document type is there to be refused below. parse_ws_pcdata keeps whitespace-only
    // text, and dropping parse_wconv_attribute keeps tabs and line ends in attribute values
    // instead of turning them into spaces.
    const unsigned flags = ((pugi::parse_full | pugi::parse_ws_pcdata) & ~pugi::parse_wconv_attribute) |
                           (textInElements ? pugi::parse_embed_pcdata : 0u);
    const pugi::xml_parse_result result =
        inPlace ? doc.load_buffer_inplace(inPlace, bytes.size(), flags, encoding)
                : doc.load_buffer(bytes.data(), bytes.size(), flags, encoding);
    if (!result)
        refuse("the part \"" + partName + "\" is no well-formed XML (" + result.description() + " at byte " +
               std::to_string(result.offset) + ")");
    // Only the top-level children are looked at, which is where a document type stands.
    for (pugi::xml_node n : doc.children())
        if (n.type() == pugi::node_doctype)
            refuse("the part \"" + partName + "\" declares a document type, which documents never do");
    // Covers, for example, a part holding only a declaration or comments.
    if (!doc.document_element()) refuse("the part \"" + partName + "\" has no root element");
}

} // namespace

void parseXmlPart(pugi::xml_document& doc, const std::string& bytes, const std::string& partName,
                  bool textInElements) {
    parse(doc, bytes, nullptr, partName, textInElements);
}

void parseXmlPartInPlace(pugi::xml_document& doc, std::string& bytes, const std::string& partName,
                         bool textInElements) {
    parse(doc, bytes, bytes.data(), partName, textInElements);
}

void elementTextToNode(pugi::xml_node element) {
    // Anything other than an element, and an element with an empty value, is left unchanged.
    if (element.type() != pugi::node_element || !*element.value()) return;
    // A copy, since the element's own value is emptied below.
    const std::string text = element.value();
    // The node is made before the element lets go of its value: a failure leaves it as it was.
    pugi::xml_node node = element.prepend_child(pugi::node_pcdata);
    if (!node.set_value(text.c_str())) {
        element.remove_child(node);
        throw std::bad_alloc();
    }
    element.text().set("");
}

void declareUtf8(pugi::xml_document& doc) {
    const pugi::xml_node declaration = doc.first_child();
    if (declaration.type() != pugi::node_declaration) return;
    // Only an encoding attribute that is present is changed; a declaration without one already
    // means UTF-8 and stays as it is.
    if (pugi::xml_attribute encoding = declaration.attribute("encoding")) encoding.set_value("UTF-8");
}

namespace {

void write(pugi::xml_writer& out, std::string_view text) {
    out.write(text.data(), text.size());
}

} // namespace

void writeEscaped(pugi::xml_writer& out, std::string_view text, bool attribute) {
    // from marks the first byte not yet written, so each stretch needing no escape goes out in one
    // write.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char* entity = nullptr;
        // Holds "&#", two digits, ";" and a NUL. Since c is below 32, two decimal digits always
        // suffice: 9 gives "&#09;" and 31 gives "&#31;".
        char reference[6];
        if (c == '&') {
            entity = "&amp;";
        } else if (c == '<') {
            entity = "&lt;";
        } else if (c == '>' && !attribute) {
            entity = "&gt;";
        } else if (c == '"' && attribute) {
            entity = "&quot;";
        } else if (c < 32 && (attribute || (c != '\t' && c != '\n' && c != '\r'))) {
            reference[0] = '&', reference[1] = '#', reference[2] = char('0' + c / 10);
            reference[3] = char('0' + c % 10), reference[4] = ';', reference[5] = 0;
            entity = reference;
        }
        // Bytes from 0x80 up pass unchanged, so multi-byte UTF-8 is written as it is.
        if (!entity) continue;
        out.write(text.data() + from, i - from);
        write(out, entity);
        from = i + 1;
    }
    // Writes what follows the last entity, or the whole of text when there was none.
    out.write(text.data() + from, text.size() - from);
}

void writeStartTag(pugi::xml_writer& out, pugi::xml_node element, std::string_view extra) {
    write(out, "<");
    // Names are written raw; only values are escaped.
    write(out, element.name());
    for (pugi::xml_attribute a : element.attributes()) {
        write(out, " ");
        write(out, a.name());
        write(out, "=\"");
        writeEscaped(out, a.value(), true);
        write(out, "\"");
    }
    // extra goes out raw after the last attribute, so it must bring its own leading space.
    write(out, extra);
    write(out, ">");
}

} // namespace kv::word
