/*
 * Presents the installed fonts as a tree of shell-style items with named properties.
 * fontsFolderItems asks the font system for its families and then for each family's styles. A
 * family with one style or none becomes a single item, and one with more becomes a folder item
 * that holds an item per style. fontsFolder hands out the installed folder, or else a built-in one
 * that builds that tree from the current font system on each call. FakeFontsFolder builds the same
 * item shapes for tests, and the Guid functions fill identifiers from fixed values, each cached
 * after its first use.
 */
#include "platform/fonts_folder.h"

#include <filesystem>
#include <system_error>

namespace kv::platform {

namespace {

// Optional: the built-in folder serves when no other is installed.
ServiceSlot<FontsFolder> g_folder{u"fonts folder", SlotUse::Optional};

class FontSystemFolder : public FontsFolder {
  public:
    std::vector<FontShellItem> items() override { return fontsFolderItems(fontSystem()); }
};

Text typeOf(const FontRecord& font) {
    const Text file = toLowerAscii(font.file);
    // CFF fonts and .otf files count as OpenType, and .ttf and .ttc files as TrueType, with the
    // file name compared in lower case; anything else reports the backend's format text.
    if (font.format == u"CFF" || endsWith(file, u".otf")) return u"OpenType";
    if (endsWith(file, u".ttf") || endsWith(file, u".ttc")) return u"TrueType";
    return font.format;
}

FontShellItem itemOf(const FontRecord& font) {
    std::error_code ec;
    // A file whose size cannot be read leaves the size property empty rather than failing.
    const auto bytes = std::filesystem::file_size(std::filesystem::path(toUtf8(font.file)), ec);
    return FakeFontsFolder::font(font.family, font.style, typeOf(font), font.file,
                                 ec ? Text() : fontFileSizeText(bytes));
}

// One identifier, built on first use.
void cached(Guid& out, Guid& cache, std::uint32_t d1, std::uint16_t d2, std::uint16_t d3,
            std::array<std::uint8_t, 8> d4) {
    // A cache whose first field is still zero has not been filled yet.
    if (cache.Data1 == 0) DefineGuid(cache, d1, d2, d3, d4);
    out = cache;
}

} // namespace

Text FontShellItem::property(TextView canonicalName) const {
    // The first property with exactly that name wins; an unknown name gives empty text.
    for (const auto& [name, value] : properties)
        if (name == canonicalName) return value;
    return {};
}

FontsFolder* setFontsFolder(FontsFolder* folder) {
    return g_folder.install(folder);
}

FontsFolder& fontsFolder() {
    // Built on first use and kept for the program's lifetime; each call to its items reads
    // fontSystem() again.
    static FontSystemFolder built;
    return g_folder ? *g_folder.get() : built;
}

Text fontFileSizeText(std::uintmax_t bytes) {
    // Rounds up to whole kilobytes: 1 byte shows as 1 KB, 2048 bytes as 2 KB, 2049 bytes as 3 KB,
    // and an empty file as 0 KB.
    return numberText((long long)((bytes + 1023) / 1024)) + u" KB";
}

std::vector<FontShellItem> fontsFolderItems(FontSystem& fonts) {
    std::vector<FontShellItem> items;
    for (const FontRecord& family : fonts.enumerateFonts({})) {
        const std::vector<FontRecord> styles = fonts.enumerateFonts(faceNameOf(family));
        // When the face enumeration finds nothing, the family's own record stands in for its
        // single item.
        if (styles.size() <= 1) {
            items.push_back(itemOf(styles.empty() ? family : styles.front()));
            continue;
        }
        FontShellItem folder;
        folder.folder = true;
        // The folder item carries only the family name; its children carry the per-style
        // properties.
        folder.properties = {{u"System.Fonts.FamilyName", family.family}};
        for (const FontRecord& style : styles)
            folder.children.push_back(itemOf(style));
        items.push_back(std::move(folder));
    }
    return items;
}

FontShellItem FakeFontsFolder::font(TextView family, TextView styles, TextView type, TextView file,
                                    TextView size) {
    FontShellItem item;
    item.properties = {{u"System.Fonts.FamilyName", Text(family)},
                       {u"System.Fonts.Styles", Text(styles)},
                       {u"System.Fonts.Type", Text(type)},
                       {u"System.Fonts.FileNames", Text(file)},
                       {u"System.Size", Text(size)}};
    return item;
}

FontShellItem FakeFontsFolder::family(TextView name, std::initializer_list<const char16_t*> styles,
                                      TextView fileStem, TextView size) {
    FontShellItem folder;
    folder.folder = true;
    for (const char16_t* style : styles)
        folder.children.push_back(font(name, style, u"TrueType", Text(fileStem) + style + u".ttf", size));
    return folder;
}

Guid& DefineGuid(Guid& guid, std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                 std::array<std::uint8_t, 8> data4) {
    guid.Data1 = data1;
    guid.Data2 = data2;
    guid.Data3 = data3;
    guid.Data4 = data4;
    return guid;
}

void IID_IShellItem(Guid& guid) {
    static Guid cache;
    cached(guid, cache, 0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE});
}
void IID_IEnumShellItems(Guid& guid) {
    static Guid cache;
    cached(guid, cache, 0x70629033, 0xE363, 0x4A28, {0xA5, 0x67, 0x0D, 0xB7, 0x80, 0x06, 0xE6, 0xD7});
}
void IID_IPropertyDescription(Guid& guid) {
    static Guid cache;
    cached(guid, cache, 0x6F79D558, 0x3E96, 0x4549, {0xA1, 0xD1, 0x7D, 0x75, 0xD2, 0x28, 0x88, 0x14});
}
void IID_IPropertyStore(Guid& guid) {
    static Guid cache;
    cached(guid, cache, 0x886D8EEB, 0x8CF2, 0x4446, {0x8D, 0x02, 0xCD, 0xBA, 0x1D, 0xBD, 0xCF, 0x99});
}
void BHID_EnumItems(Guid& guid) {
    static Guid cache;
    cached(guid, cache, 0x94F60519, 0x2850, 0x4924, {0xAA, 0x5A, 0xD1, 0x5E, 0x84, 0x86, 0x80, 0x39});
}
void FOLDERID_Fonts(Guid& guid) {
    static Guid cache;
    cached(guid, cache, 0xFD228CB7, 0xAE11, 0x4AE3, {0x86, 0x4C, 0x16, 0xF3, 0x91, 0x0A, 0xB8, 0xFE});
}

} // namespace kv::platform
