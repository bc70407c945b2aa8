// UTF-8 to UTF-16 and back in bulk, with the line breaks changed on the way.
#include "base/text.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Starting the output with '<' lets each check also show that appending keeps what the string
// already held.
Text decoded(std::string_view utf8, LineBreaks breaks) {
    Text out = u"<";
    appendFromUtf8(out, utf8, breaks);
    return out;
}

std::string encoded(TextView text, LineBreaks breaks) {
    std::string out = "<";
    appendUtf8(out, text, breaks);
    return out;
}

TEST(BulkUtf8, LineBreaks) {
    // Under ToCrLf every lone CR and lone LF becomes a CR LF pair and an existing pair stays one
    // pair, so "d\r\r\n\n\re\r" gives d followed by four pairs. CrLfToLf only turns a CR LF pair
    // into LF and leaves "\n\r" as it was.
    const std::string_view mixed = "a\rb\nc\r\nd\r\r\n\n\re\r";
    EXPECT_EQ(decoded(mixed, LineBreaks::Keep), u"<a\rb\nc\r\nd\r\r\n\n\re\r");
    EXPECT_EQ(decoded(mixed, LineBreaks::ToCrLf), u"<a\r\nb\r\nc\r\nd\r\n\r\n\r\n\r\ne\r\n");
    EXPECT_EQ(decoded(mixed, LineBreaks::CrLfToLf), u"<a\rb\nc\nd\r\n\n\re\r");
    const TextView text = u"a\rb\nc\r\nd\r\r\n\n\re\r";
    EXPECT_EQ(encoded(text, LineBreaks::Keep), "<a\rb\nc\r\nd\r\r\n\n\re\r");
    EXPECT_EQ(encoded(text, LineBreaks::ToCrLf), "<a\r\nb\r\nc\r\nd\r\n\r\n\r\n\r\ne\r\n");
    EXPECT_EQ(encoded(text, LineBreaks::CrLfToLf), "<a\rb\nc\nd\r\n\n\re\r");
}

// Long ASCII stretches go eight characters at a time: line breaks and other characters at every
// place of such a block come out as they do one character at a time.
TEST(BulkUtf8, LongAsciiStretchesAroundBreaksAndOtherCharacters) {
    for (const TextView odd : {TextView(u"\r\n"), TextView(u"\r"), TextView(u"\n"), TextView(u"\u0BA4"),
                               TextView(u"\u00E9"), TextView(u"\U0001F600")})
        for (std::size_t at = 0; at < 10; ++at) {
            // `at` runs from 0 to 9, so the first odd piece falls at every place of an eight-unit
            // block and just past it. The eleven b's and the twelve trailing letters keep ASCII
            // runs of eight or more around both copies.
            const Text text = Text(at, u'a') + Text(odd) + Text(11, u'b') + Text(odd) + u"cdefghijklmn";
            for (const LineBreaks breaks : {LineBreaks::Keep, LineBreaks::ToCrLf, LineBreaks::CrLfToLf}) {
                std::string oneByOne = "<";
                for (std::size_t i = 0; i < text.size(); ++i) {
                    // The reference is cut into single units, but a CR LF stays together so the
                    // break option sees one break, not a lone CR then a lone LF.
                    std::size_t n = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
                    // A high surrogate takes its low partner along, so the pair encodes as one
                    // four-byte character instead of two replacement characters.
                    if (text[i] >= 0xD800 && text[i] <= 0xDBFF) n = 2;
                    appendUtf8(oneByOne, TextView(text).substr(i, n), breaks);
                    i += n - 1;
                }
                EXPECT_EQ(encoded(text, breaks), oneByOne) << toUtf8(odd) << " at " << at;
            }
        }
}

