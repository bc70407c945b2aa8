/*
 * Converts a text of characters between vertical and horizontal layouts while adding or dropping
 * each character's value, and describes the character at a caret by its Unicode and Windows-1252
 * values. Font sizes step through a fixed list, and the font viewer's explanation is built around
 * the site address and a folder.
 */
#include "viewers/character_layouts.h"

#include "core/app_info.h"
#include "core/unicode_helpers.h"
#include "viewers/font_characters.h"

#include <array>
#include <optional>

namespace kv::viewers {

namespace {

bool isTwoTabText(TextView text) {
    return contains(text, u"\t\t");
}

// The pieces of a Row with values text: without its leading space or TAB, at each TAB TAB.
std::vector<Text> twoTabPieces(TextView text) {
    if (!text.empty() && (text[0] == u' ' || text[0] == u'\t')) text.remove_prefix(1);
    return split(text, u"\t\t");
}

bool isLinesText(TextView text) {
    const std::size_t cr = text.find(u'\r');
    // A CR among the first nine units means one entry a line: "ab\tc\rd" has its CR at 4.
    return cr != TextView::npos && cr < 9;
}

std::optional<long> pieceValue(TextView piece, bool eightBit) {
    if (piece.empty()) return std::nullopt;
    return characterValue(piece[0], eightBit);
}

Text hexText(long v) {
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    Text out;
    do {
        // Digits are put in front, and the do-while yields "0" for 0; 255 gives "FF".
        out.insert(out.begin(), Digits[v % 16]);
        v /= 16;
    } while (v > 0);
    return out;
}

// Kept in ascending order, so NextFontSize steps to a neighbour in either direction.
constexpr std::array<long, 18> FontSizes = {6,  7,  8,  9,  10, 11, 12, 14, 16,
                                            18, 20, 22, 24, 26, 28, 36, 48, 72};

} // namespace

Text convertLayout(LayoutConverter converter, TextView text, bool showValues, bool eightBit,
                   const ConversionSteps& steps) {
    std::vector<Text> pieces;
    bool fromLines = false;
    switch (converter) {
    case LayoutConverter::AddValuesVertical:
    case LayoutConverter::DropValuesVertical:
        pieces = split(text, u"\r");
        break;
    case LayoutConverter::MakeVertical:
        pieces = isTwoTabText(text) ? twoTabPieces(text) : split(text, u" ");
        break;
    case LayoutConverter::MakeHorizontal:
        if (isTwoTabText(text)) {
            pieces = twoTabPieces(text);
        } else if (isLinesText(text)) {
            fromLines = true;
            pieces = split(text, u"\r");
        } else {
            pieces = split(text, u" ");
        }
        break;
    }
    if (pieces.size() > ConversionProgressThreshold && steps.showProgress) steps.showProgress();
    // Vertical without values is just the pieces joined by CR, with the last piece included.
    if (converter == LayoutConverter::MakeVertical && !showValues) return join(pieces, u"\r");

    Text out;
    out.reserve(text.size() + pieces.size() * 4);
    // The piece after the last separator is not written: "a\rb\r" splits into a, b and an empty
    // piece, and only a and b come out.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const Text& piece = pieces[i];
        const TextView first = TextView(piece).substr(0, 1);
        switch (converter) {
        case LayoutConverter::AddValuesVertical:
            // A piece with no value, such as an empty one, is left out.
            if (auto v = pieceValue(piece, eightBit)) out += piece + u"\t" + numberText(*v) + u"\r";
            break;
        case LayoutConverter::DropValuesVertical:
            out += Text(first) + u"\r";
            break;
        case LayoutConverter::MakeVertical:
            out += replaceAll(piece, u" ", u"\t") + u"\r";
            break;
        case LayoutConverter::MakeHorizontal:
            if (!showValues)
                out += Text(first) + u" ";
            else if (fromLines)
                out += replaceAll(piece, u"\t", u" ") + u"\t\t";
            else if (auto v = pieceValue(piece, eightBit))
                out += piece + u" " + numberText(*v) + u"\t\t";
            break;
        }
        if (steps.yield) steps.yield();
    }
    return out;
}

