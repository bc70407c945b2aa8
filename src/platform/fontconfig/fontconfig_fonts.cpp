/*
 * Reads the installed fonts from fontconfig's current configuration into a snapshot and answers
 * family enumerations and coverage queries from it. reload gathers the system and application font
 * sets into Font entries. Each entry holds its record, a lowercased sort key, its distance from
 * the regular style and a charset reference of its own, and reload sorts the entries so that each
 * family's most regular style comes first. enumerateFonts rebuilds the snapshot on every family
 * scan but reuses it for a face's styles, and charsetOf takes the first matching entry, so the
 * coverage queries see the most regular style. A charset pointer handed out lives only until the
 * next reload replaces the snapshot.
 */
#include "platform/fontconfig/fontconfig_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace kv::platform {

namespace {

// The pattern's value of `object` in English where the font names it in several languages, else
// its first value.
Text englishValue(FcPattern* p, const char* object, const char* langObject) {
    FcChar8* value = nullptr;
    // Walks the values by index and pairs each with the language at the same index; a value whose
    // language is missing or not "en" is passed over.
    for (int i = 0; FcPatternGetString(p, object, i, &value) == FcResultMatch; ++i) {
        FcChar8* lang = nullptr;
        if (FcPatternGetString(p, langObject, i, &lang) == FcResultMatch &&
            std::string_view(reinterpret_cast<const char*>(lang)) == "en")
            return fromUtf8(reinterpret_cast<const char*>(value));
    }
    // When there is no English value it falls back to index 0, and to empty text when the pattern
    // has no value at all.
    if (FcPatternGetString(p, object, 0, &value) == FcResultMatch)
        return fromUtf8(reinterpret_cast<const char*>(value));
    return {};
}

Text stringValue(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    return FcPatternGetString(p, object, 0, &value) == FcResultMatch
               ? fromUtf8(reinterpret_cast<const char*>(value))
               : Text();
}

int intValue(FcPattern* p, const char* object, int fallback) {
    int value = 0;
    return FcPatternGetInteger(p, object, 0, &value) == FcResultMatch ? value : fallback;
}

// How far a style is from the family's regular one: upright before slanted, then the nearest width
// and weight.
int distanceFromRegular(FcPattern* p) {
    // Any slant costs 10000, each width unit off normal 10 and each weight unit 1, and a missing
    // property counts as normal. An upright style 20 width units off normal at regular weight
    // scores 200, while a slanted one at normal width and weight scores 10000.
    const int slant = intValue(p, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN ? 0 : 10000;
    return slant + std::abs(intValue(p, FC_WIDTH, FC_WIDTH_NORMAL) - FC_WIDTH_NORMAL) * 10 +
           std::abs(intValue(p, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR);
}

struct Font {
    FontRecord record;
    Text sortKey;
    int distance = 0;
    FcCharSet* charset = nullptr; // a reference of our own
};

} // namespace

struct FontconfigFontSystem::Snapshot {
    std::vector<Font> fonts; // by family, then the most regular style first

    // Gives back the references taken in add; the snapshot that reload replaces releases its
    // charsets here.
    ~Snapshot() {
        for (Font& f : fonts)
            if (f.charset) FcCharSetDestroy(f.charset);
    }
    void add(FcFontSet* set) {
        if (!set) return;
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            Font f;
            f.record.family = englishValue(p, FC_FAMILY, FC_FAMILYLANG);
            // Patterns without a family name are dropped, so every entry can be matched by face
            // name.
            if (f.record.family.empty()) continue;
            f.record.style = englishValue(p, FC_STYLE, FC_STYLELANG);
            f.record.fullName = englishValue(p, FC_FULLNAME, FC_FULLNAMELANG);
            // Without a full name, an empty or "Regular" style gives the family alone; family
            // "Foo" with style "Bold" gives "Foo Bold".
            if (f.record.fullName.empty())
                f.record.fullName = f.record.style.empty() || f.record.style == u"Regular"
                                        ? f.record.family
                                        : f.record.family + u" " + f.record.style;
            f.record.file = stringValue(p, FC_FILE);
            f.record.format = stringValue(p, FC_FONTFORMAT);
            f.sortKey = toLowerAscii(f.record.family);
            f.distance = distanceFromRegular(p);
            FcCharSet* cs = nullptr;
            // FcCharSetCopy adds a reference to the pattern's charset, and the destructor gives
            // that reference back.
            if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch && cs)
                f.charset = FcCharSetCopy(cs);
            fonts.push_back(std::move(f));
        }
    }
};

void loadFontconfigConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (!config) return;
    auto hasCacheFolder = [config] {
        FcStrList* dirs = FcConfigGetCacheDirs(config);
        const bool any = dirs && FcStrListNext(dirs);
        if (dirs) FcStrListDone(dirs);
        return any;
    };
    // Without a cache folder fontconfig's own start adds its defaults (and warns); it is left to that.
    if (FcConfigParseAndLoad(config, nullptr, FcTrue) && hasCacheFolder() && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config); // takes its own reference
    // Drops this function's own reference. Once the configuration is current it lives on through
    // fontconfig's reference; otherwise it is freed and the earlier configuration stays current.
    FcConfigDestroy(config);
}

FontconfigFontSystem::FontconfigFontSystem() = default;
FontconfigFontSystem::~FontconfigFontSystem() = default;

void FontconfigFontSystem::reload() {
    // Lets fontconfig reload its configuration when its files or font folders have changed, so the
    // new snapshot sees fonts installed since the last one.
    FcInitBringUptoDate();
    auto snapshot = std::make_unique<Snapshot>();
    FcConfig* config = FcConfigGetCurrent();
    snapshot->add(FcConfigGetFonts(config, FcSetSystem));
    snapshot->add(FcConfigGetFonts(config, FcSetApplication));
    // Sorts by lowercased family, then by distance from the regular style, then by full name. A
    // family's first entry is then its most regular style, which both enumerateFonts and charsetOf
    // rely on.
    std::stable_sort(snapshot->fonts.begin(), snapshot->fonts.end(), [](const Font& a, const Font& b) {
        if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.record.fullName < b.record.fullName;
    });
    // Replacing the snapshot destroys the old one together with its charset references, so charset
    // pointers from earlier calls must not be kept past this point.
    snapshot_ = std::move(snapshot);
}

std::vector<FontRecord> FontconfigFontSystem::enumerateFonts(TextView faceName) {
    // A family scan always rereads the fonts; a face query reloads only when there is no snapshot
    // yet.
    if (faceName.empty() || !snapshot_) reload();
    std::vector<FontRecord> out;
    const Text* lastFamily = nullptr;
    for (const Font& f : snapshot_->fonts) {
        if (faceName.empty()) {
            // Compares with the last kept family only, so within a run of a family's entries just
            // the first one, its most regular style, is reported.
            if (lastFamily && *lastFamily == f.record.family) continue;
            lastFamily = &f.record.family;
            out.push_back(f.record);
        } else if (isFaceOf(faceName, f.record)) {
            out.push_back(f.record);
        }
    }
    return out;
}

FcCharSet* FontconfigFontSystem::charsetOf(TextView faceName) {
    if (!snapshot_) reload();
    const auto it = std::find_if(snapshot_->fonts.begin(), snapshot_->fonts.end(),
                                 [&](const Font& f) { return isFaceOf(faceName, f.record); });
    // Null for an unknown face; the snapshot owns the pointer.
    return it == snapshot_->fonts.end() ? nullptr : it->charset;
}

namespace {

// Calls `covered` for each code point of the charset from `from` up, ascending, until it returns
// false. The charset comes in pages of 256 code points, a bit per code point.
template <class F> void forEachCodePoint(FcCharSet* charset, FcChar32 from, F&& covered) {
    if (!charset) return;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    for (FcChar32 base = FcCharSetFirstPage(charset, map, &next); base != FC_CHARSET_DONE;
         base = FcCharSetNextPage(charset, map, &next)) {
        // Skips pages that end below `from`: with from 0x10000, the page at 0xFF00 ends at 0xFFFF
        // and is passed over.
        if (base + 0xFF < from) continue;
        for (unsigned w = 0; w < FC_CHARSET_MAP_SIZE; ++w)
            for (unsigned bit = 0; bit < 32; ++bit) {
                const FcChar32 c = base + w * 32 + bit;
                // In the page that contains `from`, the bits below it are passed over by the c >=
                // from test.
                if ((map[w] & (1u << bit)) && c >= from && !covered(c)) return;
            }
    }
}

} // namespace

std::vector<CodeRange> FontconfigFontSystem::unicodeRanges(TextView faceName) {
    std::vector<CodeRange> ranges;
    forEachCodePoint(charsetOf(faceName), 0, [&](FcChar32 c) {
        // Code points arrive in ascending order, so the first one above U+FFFF ends the walk; none
        // of the rest would fit a 16-bit CodeRange.
        if (c > 0xFFFF) return false;
        addToRanges(ranges, c);
        return true;
    });
    return ranges;
}

std::vector<char32_t> FontconfigFontSystem::codePointsBeyondBmp(TextView faceName) {
    std::vector<char32_t> codes;
    // Starts the walk at U+10000, the first code point above the first plane.
    forEachCodePoint(charsetOf(faceName), 0x10000, [&](FcChar32 c) {
        codes.push_back(c);
        return true;
    });
    return codes;
}

} // namespace kv::platform