TEST(BulkUtf8, MalformedInputAndSurrogates) {
    struct Case {
        const char* name;
        std::string utf8;
        Text text;
        std::size_t invalidBytes;
    } cases[] = {
        {"Tamil, a byte-order mark and a supplementary character", "\xEF\xBB\xBF\xE0\xAE\xA4\xF0\x9F\x98\x80",
         u"\uFEFF\u0BA4\U0001F600", 0},
        {"cut-off sequence before ASCII and at the end", "\xE0\xAE\n\xE0", u"\uFFFD\n\uFFFD", 3},
        {"stray continuation and bytes never used", "\x80\xC0\xFF", u"\uFFFD\uFFFD\uFFFD", 3},
        {"overlong, surrogate and past U+10FFFF: one each", "\xE0\x80\x80\xED\xA0\x80\xF4\x90\x80\x80",
         u"\uFFFD\uFFFD\uFFFD", 10},
    };
    // invalidBytes counts the bytes swallowed by replacement characters. In the last case the
    // three sequences are taken whole, 3 + 3 + 4 = 10 bytes for three U+FFFD.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromUtf8(c.utf8), c.text);
        Text out;
        std::size_t invalid = 0;
        appendFromUtf8(out, c.utf8, LineBreaks::Keep, &invalid);
        EXPECT_EQ(invalid, c.invalidBytes);
    }
    // On the encoding side a proper pair becomes one four-byte sequence, while the lone high and
    // lone low surrogates each become the three-byte encoding of U+FFFD.
    EXPECT_EQ(toUtf8(u"\U0001F600\xD800x\xDC00"), "\xF0\x9F\x98\x80\xEF\xBF\xBD"
                                                  "x\xEF\xBF\xBD");
}

// A long text converts in pieces, cut anywhere but inside a CR LF, a UTF-8 sequence or a
// surrogate pair, as it converts whole; the pieces are longer than the converters' own blocks.
TEST(BulkUtf8, PiecesConvertAsTheWhole) {
    // The text grows past 30000 bytes from lone CRs, CR LFs, LFs before a four-byte sequence and a
    // cut-off three-byte sequence, so breaks and malformed input fall on many block boundaries.
    std::string utf8;
    for (int i = 0; utf8.size() < 30000; ++i)
        utf8 += i % 7 == 0   ? "\r"
                : i % 5 == 0 ? "\r\n"
                : i % 3 == 0 ? "\n\xF0\x9F\x98\x80"
                             : "\xE0\xAE\xA4 x\xE0\xAE";
    // `whole` is the decoding with every break made CR LF, and `back` is its re-encoding with CR
    // LF made LF. Each split below must rebuild both exactly.
    const Text whole = decoded(utf8, LineBreaks::ToCrLf);
    const std::string back = encoded(whole, LineBreaks::CrLfToLf);
    for (std::size_t cut : {std::size_t(1), std::size_t(8191), std::size_t(12345)}) {
        // Steps the cut off any byte with the high bit set and off the LF of a CR LF. For example,
        // cut 1 lands on the 0xE0 lead byte after the first "\r" and moves on to 4, the space
        // after that sequence.
        while (utf8[cut] & 0x80 || (utf8[cut - 1] == '\r' && utf8[cut] == '\n'))
            ++cut;
        Text pieces = decoded(std::string_view(utf8).substr(0, cut), LineBreaks::ToCrLf);
        appendFromUtf8(pieces, std::string_view(utf8).substr(cut), LineBreaks::ToCrLf);
        EXPECT_EQ(pieces, whole) << cut;
        // The UTF-16 cut starts from the same number, kept inside the text by min, and steps past
        // low surrogates and the LF of a CR LF, so no pair is split.
        std::size_t at = std::min(whole.size() - 1, cut);
        while ((whole[at] >= 0xDC00 && whole[at] <= 0xDFFF) || (whole[at - 1] == u'\r' && whole[at] == u'\n'))
            ++at;
        std::string bytes = encoded(TextView(whole).substr(0, at), LineBreaks::CrLfToLf);
        appendUtf8(bytes, TextView(whole).substr(at), LineBreaks::CrLfToLf);
        EXPECT_EQ(bytes, back) << at;
    }
}

} // namespace