bool characterInfo(TextView text, std::size_t caret, bool eightBit, CharacterInfo& info) {
    if (eightBit && text.empty()) return false;
    // The unit before the caret is described, or the first unit when the caret is at 0. If its
    // value is 13, 32 or 9 and a unit follows the caret, that unit is described instead.
    std::size_t at = caret >= 1 ? caret - 1 : 0;
    auto valueAt = [&](std::size_t i) { return i < text.size() ? characterValue(text[i], eightBit) : 0L; };
    long v = valueAt(at);
    if ((v == 13 || v == 32 || v == 9) && caret < text.size()) v = valueAt(at = caret);
    const Text ch = at < text.size() ? Text(1, text[at]) : Text();
    if (eightBit && v == 63) {
        // No byte for it (or the question mark itself): the character is shown as Unicode.
        eightBit = false;
        v = valueAt(at);
    }
    // The value is followed by the character in round brackets, then U+ and the hex; the character
    // in square brackets follows the value when there is no 1252 byte, or the byte on its own line
    // when there is one.
    if (!eightBit) {
        const std::int32_t b = UnicodeToCp1252Byte(std::int32_t(v));
        info.text = numberText(v) + u" (" + ch + u")";
        if (b == 0) info.text += u" [" + ch + u"]";
        info.text += u"\rU+" + hexText(v);
        if (b != 0) info.text += u"\r" + numberText(b) + u" [" + ch + u"]";
    } else {
        const Text byteChar(1, cp1252ToUnicode(std::uint8_t(v)));
        info.text = numberText(v) + u" (" + byteChar + u")" + u" [" + byteChar + u"]" + u"\rU+" + hexText(v);
        if (const std::int32_t u = Cp1252ByteToUnicode(std::int32_t(v)); u != 0)
            info.text += u"\r/" + numberText(u) + u"\\";
    }
    const std::size_t open = info.text.find(u'(');
    const std::size_t close = info.text.find(u')');
    // The span starts just after the first '(' and ends at the first ')', marking the character
    // shown in round brackets.
    info.nameStart = open + 1;
    info.nameLength = close > open ? close - open - 1 : 0;
    return true;
}

// A size not in the list comes back unchanged. Direction 1 steps up, any other value steps down,
// and the ends hold: 12 up gives 14, and 72 up stays 72.
long NextFontSize(long size, int direction) {
    for (std::size_t i = 0; i < FontSizes.size(); ++i) {
        if (FontSizes[i] != size) continue;
        if (direction == 1) return i + 1 < FontSizes.size() ? FontSizes[i + 1] : size;
        return i > 0 ? FontSizes[i - 1] : size;
    }
    return size;
}

Text fontViewerExplanation(TextView lfkMapFolder) {
    // The folder is put in quotes, and the site address is put in front of two page names.
    const Text site(SiteAddress);
    return Text(u"This font viewer is related to a 'never-before-seen' feature of Korvel+ by which you can "
                u"easily "
                u"start typing in Phonetic Transliteration mode in ANY Tamil font or Tamil font encoding "
                u"which is "
                u"not already existing/included in KorvelPlus.") +
           u"This is achieved by creating simple text files of the kind you find in the folder " + u"'" +
           Text(lfkMapFolder) + u"'. " +
           u"For details on this unique and very special feature of Korvel+, please visit '" + site +
           u"anytamilfont-t.php' or '" + site + u"anytamilfont.php'." +
           u"Please note that apart from using this simple font viewer in relation to the abovementioned "
           u"unique "
           u"feature of Korvel+, you can use it for various other purposes for which you consider it useful "
           u"too.";
}

} // namespace kv::viewers
