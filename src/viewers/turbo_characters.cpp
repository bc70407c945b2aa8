#include "viewers/turbo_characters.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/app_info.h"
#include "core/keyed_settings.h"
#include "core/unicode_helpers.h"
#include "platform/message_box.h"
#include "platform/process_runner.h"
#include "viewers/uni_fonts.h"

#include <algorithm>

namespace kv::viewers {

std::array<std::int32_t, 32> Win1252ToUnicode{};
std::array<std::int32_t, 9002> UnicodeToWin1252{};

namespace {

// The only codes Windows-1252 moves to the bytes 128 to 159 lie between these two.
constexpr std::int32_t FirstMovedCode = 338; // U+0152
constexpr std::int32_t LastMovedCode = 8482; // U+2122

// A whole decimal number (a sign allowed, spaces, tabs and a CR around it).
bool wholeNumber(TextView text, long long& value) {
    const Text t = trimWhite(text);
    if (t.empty()) return false;
    const std::size_t digits = t[0] == u'-' || t[0] == u'+' ? 1 : 0;
    if (digits == t.size()) return false;
    if (!std::all_of(t.begin() + std::ptrdiff_t(digits), t.end(),
                     [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return false;
    return parseInt(t, value);
}

} // namespace

GridPos CodeToGridPos(std::int32_t g) {
    return GridPos{g / 10 + 1, g % 10 + 1};
}

std::int32_t GridPosToCode(int row, int col) {
    return row * 10 + col - 11;
}

void InitWin1252Tables() {
    Win1252ToUnicode.fill(0);
    UnicodeToWin1252.fill(0);
    for (std::int32_t b = 128; b <= 159; ++b) {
        const std::int32_t code = Cp1252ByteToUnicode(b);
        Win1252ToUnicode[std::size_t(b - 128)] = code;
        if (code > 0 && code < std::int32_t(UnicodeToWin1252.size())) UnicodeToWin1252[std::size_t(code)] = b;
    }
}

std::int32_t win1252ByteOf(std::int32_t code) {
    if (code < FirstMovedCode || code > LastMovedCode) return 0;
    if (Win1252ToUnicode[0] == 0) InitWin1252Tables();
    return UnicodeToWin1252[std::size_t(code)];
}

Text Win1252CodeText(std::int32_t code) {
    const std::int32_t b = win1252ByteOf(code);
    return numberText(b ? b : code);
}

Text characterToolTip(std::int32_t code, long number) {
    return numberText(code) + u" (U+" + HexCode(code) + u")\r\rCharacter No. " + numberText(number);
}

TurboCharacters::TurboCharacters()
    : charByCode_(std::size_t(CodeSlots), -1), charIndexByCode_(std::size_t(BmpCodes)) {}

std::int32_t TurboCharacters::gridCodeOf(TextView entry) const {
    const std::int32_t code = CodePointOfText(entry);
    if (encoding_ == TvEncoding::Win1252U) {
        if (const std::int32_t b = win1252ByteOf(code)) return b;
    }
    return code;
}

void TurboCharacters::build(const std::vector<Text>& bmp, const std::vector<Text>& beyond,
                            bool companionAnswered, TvLayout layout, TvEncoding encoding) {
    layout_ = layout;
    encoding_ = encoding;
    // Only the codes the last build set need emptying.
    for (std::int32_t code : filledCodes_)
        charByCode_[std::size_t(code)] = -1;
    filledCodes_.clear();
    // A later character of the same code replaces an earlier one: under Win1252+U the character of
    // a byte replaces the control of the same number.
    for (std::size_t k = 0; k < bmp.size(); ++k) {
        const std::int32_t g = gridCodeOf(bmp[k]);
        if (g < 0 || g >= BmpCodes) continue;
        if (charByCode_[std::size_t(g)] < 0) filledCodes_.push_back(g);
        charByCode_[std::size_t(g)] = std::int32_t(k);
    }
    // One upward pass: the first plane's characters in code order, and each code's neighbours.
    std::vector<Text> present;
    present.reserve(bmp.size() + beyond.size());
    std::int32_t j = 0;
    for (std::int32_t i = 0; i < BmpCodes; ++i) {
        std::int32_t& at = charByCode_[std::size_t(i)];
        if (at >= 0) {
            present.push_back(bmp[std::size_t(at)]);
            at = j;
            charIndexByCode_[std::size_t(i)] = {j, j + 1};
            ++j;
        } else {
            charIndexByCode_[std::size_t(i)] = {j - 1, j + 1};
        }
    }
    for (const Text& entry : beyond) {
        const std::int32_t code = CodePointOfText(entry);
        if (code < BmpCodes || code >= CodeSlots) continue;
        if (charByCode_[std::size_t(code)] < 0) filledCodes_.push_back(code);
        charByCode_[std::size_t(code)] = std::int32_t(present.size());
        present.push_back(entry);
    }
    present_ = std::move(present);
    const long n = count();
    if (layout_ == TvLayout::Consolidated)
        rows_ = int(n % 10 == 0 ? n / 10 + 1 : n / 10 + 2);
    else
        rows_ = companionAnswered ? PositionalRowsAll : PositionalRowsBmp;
}

std::int32_t TurboCharacters::entryAtCode(std::int32_t code) const {
    return code >= 0 && code < CodeSlots ? charByCode_[std::size_t(code)] : -1;
}

std::pair<std::int32_t, std::int32_t> TurboCharacters::charIndexByCode(std::int32_t code) const {
    if (code < 0 || code >= BmpCodes) return {0, 0};
    const auto& pair = charIndexByCode_[std::size_t(code)];
    return {pair[0], pair[1]};
}

std::int32_t TurboCharacters::entryOfCell(int row, int col) const {
    if (row < 1 || row >= rows_ || col < 1 || col > 10) return -1;
    const std::int32_t g = GridPosToCode(row, col);
    if (layout_ == TvLayout::Consolidated) return g < count() ? g : -1;
    return entryAtCode(g);
}

Text TurboCharacters::cellText(int row, int col) const {
    const std::int32_t k = entryOfCell(row, col);
    return k < 0 ? Text() : present_[std::size_t(k)];
}

Text TurboCharacters::cellToolTip(int row, int col) const {
    const std::int32_t k = entryOfCell(row, col);
    if (k < 0) return {};
    // Consolidated cells name the character's own code; Positional ones the code they stand at.
    const std::int32_t code = layout_ == TvLayout::Consolidated ? CodePointOfText(present_[std::size_t(k)])
                                                                : GridPosToCode(row, col);
    return characterToolTip(code, k + 1);
}

Text TurboCharacters::rowLabel(int row) {
    return numberText(10LL * row - 10) + u"-" + numberText(10LL * row - 1);
}

Text TurboCharacters::cornerText() const {
    return numberText(count()) + u"\r\ncharacters";
}

GridPos TurboCharacters::cellOfEntry(std::size_t n) const {
    if (layout_ == TvLayout::Consolidated) return GridPos{int(n / 10) + 1, int(n % 10) + 1};
    return CodeToGridPos(gridCodeOf(present_.at(n)));
}

Text CompanionFolder() {
    return GetBaseFolder(u"dodirer") + u"execs/Rovash/";
}

bool readExchangeText(TextView text, std::vector<std::int32_t>& codes) {
    codes.clear();
    if (text.empty() || text[0] == u'\r') return false;
    std::vector<Text> lines = split(text, u"\n");
    lines.pop_back(); // the text after the last LF
    for (const Text& line : lines) {
        long long value = 0;
        if (!wholeNumber(line, value)) throw FailureError(failure_no::TypeMismatch, u"Type mismatch");
        if (value >= BmpCodes && value < CodeSlots) codes.push_back(std::int32_t(value));
    }
    return true;
}

namespace {

// Steps 2 and 3: the first plane's characters from the font's ranges that the font viewers show.
std::vector<Text> bmpCharacters(TextView fontName, TurboLoadSteps& steps) {
    std::vector<platform::CodeRange> ranges = faceUnicodeRanges(fontName);
    if (ranges.empty()) {
        const Text family = steps.familyOfStyle(fontName);
        if (!family.empty()) ranges = faceUnicodeRanges(family);
    }
    if (ranges.empty()) throw FailureError(failure_no::InvalidCall, u"The font has no Unicode ranges");
    std::vector<Text> chars;
    for (const platform::CodeRange& r : ranges) {
        for (std::int32_t c = r.first; c < std::int32_t(r.first) + r.count; ++c)
            if (c < BmpCodes && isShownFontCharacter(std::uint32_t(c))) chars.emplace_back(1, char16_t(c));
        steps.yield();
    }
    return chars;
}

// Step 4: the companion's characters; `answered` when its file held a result.
std::vector<Text> companionCharacters(TextView fontName, TurboLoadSteps& steps, bool& answered) {
    answered = false;
    const Text family = steps.companionFamily(fontName);
    const Text folder = CompanionFolder();
    const platform::RunOutcome outcome =
        platform::runHidden(folder + CompanionFileName, {CompanionLeadMarker, family, CompanionTailMarker},
                            folder, CompanionTimeoutMs);
    if (outcome == platform::RunOutcome::NotStarted) {
        platform::showMessageBox(
            u"Unable to fetch characters other than those in BMP (Basic Multilingual Plane) "
            u"for this font, in a reasonably quick time. So, please do try some time later.",
            AppTitle);
        return {};
    }
    Text text;
    long encoding = 0;
    // Room for every code point above U+FFFF, one a line, which a font may map.
    ReadTextFileAnyEncoding(folder + ExchangeFileName, text, encoding, false, false,
                            std::uintmax_t{16} << 20);
    std::vector<std::int32_t> codes;
    answered = readExchangeText(text, codes);
    std::vector<Text> chars;
    chars.reserve(codes.size());
    for (std::int32_t code : codes)
        chars.push_back(CodePointToText(code));
    return chars;
}

void resetExchangeFile() {
    WriteTextFileInEncoding(CompanionFolder() + ExchangeFileName, ExchangeResetText, EncodingUtf16LeBom);
}

} // namespace

bool LoadFontCharacters(TextView fontName, const TurboLoadOptions& options, TurboCharacters& table,
                        TurboLoadSteps& steps) {
    try {
        std::vector<Text> bmp = bmpCharacters(fontName, steps);
        bool answered = false;
        std::vector<Text> beyond;
        if (!options.fromBmpOnly) beyond = companionCharacters(fontName, steps, answered);
        resetExchangeFile();
        table.build(bmp, beyond, answered, options.layout, options.encoding);
        return true;
    } catch (...) {
        skipOnFailure([] { resetExchangeFile(); });
        ReportProblem(u"tv-GFM");
        return false;
    }
}

} // namespace kv::viewers
