// The master LFK list: the finalizer's grid, one LFK per row in LFK order, the rows after the
// Show Upto count hidden; the hidden lists that the first load builds (the language list, the LFKs
// found in the map folder and not yet listed, the listed LFKs without a map file); and the list
// files that keep orderings of the LFKs.
#pragma once

#include "base/text.h"
#include "lfk/lfk_grid.h"

#include <vector>

namespace kv::lfk {

// Columns of the master list.
inline constexpr int NoColumn = 0;
inline constexpr int LanguageColumn = 1;
inline constexpr int FontEncodingColumn = 2;
inline constexpr int KeyboardLayoutColumn = 3;
inline constexpr int MoveToColumn = 4;
inline constexpr int TopColumn = 5;
inline constexpr int BottomColumn = 6;
inline constexpr int UpColumn = 7;
inline constexpr int DownColumn = 8;
inline constexpr int HotkeyKeyColumn = 9;
inline constexpr int HelpColumn = 11;
inline constexpr int MasterListColumns = 12;
// The column of the select digits: a program-wide value that the keyboard hook reads; the
// finalizer's load step sets it.
extern int HotkeyDigitColumn;

// The drop-down items of the digit column.
inline constexpr TextView HotkeyDigitItems = u"1|2|3|4|5|6|7|8|9";

// Path of a list file: TypingDataFolder + "inps/Settings-Lfks-" + name + ".txt".
Text lfkListFilePath(TextView name);

class LfkMasterList {
  public:
    LfkMasterList(LfkGrid& grid, LfkCombo& upto, LfkCombo& goTo) : flx1(grid), cbxUpto(upto), cbxGoTo(goTo) {}

    void ScanLfkMapFolder();
    void SaveLfkList(TextView name);
    void LoadLfkList(TextView name);
    void LoadLfkListFast(TextView name);
    void RenumberLfkRows();
    void ClearLfkGridText();
    // Writes the language filter's items without the first ("All Languages") and the last
    // ("Except Tamil") to "inps/AllTheLangNames.txt".
    void WriteAllTheLangNames(const std::vector<Text>& filterItems);

    // The LFK key of a row: its three key columns joined by "-".
    Text rowKey(int row) const;
    // The number of finalized LFKs: the number shown by the selected item of cbxUpto (0 for none).
    int ShowUptoCount() const;
    // Writes r into the "No." and digit cells of row r, with the digit's drop-down cue on rows 1 to
    // 9 only.
    void numberRow(int r);

    LfkGrid& flx1;
    LfkCombo& cbxUpto;
    LfkCombo& cbxGoTo;
    std::vector<Text> lbxAfresh;
    std::vector<Text> lbxAbsent;
    std::vector<Text> lbxLangNames;
    bool firstLoadDone = false;
    bool finalizedJustLoaded = false;

  private:
    struct ListFile {
        std::vector<Text> lines; // the LFK lines 0..U-1
        int count = 0;           // the Show Upto count, clamped to the number of LFK lines
        bool countRead = false;  // else every LFK counts as shown
    };
    // A list that cannot be read, or a line of it, is noted with what is wrong; what can be read
    // of it is kept.
    static ListFile readListFile(TextView name);
    // The fast load's work on the rows there are.
    void loadListOverRows(TextView name);
    void writeKeyColumns(int row, TextView key);
    void writeFixedTexts(int row);
};

} // namespace kv::lfk
