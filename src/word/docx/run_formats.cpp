#include "word/docx/run_formats.h"

#include "word/docx/xml_part.h"

#include <cstring>
#include <string>
#include <string_view>

namespace kv::word {

void RunFormats::reset(const WordNames& names, const StyleSheet* styles) {
    names_ = names;
    styles_ = styles;
    runFormats_.clear();
    lastRunProps_ = {};
    propsFormats_.clear();
    paragraphProps_.clear();
    spacesAlike_.clear();
}

// The format of a piece in a run (styles_ set), or with props of its characters.
const CharacterFormat& RunFormats::runFormat(const Piece& p) const {
    return runFormat(p, p.props);
}

const CharacterFormat& RunFormats::runFormat(const Piece& p, std::uint32_t props) const {
    if (props) {
        const pugi::xml_node pPr = paragraphProperties(paragraphOf(p));
        // Each cache below takes an entry only once its value is made: a value that failed half-way
        // (out of memory) is never answered later as if it were the format.
        const PropsInParagraph key{props, pPr.internal_object()};
        auto it = propsFormats_.find(key);
        if (it == propsFormats_.end())
            it = propsFormats_.emplace(key, styles_->resolve(props_.props(props), pPr, names_)).first;
        return it->second;
    }
    // Before any lookup in the XML: a paragraph without properties has all its runs to pass.
    const pugi::xml_node run = p.run();
    if (const CharacterFormat* cached = runFormats_.find(run.internal_object())) return *cached;
    const pugi::xml_node pPr = paragraphProperties(paragraphOf(p));
    return runFormats_.add(run.internal_object(),
                           styles_->resolve(run.child(names_.w("rPr").c_str()), pPr, names_));
}

const CharacterFormat& RunFormats::formatRef(const Piece& p, CharacterFormat& spare) const {
    if (styles_ && p.run()) return runFormat(p);
    return spare = formatOf(p);
}

bool RunFormats::matches(const Piece& p, const FormatChange& criteria, std::size_t from,
                         std::size_t to) const {
    if (p.joinedSpaces && styles_) {
        // Each character in its format (formatRefAt), the two looked up once.
        const CharacterFormat &marked = runFormat(p), &own = runFormat(p, 0);
        if (from >= to) return criteria.matchesRun(inRunsOwnFormat(p, from) ? own : marked);
        for (std::size_t k = from; k < to && k < p.text.size(); ++k) {
            const CharacterFormat& f = inRunsOwnFormat(p, k) ? own : marked;
            if (!criteria.matchesRun(f) || !criteria.matches(f, p.text[k])) return false;
        }
        return true;
    }
    CharacterFormat spare;
    const CharacterFormat& f = formatRef(p, spare);
    if (!criteria.matchesRun(f)) return false;
    if (!criteria.dependsOnScript() || f.sameForEveryScript())
        return from >= to || criteria.matches(f, p.text.empty() ? u' ' : p.text[from]);
    for (std::size_t k = from; k < to && k < p.text.size(); ++k)
        if (!criteria.matches(f, p.text[k])) return false;
    return true;
}

std::size_t RunFormats::alikeUntil(const Piece& p, const FormatChange& criteria, std::size_t from,
                                   bool& meets) const {
    if (p.joinedSpaces && styles_ && from < p.text.size()) {
        const CharacterFormat &marked = runFormat(p), &own = runFormat(p, 0);
        const auto meetsAt = [&](std::size_t k) {
            const CharacterFormat& f = inRunsOwnFormat(p, k) ? own : marked;
            return criteria.matchesRun(f) && criteria.matches(f, p.text[k]);
        };
        meets = meetsAt(from);
        std::size_t k = from + 1;
        while (k < p.text.size() && meetsAt(k) == meets)
            ++k;
        return k;
    }
    CharacterFormat spare;
    const CharacterFormat& f = formatRef(p, spare);
    const std::size_t n = p.text.size();
    if (from >= n || !criteria.matchesRun(f) || !criteria.dependsOnScript() || f.sameForEveryScript()) {
        meets = criteria.matchesRun(f) && (from >= n || criteria.matches(f, p.text[from]));
        return n;
    }
    meets = criteria.matches(f, p.text[from]);
    std::size_t k = from + 1;
    while (k < n && criteria.matches(f, p.text[k]) == meets)
        ++k;
    return k;
}

CharacterFormat RunFormats::formatOf(const Piece& p) const {
    if (!styles_) return {};
    if (p.run()) return runFormat(p);
    const pugi::xml_node pPr = paragraphProperties(paragraphOf(p));
    if (p.kind == PieceKind::ParagraphEnd || p.kind == PieceKind::CellEnd)
        return styles_->resolve(pPr.child(names_.w("rPr").c_str()), pPr, names_);
    return styles_->resolve({}, pPr, names_);
}

bool RunFormats::spaceDrawsAlike(std::uint32_t spaceProps, std::uint32_t props) const {
    const std::uint64_t key = std::uint64_t{spaceProps} << 32 | props;
    if (const auto known = spacesAlike_.find(key); known != spacesAlike_.end()) return known->second;
    const pugi::xml_node own = props_.props(spaceProps), other = props_.props(props);
    // A space takes the complex-script set only in a run marked complex script or right to
    // left, or whose fonts hint so; otherwise that set's bold, italic and size never reach it.
    const auto latinSpace = [&](pugi::xml_node rPr) {
        return !rPr.child(names_.w("cs").c_str()) && !rPr.child(names_.w("rtl").c_str()) &&
               std::string_view(
                   rPr.child(names_.w("rFonts").c_str()).attribute(names_.w("hint").c_str()).value()) != "cs";
    };
    const bool latin = latinSpace(own) && latinSpace(other);
    // The properties written without what only chooses the face a space is drawn in: fonts,
    // bold, italic, language, and the size of the set it does not take. A space draws nothing
    // but its width, which the face changes little; underlines, colours, its own set's size
    // and the rest are compared.
    struct Into : pugi::xml_writer {
        std::string text;
        void write(const void* data, std::size_t size) override {
            text.append(static_cast<const char*>(data), size);
        }
    };
    const auto bare = [&](pugi::xml_node rPr) {
        Into into;
        // Text it holds as its value comes before its children, as it was read.
        if (*rPr.value()) writeEscaped(into, rPr.value(), false);
        for (pugi::xml_node c : rPr.children()) {
            const char* local = names_.local(c);
            const auto is = [&](const char* name) { return local && !std::strcmp(local, name); };
            const bool ignored = is("rFonts") || is("lang") || is("b") || is("bCs") || is("i") || is("iCs") ||
                                 (is(latin ? "szCs" : "sz"));
            if (!ignored)
                c.print(into, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        }
        return std::move(into.text);
    };
    // Kept only once it is made: a failure on the way leaves no answer behind.
    const bool alike = bare(own) == bare(other);
    spacesAlike_.emplace(key, alike);
    return alike;
}

std::uint32_t RunFormats::runProps(pugi::xml_node run) const {
    if (lastRunProps_.first == run.internal_object()) return lastRunProps_.second;
    std::uint32_t number = runFormats_.propsOf(run.internal_object());
    if (number == RunFormatCache::None) {
        number = props_.intern(run.child(names_.w("rPr").c_str()));
        runFormats_.addProps(run.internal_object(), number);
    }
    lastRunProps_ = {run.internal_object(), number};
    return number;
}

pugi::xml_node RunFormats::paragraphOf(const Piece& p) const {
    const auto isParagraph = [&](pugi::xml_node n) {
        const char* l = names_.local(n);
        return l && l[0] == 'p' && l[1] == 0;
    };
    switch (p.kind) {
    case PieceKind::ParagraphEnd:
        return p.node();
    case PieceKind::CellEnd:
        return isParagraph(p.node()) ? p.node() : pugi::xml_node();
    case PieceKind::RowEnd:
        return {};
    default:
        break;
    }
    // The runs and objects of a paragraph stand in it or in its inline containers (hyperlinks,
    // content controls, insertions, simple fields), none of which holds a paragraph.
    for (pugi::xml_node n = p.run() ? p.run() : p.node(); n; n = n.parent())
        if (n.type() == pugi::node_element && isParagraph(n)) return n;
    return {};
}

pugi::xml_node RunFormats::paragraphProperties(pugi::xml_node paragraph) const {
    // Edits never add or remove paragraph properties, and a paragraph may hold thousands of runs.
    auto it = paragraphProps_.find(paragraph.internal_object());
    if (it == paragraphProps_.end())
        it = paragraphProps_.emplace(paragraph.internal_object(), paragraph.child(names_.w("pPr").c_str()))
                 .first;
    return it->second;
}

void RunFormats::change(pugi::xml_node run, const FormatChange& change) {
    applyChange(run, change, names_);
    forget(run);
}

void RunFormats::sameAs(pugi::xml_node right, pugi::xml_node run) {
    if (const CharacterFormat* known = runFormats_.find(run.internal_object()))
        runFormats_.add(right.internal_object(), *known);
}

void RunFormats::forget(pugi::xml_node run) {
    runFormats_.erase(run.internal_object());
    lastRunProps_ = {};
}

} // namespace kv::word
