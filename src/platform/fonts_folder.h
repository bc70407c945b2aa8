// The Fonts folder as a tree of shell items: each top-level item a single font, or a family with
// several styles as a folder whose children are the styles; each item with the display texts of
// its font properties ("System.Fonts.FamilyName", "System.Fonts.Styles", "System.Fonts.Type",
// "System.Fonts.FileNames", "System.Size"). Linux has no such folder: the backend builds it from
// the installed font system; tests install a FakeFontsFolder.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"
#include "platform/fonts.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kv::platform {

struct FontShellItem {
    bool folder = false;
    std::vector<std::pair<Text, Text>> properties; // canonical name, display text
    std::vector<FontShellItem> children;
    // The display text of a property; empty when the item has none.
    Text property(TextView canonicalName) const;
};

class FontsFolder {
  public:
    virtual ~FontsFolder() = default;
    // The top-level items in enumeration order.
    virtual std::vector<FontShellItem> items() = 0;
};

// Installs the folder (nullptr: the one built from the font system); returns the previous one.
FontsFolder* setFontsFolder(FontsFolder* folder);
FontsFolder& fontsFolder();

// The folder built from a font system: families with several styles are folders; Type is
// "OpenType" for CFF fonts and .otf files, "TrueType" for .ttf and .ttc files, else the font's
// format; Size is the file's size in whole KB ("1234 KB", no grouping).
std::vector<FontShellItem> fontsFolderItems(FontSystem& fonts);
// A file size as the folder shows it.
Text fontFileSizeText(std::uintmax_t bytes);

// Test double, installed for its lifetime.
class FakeFontsFolder : public FontsFolder {
  public:
    std::vector<FontShellItem> items() override { return tree; }
    // A single font's or a style's item.
    static FontShellItem font(TextView family, TextView styles, TextView type, TextView file, TextView size);
    // A family's folder of TrueType styles, each in the file `fileStem` + style + ".ttf".
    static FontShellItem family(TextView name, std::initializer_list<const char16_t*> styles,
                                TextView fileStem, TextView size);
    std::vector<FontShellItem> tree;

  private:
    ScopedService<FontsFolder> installed_{setFontsFolder, this};
};

// The published identifiers the Windows walk passes to the shell, kept as the values they are.
struct Guid {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0, Data3 = 0;
    std::array<std::uint8_t, 8> Data4{};
    bool operator==(const Guid&) const = default;
};
Guid& DefineGuid(Guid& guid, std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                 std::array<std::uint8_t, 8> data4);
void IID_IShellItem(Guid& guid);
void IID_IEnumShellItems(Guid& guid);
void IID_IPropertyDescription(Guid& guid);
void IID_IPropertyStore(Guid& guid);
void BHID_EnumItems(Guid& guid);
void FOLDERID_Fonts(Guid& guid);

} // namespace kv::platform
