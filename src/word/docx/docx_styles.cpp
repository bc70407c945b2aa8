/*
 * Works out the character format a run shows and writes format changes back into run properties.
 * load must run first: it maps style ids to their basedOn links and run properties, records the
 * document defaults, the default paragraph style and the theme's major and minor fonts. resolve
 * then reads the run's own properties, its run style's chain, its paragraph style's chain and the
 * defaults, nearest first, with the first level naming a property deciding it. applyChange goes
 * the other way, adding children to a run's properties in the schema's order so that resolve reads
 * them back.
 */
#include "word/docx/docx_styles.h"

#include "word/docx/xml_part.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace kv::word {

namespace {

// Each namespace is given in its transitional and its strict form, and prefixBoundTo accepts
// either URI of a pair.
constexpr const char* MainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* MainNsStrict = "http://purl.oclc.org/ooxml/wordprocessingml/main";
constexpr const char* DrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* DrawingNsStrict = "http://purl.oclc.org/ooxml/drawingml/main";

// The order the schema gives the children of run properties.
constexpr std::array<const char*, 40> RunPropertyOrder = {"rStyle",
                                                          "rFonts",
                                                          "b",
                                                          "bCs",
                                                          "i",
                                                          "iCs",
                                                          "caps",
                                                          "smallCaps",
                                                          "strike",
                                                          "dstrike",
                                                          "outline",
                                                          "shadow",
                                                          "emboss",
                                                          "imprint",
                                                          "noProof",
                                                          "snapToGrid",
                                                          "vanish",
                                                          "webHidden",
                                                          "color",
                                                          "spacing",
                                                          "w",
                                                          "kern",
                                                          "position",
                                                          "sz",
                                                          "szCs",
                                                          "highlight",
                                                          "u",
                                                          "effect",
                                                          "bdr",
                                                          "shd",
                                                          "fitText",
                                                          "vertAlign",
                                                          "rtl",
                                                          "cs",
                                                          "em",
                                                          "lang",
                                                          "eastAsianLayout",
                                                          "specVanish",
                                                          "oMath",
                                                          "rPrChange"};

// The rank is the index in RunPropertyOrder; a name not in the list gets -1, which ensureChild
// never counts as ranking after the child it inserts.
int rankOf(const char* local) {
    for (std::size_t i = 0; i < RunPropertyOrder.size(); ++i)
        if (std::strcmp(RunPropertyOrder[i], local) == 0) return static_cast<int>(i);
    return -1;
}

// An element without val is on; only "0", "false" and "off" turn it off, and any other value,
// unknown ones too, counts as on.
bool onOff(pugi::xml_node n, const WordNames& names) {
    const pugi::xml_attribute v = n.attribute(names.w("val").c_str());
    if (!v) return true;
    const std::string s = v.value();
    return !(s == "0" || s == "false" || s == "off");
}

// The red byte lands lowest: "FF8000" gives r=255, g=128, b=0, so 255 + 256*128 = 33023. "auto", a
// length other than six, or digits sscanf cannot read all three of give ColorAutomatic.
long parseColor(const char* hex) {
    if (std::strcmp(hex, "auto") == 0 || std::strlen(hex) != 6) return ColorAutomatic;
    unsigned r = 0, g = 0, b = 0;
    if (std::sscanf(hex, "%2x%2x%2x", &r, &g, &b) != 3) return ColorAutomatic;
    return static_cast<long>(r + 256 * g + 65536 * b);
}

// The inverse of parseColor, low byte first: 33023 gives "FF8000". Anything outside 0 to 0xFFFFFF,
// ColorAutomatic among them if it is negative, is written as "auto".
std::string colorText(long color) {
    if (color < 0 || color > 0xFFFFFF) return "auto";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                  static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
    return buf;
}

// A property resolve has found so far; each field is set by the nearest level naming it and never
// overwritten, and one still empty after every level takes its default.
struct Partial {
    std::optional<Text> name, nameHAnsi, nameBi, language;
    std::optional<bool> bold, boldBi, italic, italicBi, complexScript, rtl, hintCs;
    std::optional<long> color, size, sizeBi;
};

// The typeface of a theme font, or with an empty one its font for the Tamil script: a theme made
// for every language (python-docx's, Word's own) names no one complex-script font and gives each
// script its own, and the complex-script text this program works on is Tamil.
Text themeTypeface(pugi::xml_node fonts, const std::string& a, const char* slot) {
    // The slot's element is looked up under the theme's own prefix, such as "a:latin".
    const char* typeface = fonts.child((a + slot).c_str()).attribute("typeface").value();
    // A slot with a named typeface, or any slot but "cs", returns what it names even when that is
    // empty; only an empty complex-script slot falls back to the per-script fonts.
    if (*typeface || std::strcmp(slot, "cs") != 0) return fromUtf8(typeface);
    const std::string font = a + "font"; // the iteration keeps the name's pointer
    for (pugi::xml_node f : fonts.children(font.c_str()))
        if (std::strcmp(f.attribute("script").value(), "Taml") == 0)
            return fromUtf8(f.attribute("typeface").value());
    return {};
}

} // namespace

