/*
 * Maps code values to cells of a grid with a given number of characters a row, builds cell texts
 * and tooltips, and reads or replaces single keys in the viewer's settings file under guarded,
 * tagged failure reports.
 */
#include "viewers/all_unicode.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "core/keyed_settings.h"
#include "core/unicode_helpers.h"

namespace kv::viewers {

void UvCellOfCode(std::int32_t code, int perRow, int& row, int& col) {
    row = RoundAwayFromZero(double(code) / perRow);
    // With 16 a row, code 32 gives 32 mod 16 = 0, which becomes column 16.
    col = code % perRow;
    if (col == 0) col = perRow;
}

int uvRowCount(int perRow) {
    // With 16 a row: 65535 / 16 = 4095, plus 1, plus 1 for the remainder 15, gives 4097.
    return LastUnicodeValue / perRow + 1 + (LastUnicodeValue % perRow != 0 ? 1 : 0);
}

Text uvCellText(int row, int col, int perRow) {
    // Computed in long long so a large row cannot overflow; row 2, column 1 with 16 a row gives
    // 17.
    const long long k = (long long)(row - 1) * perRow + col;
    if (row < 1 || col < 1 || col > perRow || k > LastUnicodeValue) return {};
    return Text(1, char16_t(k));
}

Text uvToolTip(std::int32_t code, int row, int col) {
    return numberText(code) + u"\r(U+" + HexCode(code) + u")\r\rR-" + numberText(row) + u" C-" +
           numberText(col);
}

Text uvSettingsPath() {
    return GetBaseFolder(u"Unicode Viewer") + u"Settings.txt";
}

std::optional<Text> GetSettingUv(TextView key) {
    return reportOnFailure(u"UV - GsUv", std::optional<Text>(), [&]() -> std::optional<Text> {
        const std::optional<Text> value = KeyedSettingsFile::read(uvSettingsPath()).value(key);
        if (!value) return std::nullopt;
        return trimSpaces(*value);
    });
}

void WriteSettingUv(TextView key, TextView value) {
    reportOnFailure(u"UV - WsUv", [&] {
        const Text path = uvSettingsPath();
        KeyedSettingsFile file = KeyedSettingsFile::readToRewrite(path);
        file.put(key, value); // a missing key: the file is written back as it was read
        // A missing file is created empty, as the viewer always did; one that cannot be read stays.
        if (!file.write(path) && !fileExists(path)) writeTextFile(path, u"", EncodingUtf16LeBom);
    });
}

} // namespace kv::viewers
