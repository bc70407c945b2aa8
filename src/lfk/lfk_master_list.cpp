#include "lfk/lfk_master_list.h"

#include "base/failure.h"
#include "base/text_file.h"
#include "base/whole_number.h"
#include "core/data_folders.h"
#include "core/keyed_settings.h"
#include "core/list_search.h"
#include "core/string_concat.h"
#include "core/unreadable_files.h"
#include "lfk/lfk_names.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kv::lfk {

int HotkeyDigitColumn = 10;

namespace {

constexpr TextView CrLf = u"\r\n";

// Text that can be a list of language names, one a line: some name, and no character that no
// text file of names holds (control characters, the replacement for bytes that were no text,
// halves of surrogate pairs standing alone).
bool isListOfNames(TextView text) {
    return isTextContent(text) && text.find_first_not_of(u"\r\n\t ") != TextView::npos;
}
constexpr TextView MapFilePrefix = u"KorvelPlus-";

[[noreturn]] void outOfRange() {
    throw FailureError(failure_no::SubscriptOutOfRange, u"Subscript out of range");
}

// The key and the stored hotkey text of a list line (the text after the first blank).
struct ListLine {
    Text key;
    Text hotkey;
    bool hasHotkey = false;
};

ListLine parseListLine(const Text& line) {
    const std::vector<Text> parts = split(line, u" ");
    ListLine out;
    out.key = parts[0];
    if (parts.size() > 1) {
        out.hotkey = parts[1];
        out.hasHotkey = true;
    }
    return out;
}

// The hotkey rule: a line keeps its stored text unless an earlier line was dropped and it is not
// one of the file's first nine lines; then it gets its row number.
bool keepsStoredHotkey(bool dropped, int lineIndex) {
    return !dropped || lineIndex <= 8;
}

// Plain files of a folder, in name order ignoring case (the order a Windows folder lists them in;
// a Linux folder has none of its own).
std::vector<Text> plainFilesOf(TextView folder) {
    namespace fs = std::filesystem;
    std::vector<Text> names;
    std::error_code ec;
    fs::directory_iterator it(fs::path(toUtf8(folder)), ec);
    if (ec) return names;
    for (const auto& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        Text name = fromUtf8(entry.path().filename().string());
        if (!name.empty() && name[0] == u'.') continue; // hidden
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const Text& a, const Text& b) {
        const Text la = toLowerAscii(a), lb = toLowerAscii(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

Text removeIgnoringCase(TextView text, TextView part) {
    Text out;
    const Text lower = toLowerAscii(text), lowerPart = toLowerAscii(part);
    std::size_t i = 0;
    while (i < text.size()) {
        if (lower.compare(i, lowerPart.size(), lowerPart) == 0) {
            i += part.size();
            continue;
        }
        out += text[i++];
    }
    return out;
}

bool unreadableFile(TextView path) {
    const std::filesystem::path file(toUtf8(path));
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    const std::ifstream in(file, std::ios::binary);
    return !in.is_open();
}

bool containsIgnoringCase(const std::vector<Text>& keys, TextView key) {
    return findItemExact(keys, key) >= 0;
}

} // namespace

Text lfkListFilePath(TextView name) {
    return TypingDataFolder + u"inps/Settings-Lfks-" + Text(name) + u".txt";
}

Text LfkMasterList::rowKey(int row) const {
    return flx1.TextMatrix(row, LanguageColumn) + u"-" + flx1.TextMatrix(row, FontEncodingColumn) + u"-" +
           flx1.TextMatrix(row, KeyboardLayoutColumn);
}

int LfkMasterList::ShowUptoCount() const {
    const int sel = cbxUpto.curSel();
    return sel < 0 ? 0 : static_cast<int>(leadingNumberOf(cbxUpto.itemText(sel)));
}

void LfkMasterList::numberRow(int r) {
    flx1.setTextMatrix(r, NoColumn, numberText(r));
    flx1.setTextMatrix(r, HotkeyDigitColumn, numberText(r));
    flx1.setCellComboCueAt(r, HotkeyDigitColumn, r <= 9 ? 1 : 0);
}

void LfkMasterList::writeKeyColumns(int row, TextView key) {
    flx1.setTextMatrix(row, LanguageColumn, lfkLanguagePart(key));
    flx1.setTextMatrix(row, FontEncodingColumn, lfkFontEncodingPart(key));
    flx1.setTextMatrix(row, KeyboardLayoutColumn, lfkKeyboardLayoutPart(key));
}

void LfkMasterList::writeFixedTexts(int row) {
    flx1.setTextMatrix(row, UpColumn, u"\u2191");
    flx1.setTextMatrix(row, DownColumn, u"\u2193");
    flx1.setTextMatrix(row, HotkeyKeyColumn, u"'PrtScr' and ");
    flx1.setTextMatrix(row, HelpColumn, u"?");
}

void LfkMasterList::ScanLfkMapFolder() {
    std::vector<Text> names;
    skipOnFailure([&] { names = plainFilesOf(LfkMapFolder); });
    if (names.empty()) return;
    lbxAfresh.clear();
    for (const Text& name : names) {
        skipOnFailure([&] {
            if (!startsWith(name, MapFilePrefix) || contains(name, u" ") || contains(name, u"=")) return;
            if (!IsValidLfkMapFileName(name)) return;
            Text key = replaceAll(name, MapFilePrefix, u"");
            key = removeIgnoringCase(key, u".xml");
            key = removeIgnoringCase(key, u".txt");
            lbxAfresh.push_back(std::move(key));
        });
    }
}

void LfkMasterList::SaveLfkList(TextView name) {
    StringConcat text;
    int rows = 0;
    skipOnFailure([&] { rows = flx1.Rows(); });
    for (int r = 1; r < rows; ++r) {
        skipOnFailure([&] {
            text.Add(rowKey(r));
            text.Add(u" ");
            text.Add(flx1.TextMatrix(r, HotkeyDigitColumn));
            text.Add(CrLf);
        });
    }
    skipOnFailure([&] {
        if (cbxUpto.curSel() >= 0) text.Add(cbxUpto.itemText(cbxUpto.curSel()));
    });
    skipOnFailure([&] {
        const Text path = lfkListFilePath(name);
        // A list that is there but cannot be read may hold an ordering this run never saw.
        if (!unreadableFile(path)) writeTextFile(path, text.GetStr(), EncodingUtf16LeBom);
    });
}

LfkMasterList::ListFile LfkMasterList::readListFile(TextView name) {
    const Text path = lfkListFilePath(name);
    ListFile file;
    // Read as a settings file is: one that is missing, no file or damaged is noted by the reader.
    file.lines = splitLines(readSettingsDataText(path));
    while (!file.lines.empty() && trimWhite(file.lines.back()).empty())
        file.lines.pop_back();
    if (file.lines.empty()) {
        noteUnreadableFile(path, u"it holds no LFKs"); // unless the reader found worse
        return file;
    }
    std::vector<Text> faults;
    const Text last = file.lines.back();
    long long count = 0;
    if (parseInt(last, count)) {
        file.lines.pop_back();
        // A count beyond the LFK lines (never saved so) counts the lines there are.
        file.count =
            static_cast<int>(std::clamp<long long>(count, 0, static_cast<long long>(file.lines.size())));
        file.countRead = true;
    } else if (isListableLfkKey(parseListLine(last).key)) {
        faults.push_back(u"it is cut short: it ends before its Show Upto count");
    } else {
        faults.push_back(u"the Show Upto count on line " + numberText(long(file.lines.size())) +
                         u" is no number: " + last);
        file.lines.pop_back();
    }
    if (!file.countRead) file.count = static_cast<int>(file.lines.size());
    for (std::size_t j = 0; j < file.lines.size(); ++j) {
        const ListLine line = parseListLine(file.lines[j]);
        if (!line.hasHotkey && !line.key.empty())
            faults.push_back(u"\"" + line.key + u"\" on line " + numberText(long(j) + 1) +
                             u" has no select digit");
    }
    noteUnreadableFile(path, faults);
    return file;
}

void LfkMasterList::LoadLfkList(TextView name) {
    if (firstLoadDone) {
        LoadLfkListFast(name);
        return;
    }
    int counter = 0;
    try {
        const Text langNamesPath = TypingDataFolder + u"inps/LangNames.txt";
        // Read as every data file is; the list's own languages stand in for names that cannot be
        // read, and a damaged line keeps the place of its language.
        const DataFileText read = readDataFileText(langNamesPath);
        const Text langNames = read.whole ? withDamagedLinesEmptied(read.text) : Text();
        if (!read.fault.empty())
            noteUnreadableFile(langNamesPath, read.fault);
        else if (!isListOfNames(langNames))
            noteUnreadableFile(langNamesPath,
                               langNames.empty() ? u"it is empty" : u"it holds no language name");
        if (isListOfNames(langNames)) {
            for (const Text& language : splitLines(langNames)) {
                ++counter;
                lbxLangNames.push_back(language);
            }
        }
        counter = 0;
        ScanLfkMapFolder();

        const ListFile file = readListFile(name);
        const int lineCount = static_cast<int>(file.lines.size());
        flx1.setRows(lineCount + 1);
        flx1.formatHelpColumn();

        bool dropped = false;
        int r = 0;
        auto loadLine = [&](int j, bool hidden) {
            const ListLine line = parseListLine(file.lines[static_cast<std::size_t>(j)]);
            const int found = findItemExact(lbxAfresh, line.key);
            // The dropped lines' rows go at once after the last line: a row dropped at a time
            // would lay out every row again each time.
            if (found < 0) {
                lbxAbsent.push_back(line.key);
                dropped = true;
                return;
            }
            counter = ++r;
            flx1.setRowHidden(r, hidden);
            flx1.setTextMatrix(r, NoColumn, numberText(r));
            writeKeyColumns(r, line.key);
            writeFixedTexts(r);
            // A line without its digit gets the row's, as a new row does.
            if (keepsStoredHotkey(dropped, j) && line.hasHotkey) {
                flx1.setTextMatrix(r, HotkeyDigitColumn, line.hotkey);
                if (r <= 9) flx1.setCellComboCueAt(r, HotkeyDigitColumn, 1);
            } else if (keepsStoredHotkey(dropped, j)) {
                flx1.setTextMatrix(r, HotkeyDigitColumn, numberText(r));
                if (r <= 9) flx1.setCellComboCueAt(r, HotkeyDigitColumn, 1);
            } else {
                flx1.setTextMatrix(r, HotkeyDigitColumn, numberText(r));
            }
            const Text language = lfkLanguagePart(line.key);
            if (findItemExact(lbxLangNames, language) < 0) lbxLangNames.push_back(language);
            lbxAfresh.erase(lbxAfresh.begin() + found);
        };
        for (int j = 0; j < file.count; ++j)
            loadLine(j, false);
        for (int j = file.count; j < lineCount; ++j)
            loadLine(j, true);
        flx1.setRows(r + 1);

        if (!lbxAfresh.empty()) {
            flx1.setRows(flx1.Rows() + static_cast<int>(lbxAfresh.size()));
            for (const Text& key : lbxAfresh) {
                counter = ++r;
                flx1.setRowHidden(r, false);
                flx1.setTextMatrix(r, NoColumn, numberText(r));
                writeKeyColumns(r, key);
                flx1.setTextMatrix(r, HotkeyDigitColumn, numberText(r));
                if (r < 10) flx1.setCellComboCueAt(r, HotkeyDigitColumn, 1);
                writeFixedTexts(r);
            }
        }
        if (flx1.Rows() < 2) outOfRange(); // no data row left

        flx1.finishLoadLayout();
        if (name == u"Finalized") finalizedJustLoaded = true;

        const int rows = flx1.Rows();
        cbxUpto.clear();
        cbxGoTo.clear();
        for (int n = 1; n < rows; ++n) {
            counter = n;
            cbxUpto.addItem(numberText(n));
            cbxGoTo.addItem(numberText(n));
        }
        // A list whose count could not be read shows every LFK.
        const int shown = file.countRead ? file.count : rows - 1;
        cbxUpto.setCurSelQuiet(shown > rows - 1 ? rows - 2 : shown - 1);
        if (rows > 1) cbxGoTo.setCurSelQuiet(0);
        firstLoadDone = true;
    } catch (...) {
        try {
            ReportProblem(u"fl-fnl" + numberText(counter));
        } catch (...) {
        }
    }
}

void LfkMasterList::LoadLfkListFast(TextView name) {
    loadListOverRows(name);
    // Chosen from a menu: what could not be read of the list is said once it is loaded.
    sayUnreadableFiles();
}

void LfkMasterList::loadListOverRows(TextView name) {
    int r = 0;
    try {
        // The file is read before the grid is touched: a list that cannot be read leaves the
        // master list as it was.
        const ListFile file = readListFile(name);
        if (file.lines.empty()) return; // nothing could be read: the rows stay
        const int lineCount = static_cast<int>(file.lines.size());
        ClearLfkGridText();
        flx1.setRedraw(false);
        // Rows from here on were dropped and added again, or are new: they get what the first
        // load gives a row.
        int freshFrom = std::min(flx1.Rows(), lineCount + 1);
        flx1.setRows(lineCount + 1);

        bool dropped = false;
        std::vector<Text> loaded;
        auto loadLine = [&](int j, bool hidden) {
            const ListLine line = parseListLine(file.lines[static_cast<std::size_t>(j)]);
            // A key that names no possible map file (or a path) is dropped like an absent one.
            // Its row goes with the others dropped, at once after the last line.
            if (containsIgnoringCase(lbxAbsent, line.key) || !isListableLfkKey(line.key)) {
                dropped = true;
                return;
            }
            ++r;
            flx1.setRowHidden(r, hidden);
            flx1.setTextMatrix(r, NoColumn, numberText(r));
            writeKeyColumns(r, line.key);
            if (keepsStoredHotkey(dropped, j) && line.hasHotkey) {
                flx1.setTextMatrix(r, HotkeyDigitColumn, line.hotkey);
            } else {
                flx1.setTextMatrix(r, HotkeyDigitColumn, numberText(r));
            }
            loaded.push_back(line.key);
        };
        for (int j = 0; j < file.count; ++j)
            loadLine(j, false);
        for (int j = file.count; j < lineCount; ++j)
            loadLine(j, true);
        flx1.setRows(r + 1);
        freshFrom = std::min(freshFrom, r + 1);

        // The LFKs the first load found new, unless this list already names them.
        for (const Text& key : lbxAfresh) {
            if (containsIgnoringCase(loaded, key)) continue;
            flx1.setRows(flx1.Rows() + 1);
            ++r;
            flx1.setRowHidden(r, false);
            flx1.setTextMatrix(r, NoColumn, numberText(r));
            writeKeyColumns(r, key);
            flx1.setTextMatrix(r, HotkeyDigitColumn, numberText(r));
        }
        freshFrom = std::max(freshFrom, 1);
        for (int row = freshFrom; row < flx1.Rows(); ++row) {
            writeFixedTexts(row);
            flx1.setCellComboCueAt(row, HotkeyDigitColumn, row <= 9 ? 1 : 0);
        }
        if (flx1.Rows() > freshFrom) flx1.styleRows(freshFrom, flx1.Rows() - 1);

        if (name == u"Finalized") finalizedJustLoaded = true;
        const int shown = file.countRead ? file.count : flx1.Rows() - 1;
        if (flx1.Rows() - 1 >= shown) cbxUpto.setCurSelQuiet(shown - 1);
        flx1.setRedraw(true);

    } catch (...) {
        skipOnFailure([&] { flx1.setRedraw(true); });
        try {
            ReportProblem(u"fl-fnlfast" + numberText(r));
        } catch (...) {
        }
    }
}

void LfkMasterList::RenumberLfkRows() {
    skipOnFailure([&] { flx1.setRedraw(false); });
    int rows = 0;
    skipOnFailure([&] { rows = flx1.Rows(); });
    for (int r = 1; r < rows; ++r) {
        skipOnFailure([&] { flx1.setTextMatrix(r, NoColumn, numberText(r)); });
        skipOnFailure([&] { flx1.setTextMatrix(r, HotkeyDigitColumn, numberText(r)); });
        skipOnFailure([&] { flx1.setCellComboCueAt(r, HotkeyDigitColumn, r <= 9 ? 1 : 0); });
    }
    skipOnFailure([&] { flx1.setRedraw(true); });
    SaveLfkList(u"Intermediate");
}

void LfkMasterList::ClearLfkGridText() {
    skipOnFailure([&] { flx1.setRedraw(false); });
    int rows = 0;
    skipOnFailure([&] { rows = flx1.Rows(); });
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c <= KeyboardLayoutColumn; ++c)
            skipOnFailure([&] { flx1.setTextMatrix(r, c, Text()); });
    skipOnFailure([&] { flx1.setCol(0); });
    skipOnFailure([&] { flx1.setRedraw(true); });
}

void LfkMasterList::WriteAllTheLangNames(const std::vector<Text>& filterItems) {
    skipOnFailure([&] {
        const int n = static_cast<int>(filterItems.size());
        if (n < 2) return;
        std::vector<Text> names(filterItems.begin() + 1, filterItems.end() - 1);
        const Text path = TypingDataFolder + u"inps/AllTheLangNames.txt";
        const Text text = join(names, CrLf);
        // Written only when it changes: a program folder the user may not write to (an install
        // for all users) then starts without a failed write.
        if (fileExists(path)) {
            long encoding = 0;
            if (readTextFile(path, false, false, &encoding) == text && encoding == EncodingUtf16LeBom) return;
        }
        writeTextFile(path, text, EncodingUtf16LeBom);
    });
}

} // namespace kv::lfk