// Only the root's own attributes are searched, so a binding declared further down is not seen and
// the fallback is used. A default namespace gives an empty prefix and "xmlns:x" gives "x:"; an
// attribute that merely has the URI as its value and declares nothing is passed over.
std::string prefixBoundTo(pugi::xml_node root, const char* uri, const char* uri2,
                          const std::string& fallback) {
    for (pugi::xml_attribute a : root.attributes()) {
        const std::string n = a.name();
        if (std::strcmp(a.value(), uri) != 0 && std::strcmp(a.value(), uri2) != 0) continue;
        if (n == "xmlns") return "";
        if (n.rfind("xmlns:", 0) == 0) return n.substr(6) + ":";
    }
    return fallback;
}

WordNames::WordNames(pugi::xml_node root) : prefix_(prefixBoundTo(root, MainNs, MainNsStrict, "w:")) {}

// With the prefix "w:", "w:b" gives "b" and "m:oMath" gives nullptr. With no prefix, any name
// holding a colon is taken as outside the main namespace.
const char* WordNames::local(pugi::xml_node n) const {
    const char* name = n.name();
    if (prefix_.empty()) return std::strchr(name, ':') ? nullptr : name;
    return std::strncmp(name, prefix_.c_str(), prefix_.size()) == 0 ? name + prefix_.size() : nullptr;
}

// Everything loaded before is cleared first, so loading again never keeps a style the new part
// lacks.
void StyleSheet::load(const pugi::xml_document& styles, const pugi::xml_document& theme) {
    styles_.clear();
    themeFonts_.clear();
    defaultParagraphStyle_.clear();
    const pugi::xml_node root = styles.document_element();
    names_ = WordNames(root);
    const auto w = [this](const char* l) { return names_.w(l); };
    defaults_ = root.child(w("docDefaults").c_str()).child(w("rPrDefault").c_str()).child(w("rPr").c_str());
    const std::string styleName = w("style");
    for (pugi::xml_node s : root.children(styleName.c_str())) {
        const std::string id = s.attribute(w("styleId").c_str()).value();
        // A styleId met twice keeps its last definition.
        styles_[id] = Style{s.child(w("basedOn").c_str()).attribute(w("val").c_str()).value(),
                            s.child(w("rPr").c_str())};
        const std::string type = s.attribute(w("type").c_str()).value();
        const std::string isDefault = s.attribute(w("default").c_str()).value();
        // Where several paragraph styles claim to be the default, the last wins.
        if (type == "paragraph" && (isDefault == "1" || isDefault == "true" || isDefault == "on"))
            defaultParagraphStyle_ = id;
    }
    const pugi::xml_node themeRoot = theme.document_element();
    const std::string a = prefixBoundTo(themeRoot, DrawingNs, DrawingNsStrict, "a:");
    const pugi::xml_node scheme =
        themeRoot.child((a + "themeElements").c_str()).child((a + "fontScheme").c_str());
    // The keys built here, such as "majorAscii" or "minorBidi", are the values the rFonts theme
    // attributes carry, which resolve looks up in themeFonts_.
    for (const char* major : {"major", "minor"}) {
        const pugi::xml_node fonts = scheme.child((a + major + "Font").c_str());
        const Text latin = themeTypeface(fonts, a, "latin");
        themeFonts_[std::string(major) + "Ascii"] = latin;
        themeFonts_[std::string(major) + "HAnsi"] = latin;
        themeFonts_[std::string(major) + "EastAsia"] = themeTypeface(fonts, a, "ea");
        themeFonts_[std::string(major) + "Bidi"] = themeTypeface(fonts, a, "cs");
    }
}

// Styles are followed from id through basedOn, nearest first, stopping at an empty id, an unknown
// one, or after 32 steps, so a loop such as A based on B based on A ends. A style without run
// properties adds nothing but its chain goes on.
void StyleSheet::chain(const std::string& id, std::vector<pugi::xml_node>& out) const {
    std::string cur = id;
    for (int depth = 0; depth < 32 && !cur.empty(); ++depth) { // a style loop ends here
        auto it = styles_.find(cur);
        if (it == styles_.end()) return;
        if (it->second.rPr) out.push_back(it->second.rPr);
        cur = it->second.basedOn;
    }
}

