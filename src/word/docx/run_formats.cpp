#include "word/docx/run_formats.h"

namespace kv::word {

void RunFormats::reset(const WordNames& names, const StyleSheet* styles) {
    names_ = names;
    styles_ = styles;
    runFormats_.clear();
    runProps_.clear();
    lastRunProps_ = {};
    propsFormats_.clear();
    paragraphProps_.clear();
}

// The format of a piece in a run (styles_ set).
const CharacterFormat& RunFormats::runFormat(const Piece& p) const {
    if (p.props) {
        const pugi::xml_node pPr = paragraphProperties(paragraphOf(p));
        // Each cache below takes an entry only once its value is made: a value that failed half-way
        // (out of memory) is never answered later as if it were the format.
        const PropsInParagraph key{p.props, pPr.internal_object()};
        auto it = propsFormats_.find(key);
        if (it == propsFormats_.end())
            it = propsFormats_.emplace(key, styles_->resolve(props_.props(p.props), pPr, names_)).first;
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

std::uint32_t RunFormats::runProps(pugi::xml_node run) const {
    if (lastRunProps_.first == run.internal_object()) return lastRunProps_.second;
    auto it = runProps_.find(run.internal_object());
    if (it == runProps_.end())
        it =
            runProps_.emplace(run.internal_object(), props_.intern(run.child(names_.w("rPr").c_str()))).first;
    lastRunProps_ = {run.internal_object(), it->second};
    return it->second;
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
    runProps_.erase(run.internal_object());
    lastRunProps_ = {};
}

} // namespace kv::word