CharacterFormat StyleSheet::resolve(pugi::xml_node runProps, pugi::xml_node paragraphProps,
                                    const WordNames& names) const {
    // Document nodes use the document's prefix, style nodes the style part's.
    std::vector<std::pair<pugi::xml_node, const WordNames*>> levels;
    if (runProps) levels.push_back({runProps, &names});
    std::vector<pugi::xml_node> styleNodes;
    chain(runProps.child(names.w("rStyle").c_str()).attribute(names.w("val").c_str()).value(), styleNodes);
    const pugi::xml_attribute pStyle =
        paragraphProps.child(names.w("pStyle").c_str()).attribute(names.w("val").c_str());
    // A pStyle element with an empty val still counts as given: it chains nothing and the default
    // paragraph style is not used.
    chain(pStyle ? pStyle.value() : defaultParagraphStyle_, styleNodes);
    for (pugi::xml_node n : styleNodes)
        levels.push_back({n, &names_});
    if (defaults_) levels.push_back({defaults_, &names_});

    Partial p;
    for (const auto& level : levels) {
        // Named, not bound: the lambdas below capture them.
        const pugi::xml_node node = level.first;
        const WordNames* const nm = level.second;
        const auto w = [nm](const char* l) { return nm->w(l); };
        if (pugi::xml_node fonts = node.child(w("rFonts").c_str())) {
            // On one level a theme attribute takes precedence over the plain font name. A theme
            // font the theme does not define still fills the slot, with empty text, so farther
            // levels are not consulted for it.
            auto slot = [&](std::optional<Text>& into, std::initializer_list<const char*> themeAttrs,
                            const char* attr) {
                if (into) return;
                for (const char* themeAttr : themeAttrs) {
                    if (pugi::xml_attribute t = fonts.attribute(w(themeAttr).c_str())) {
                        auto it = themeFonts_.find(t.value());
                        into = it == themeFonts_.end() ? Text() : it->second;
                        return;
                    }
                }
                if (pugi::xml_attribute f = fonts.attribute(w(attr).c_str())) into = fromUtf8(f.value());
            };
            slot(p.name, {"asciiTheme"}, "ascii");
            slot(p.nameHAnsi, {"hAnsiTheme"}, "hAnsi");
            // Both spellings of the complex-script theme attribute are accepted.
            slot(p.nameBi, {"cstheme", "csTheme"}, "cs");
            // Any hint settles hintCs for all farther levels; only "cs" makes it true.
            if (!p.hintCs)
                if (pugi::xml_attribute h = fonts.attribute(w("hint").c_str()))
                    p.hintCs = std::strcmp(h.value(), "cs") == 0;
        }
        const auto toggle = [&](std::optional<bool>& into, const char* local) {
            if (!into)
                if (pugi::xml_node b = node.child(w(local).c_str())) into = onOff(b, *nm);
        };
        toggle(p.bold, "b");
        toggle(p.boldBi, "bCs");
        toggle(p.italic, "i");
        toggle(p.italicBi, "iCs");
        toggle(p.complexScript, "cs");
        toggle(p.rtl, "rtl");
        // A size that is missing, zero, negative or not a number is passed over, and a farther
        // level may give it.
        const auto halfPoints = [&](std::optional<long>& into, const char* local) {
            if (into) return;
            if (pugi::xml_node n = node.child(w(local).c_str()))
                if (const long v = n.attribute(w("val").c_str()).as_int(); v > 0) into = v;
        };
        halfPoints(p.size, "sz");
        halfPoints(p.sizeBi, "szCs");
        if (!p.color)
            if (pugi::xml_node c = node.child(w("color").c_str()))
                p.color = parseColor(c.attribute(w("val").c_str()).value());
        if (!p.language)
            if (pugi::xml_node l = node.child(w("lang").c_str()))
                if (pugi::xml_attribute v = l.attribute(w("val").c_str())) p.language = fromUtf8(v.value());
    }
    CharacterFormat f;
    f.name = p.name.value_or(Text());
    // A run that names only its ascii font (as some writers do) shows the rest of its Latin text in it.
    f.nameHAnsi = p.nameHAnsi.value_or(f.name);
    f.nameBi = p.nameBi.value_or(Text());
    f.bold = p.bold.value_or(false);
    f.boldBi = p.boldBi.value_or(false);
    f.italic = p.italic.value_or(false);
    f.italicBi = p.italicBi.value_or(false);
    // A run is taken as complex script when either cs or rtl resolves on.
    f.complexScript = p.complexScript.value_or(false) || p.rtl.value_or(false);
    f.hintCs = p.hintCs.value_or(false);
    f.color = p.color.value_or(ColorAutomatic);
    // A size no level gives keeps the default CharacterFormat holds.
    f.size = p.size.value_or(f.size);
    f.sizeBi = p.sizeBi.value_or(f.sizeBi);
    f.language = p.language.value_or(Text());
    return f;
}

namespace {

// An existing child is reused; a new one goes before the first child of a later rank, keeping the
// schema order. For example "i" added to rFonts, b and sz lands before sz. Children outside the
// main namespace or not in RunPropertyOrder are stepped over.
pugi::xml_node ensureChild(pugi::xml_node parent, const char* local, const WordNames& names) {
    const std::string qname = names.w(local);
    if (pugi::xml_node existing = parent.child(qname.c_str())) return existing;
    const int rank = rankOf(local);
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        const char* l = names.local(c);
        if (l && rankOf(l) > rank) return parent.insert_child_before(qname.c_str(), c);
    }
    return parent.append_child(qname.c_str());
}

void setAttr(pugi::xml_node n, const std::string& name, const std::string& value) {
    pugi::xml_attribute a = n.attribute(name.c_str());
    if (!a) a = n.append_attribute(name.c_str());
    a.set_value(value.c_str());
}

// On is written by removing val, as onOff reads an absent val as on; off is written as "0".
void setOnOff(pugi::xml_node n, bool on, const WordNames& names) {
    if (on)
        n.remove_attribute(names.w("val").c_str());
    else
        setAttr(n, names.w("val"), "0");
}

} // namespace

void applyChange(pugi::xml_node run, const FormatChange& change, const WordNames& names) {
    if (change.empty()) return;
    const std::string rPrName = names.w("rPr");
    pugi::xml_node rPr = run.child(rPrName.c_str());
    if (!rPr) {
        elementTextToNode(run); // the properties go before text the run holds as its value
        rPr = run.prepend_child(rPrName.c_str());
    }
    const auto w = [&](const char* l) { return names.w(l); };
    // Each slot gets the name and loses its theme attribute, since resolve lets a theme attribute
    // win over the name on the same level.
    auto setFont = [&](const Text& name, std::initializer_list<std::pair<const char*, const char*>> slots) {
        pugi::xml_node f = ensureChild(rPr, "rFonts", names);
        for (const auto& [attr, themeAttr] : slots) {
            setAttr(f, w(attr), toUtf8(name));
            f.remove_attribute(w(themeAttr).c_str());
        }
    };
    // A font named for text is the font every character of it reports and shows in, Tamil too.
    if (change.name && !change.name->empty())
        setFont(*change.name, {{"ascii", "asciiTheme"}, {"hAnsi", "hAnsiTheme"}, {"cs", "cstheme"}});
    // Applied after name, nameBi replaces the complex-script font name set just before.
    if (change.nameBi && !change.nameBi->empty()) setFont(*change.nameBi, {{"cs", "cstheme"}});
    // Bold and italic as Word's commands set them: for Latin and complex-script text alike, unless
    // the complex-script one is given on its own.
    const std::optional<bool> boldBi = change.boldBi ? change.boldBi : change.bold;
    const std::optional<bool> italicBi = change.italicBi ? change.italicBi : change.italic;
    // Each toggle is written only when the change gives it, so properties it leaves out keep what
    // the run had.
    if (change.bold) setOnOff(ensureChild(rPr, "b", names), *change.bold, names);
    if (boldBi) setOnOff(ensureChild(rPr, "bCs", names), *boldBi, names);
    if (change.italic) setOnOff(ensureChild(rPr, "i", names), *change.italic, names);
    if (italicBi) setOnOff(ensureChild(rPr, "iCs", names), *italicBi, names);
    // Sizes go in as the change gives them, the same half-point values resolve reads from sz and
    // szCs.
    if (change.size) setAttr(ensureChild(rPr, "sz", names), w("val"), std::to_string(*change.size));
    if (change.sizeBi) setAttr(ensureChild(rPr, "szCs", names), w("val"), std::to_string(*change.sizeBi));
    // The theme colour attributes are removed so that only val is left to give the colour.
    if (change.color) {
        pugi::xml_node c = ensureChild(rPr, "color", names);
        setAttr(c, w("val"), colorText(*change.color));
        for (const char* a : {"themeColor", "themeTint", "themeShade"})
            c.remove_attribute(w(a).c_str());
    }
    // An empty language leaves the run's lang as it was.
    if (change.language && !change.language->empty())
        setAttr(ensureChild(rPr, "lang", names), w("val"), toUtf8(*change.language));
}

// Only the two ids in the switch map to a tag; any other gives empty text.
Text languageTag(long languageId) {
    switch (languageId) {
    case 1033:
        return u"en-US";
    case 1097:
        return u"ta-IN";
    default:
        return {};
    }
}

} // namespace kv::word
