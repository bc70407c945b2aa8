#include "word/docx/docx_document.h"

#include "word/docx/edit_batch.h"
#include "word/docx/word_errors.h"

#include <algorithm>
#include <cstring>

namespace kv::word {

namespace {

constexpr std::size_t MaxUndo = 20;

[[noreturn]] void refuse(const std::string& why) {
    throwWordError(word_error::FileNotOpened,
                   u"The file is not a document that can be opened: " + fromUtf8(why));
}

std::string folderOf(const std::string& part) {
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target as a part name; empty when it leaves the package.
std::string resolveTarget(const std::string& folder, const std::string& target) {
    const std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= joined.size()) {
        const std::size_t j = std::min(joined.find('/', i), joined.size());
        const std::string seg = joined.substr(i, j - i);
        if (seg == "..") {
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

// The target of the first relationship of rels whose type ends with typeSuffix.
std::string relationshipTarget(const DocxPackage& package, const std::string& relsName,
                               const std::string& folder, const char* typeSuffix) {
    const PackageEntry* rels = package.find(relsName);
    if (!rels) return {};
    pugi::xml_document doc;
    parseXmlPart(doc, rels->data, relsName);
    const std::string suffix = typeSuffix;
    for (pugi::xml_node r : doc.document_element().children()) {
        if (std::strcmp(r.name(), "Relationship") != 0 && !std::strstr(r.name(), ":Relationship")) continue;
        const std::string type = r.attribute("Type").value();
        if (std::string(r.attribute("TargetMode").value()) == "External") continue;
        if (type.size() >= suffix.size() &&
            type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0)
            return resolveTarget(folder, r.attribute("Target").value());
    }
    return {};
}

} // namespace

std::shared_ptr<DocxDocument> DocxDocument::open(const std::string& path, const PackageLimits& limits) {
    std::shared_ptr<DocxDocument> doc(new DocxDocument());
    doc->path_ = path;
    doc->load(DocxPackage::fromFile(path, limits));
    return doc;
}

std::shared_ptr<DocxDocument> DocxDocument::fromBytes(const std::string& bytes, const std::string& path,
                                                      const PackageLimits& limits) {
    std::shared_ptr<DocxDocument> doc(new DocxDocument());
    doc->path_ = path;
    doc->load(DocxPackage::fromBytes(bytes, limits));
    return doc;
}

void DocxDocument::load(DocxPackage package) {
    package_ = std::move(package);
    mainPart_ = relationshipTarget(package_, "_rels/.rels", "", "/officeDocument");
    if (mainPart_.empty()) mainPart_ = "word/document.xml";
    const PackageEntry* main = package_.find(mainPart_);
    if (!main) refuse("it has no main document part");
    const std::string folder = folderOf(mainPart_);
    const std::string rels = folder + "_rels/" + mainPart_.substr(folder.size()) + ".rels";
    for (auto [doc, suffix] : {std::pair{&styles_, "/styles"}, std::pair{&theme_, "/theme"}}) {
        const std::string name = relationshipTarget(package_, rels, folder, suffix);
        if (const PackageEntry* e = name.empty() ? nullptr : package_.find(name))
            parseXmlPart(*doc, e->data, name);
    }
    styleSheet_.load(styles_, theme_);
    parseMain(main->data);
}

void DocxDocument::parseMain(const std::string& xml) {
    parseXmlPart(main_, xml, mainPart_);
    // The part is written back (and kept for undo) as UTF-8, whatever it was read in.
    declareUtf8(main_);
    names_ = WordNames(main_.document_element());
    const pugi::xml_node body = main_.document_element().child(names_.w("body").c_str());
    if (!body) refuse("its main part has no body");
    story_.build(body, names_, &styleSheet_);
}

std::shared_ptr<Span> DocxDocument::track(std::size_t start, std::size_t end) {
    settle();
    auto span = std::make_shared<Span>(Span{std::min(start, length()), std::min(end, length())});
    std::erase_if(spans_, [](const std::weak_ptr<Span>& w) { return w.expired(); });
    spans_.push_back(span);
    return span;
}

void DocxDocument::shiftSpans(std::size_t a, std::size_t b, std::size_t newLength) {
    auto move = [&](std::size_t p, bool isEnd) {
        if (p <= a) return p;
        if (p >= b) return p - (b - a) + newLength;
        return isEnd ? a + newLength : a;
    };
    for (auto& w : spans_) {
        if (auto s = w.lock()) {
            s->start = move(s->start, false);
            s->end = std::max(s->start, move(s->end, true));
        }
    }
}

// The spans after the held takings, as shiftSpans moves them for each taking one by one (not as
// the joined edits would): a position shifts by what the takings that end by it added or removed,
// and one inside a taking goes to its new text's start (a span's start) or end (a span's end).
void DocxDocument::moveSpansPast(const HeldReplaceAlls& held) {
    struct Moving {
        std::shared_ptr<Span> span;
        std::ptrdiff_t shift[2] = {};
        std::optional<std::size_t> inside[2]; // where the new text of the taking around it starts
    };
    std::vector<Moving> moving;
    for (auto& w : spans_)
        if (auto s = w.lock()) moving.push_back({std::move(s)});
    if (moving.empty()) return;
    held.forEachTaking([&](std::size_t a, std::size_t b, const Text& text) {
        for (Moving& m : moving) {
            for (int k = 0; k < 2; ++k) {
                const std::size_t p = k == 0 ? m.span->start : m.span->end;
                if (b <= p)
                    m.shift[k] += std::ptrdiff_t(text.size()) - std::ptrdiff_t(b - a);
                else if (a < p)
                    m.inside[k] = k == 0 ? a : a + text.size();
            }
        }
    });
    for (Moving& m : moving) {
        for (int k = 0; k < 2; ++k) {
            std::size_t& p = k == 0 ? m.span->start : m.span->end;
            p = std::size_t(std::ptrdiff_t(m.inside[k].value_or(p)) + m.shift[k]);
        }
        m.span->end = std::max(m.span->start, m.span->end);
    }
}

void DocxDocument::beforeChange() {
    if (closed_) throwWordError(word_error::ObjectDeleted, u"The document of this object has been closed.");
    if (!batchOpen_) {
        undo_.push_back(undoCopy());
        if (undo_.size() > MaxUndo) undo_.erase(undo_.begin());
        batchOpen_ = true;
    }
    // From now on the main part is written from the model: the bytes it was read from can go.
    if (!modified_) std::string().swap(package_.find(mainPart_)->data);
    modified_ = true;
    ++revision_;
}

// The stretches between the structural characters of [start, end), one more than there are
// structural characters (empty ones included).
std::vector<std::pair<std::size_t, std::size_t>> DocxDocument::gaps(std::size_t start,
                                                                    std::size_t end) const {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::size_t from = start;
    std::size_t pos = start;
    while (pos < end) {
        const std::size_t i = story_.pieceIndexAt(pos);
        const Piece& p = *story_.pieces()[i];
        const std::size_t pieceEnd = std::min(end, story_.startOf(i) + p.text.size());
        if (p.structural()) {
            for (; pos < pieceEnd; ++pos) {
                out.push_back({from, pos});
                from = pos + 1;
            }
        }
        pos = pieceEnd;
    }
    out.push_back({from, end});
    return out;
}

namespace {

std::vector<Text> splitAtStructure(TextView text, Text& structure) {
    std::vector<Text> parts(1);
    for (char16_t c : text) {
        if (classify(c) == CharClass::Structural) {
            structure.push_back(c);
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

} // namespace

// Whether text holds no structural character and none a document cannot store.
static bool plainStretch(TextView text) {
    for (char16_t c : text) {
        const CharClass k = classify(c);
        if (k == CharClass::Structural || k == CharClass::Unstorable) return false;
    }
    return true;
}

using PlannedPart = std::pair<std::pair<std::size_t, std::size_t>, Text>;

// Checks an edit and appends its pairs of (old stretch, new text) to plan, last first.
static void planEdit(const DocxStory& story, const std::vector<std::pair<std::size_t, std::size_t>>& oldGaps,
                     TextView text, std::vector<PlannedPart>& plan) {
    Text newStructure, oldStructure;
    for (char16_t c : text)
        if (classify(c) == CharClass::Unstorable)
            throwWordError(word_error::BadValue, u"The text holds a character a document cannot store.");
    std::vector<Text> newGaps = splitAtStructure(text, newStructure);
    for (std::size_t i = 0; i + 1 < oldGaps.size(); ++i)
        oldStructure.push_back(story.text()[oldGaps[i].second]);
    if (oldStructure != newStructure)
        throwWordError(
            word_error::NotAvailable,
            u"This text cannot replace the range: paragraph marks, table cells or objects would change.");
    for (std::size_t i = oldGaps.size(); i-- > 0;) {
        const auto [a, b] = oldGaps[i];
        if (a == b && newGaps[i].empty()) continue;
        if (a == b) {
            // New text between two structural characters needs a paragraph to take it.
            const auto& pieces = story.pieces();
            const bool prevText = a > 0 && !pieces[story.pieceIndexAt(a - 1)]->structural();
            const std::size_t nextIndex = a < story.length() ? story.pieceIndexAt(a) : 0;
            const Piece* next = a < story.length() ? pieces[nextIndex] : nullptr;
            const bool ok = prevText || (next && !next->structural()) ||
                            (next && story.startOf(nextIndex) == a &&
                             (next->kind == PieceKind::Object ||
                              ((next->kind == PieceKind::ParagraphEnd || next->kind == PieceKind::CellEnd) &&
                               next->paragraph)));
            if (!ok)
                throwWordError(word_error::NotAvailable,
                               u"Text cannot be put at this place of the document.");
        }
        plan.push_back({{a, b}, std::move(newGaps[i])});
    }
}

// A conversion puts Tamil where legacy glyphs (Latin characters) stood, and back: where the replaced
// character showed bold or italic and the new text's set has it off (a run that sets bold for one
// set only, w:b without w:bCs, as python-docx writes it), the new text's set takes it on, so bold
// text stays bold. Nothing is switched off.
namespace {

// The set the replaced character was showed in (0 Latin, 1 complex script) when the new text's
// first letter takes the other one, else -1 (the new text keeps the change as it is). format()
// gives the format of was, asked for only when the characters alone do not answer.
template <class FormatOfWas> int crossedSet(char16_t was, TextView text, FormatOfWas format) {
    const auto first =
        std::find_if(text.begin(), text.end(), [](char16_t c) { return !isNeutralCharacter(c); });
    if (first == text.end()) return -1;
    // Two letters of one kind take the same set whatever the run says.
    if (!isNeutralCharacter(was) && isComplexScriptCharacter(was) == isComplexScriptCharacter(*first))
        return -1;
    const CharacterFormat& f = format();
    const bool wasComplex = characterTakesComplexScript(f, was);
    return characterTakesComplexScript(f, *first) == wasComplex ? -1 : int(wasComplex);
}

// change with the bold and italic that text replacing a character of the set wasComplex in format f
// takes into its own set.
FormatChange keptLook(const FormatChange& change, const CharacterFormat& f, bool wasComplex) {
    FormatChange out = change;
    std::optional<bool>& bold = wasComplex ? out.bold : out.boldBi;
    std::optional<bool>& italic = wasComplex ? out.italic : out.italicBi;
    if (!bold && (wasComplex ? f.boldBi : f.bold) && !(wasComplex ? f.bold : f.boldBi)) bold = true;
    if (!italic && (wasComplex ? f.italicBi : f.italic) && !(wasComplex ? f.italic : f.italicBi))
        italic = true;
    // The Latin set's bold written alone would write the complex-script one too.
    if (wasComplex && out.bold && !change.bold && !out.boldBi) out.boldBi = f.boldBi;
    if (wasComplex && out.italic && !change.italic && !out.italicBi) out.italicBi = f.italicBi;
    return out;
}

} // namespace

FormatChange DocxDocument::keepingLook(const FormatChange& change, std::size_t start, std::size_t end,
                                       TextView text) const {
    if (start >= end) return change;
    CharacterFormat spare;
    const CharacterFormat* f = nullptr;
    const int crossed = crossedSet(story_.text()[start], text, [&]() -> const CharacterFormat& {
        return *(f = &story_.formatRef(story_.pieceIndexAt(start), spare));
    });
    return crossed < 0 ? change : keptLook(change, *f, crossed);
}

std::size_t DocxDocument::setText(std::size_t start, std::size_t end, TextView text) {
    end = std::min(end, length());
    start = std::min(start, end);
    applyEdits({Edit{start, end, Text(text)}}, {});
    return start + text.size();
}

void DocxDocument::applyEdits(std::vector<Edit> edits, const FormatChange& change) {
    settle();
    if (edits.empty()) return;
    std::sort(edits.begin(), edits.end(), [](const Edit& x, const Edit& y) { return x.start < y.start; });
    // The parts of all edits in one list: edit i has the parts from firstPart[i] on.
    std::vector<PlannedPart> plan;
    plan.reserve(edits.size());
    std::vector<std::size_t> firstPart;
    firstPart.reserve(edits.size() + 1);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (i > 0 && edits[i].start < edits[i - 1].end)
            throwWordError(word_error::BadValue, u"Two replacements overlap.");
        firstPart.push_back(plan.size());
        if (edits[i].formatOnly) continue;
        if (edits[i].start < edits[i].end && plainStretch(edits[i].text) &&
            plainStretch(TextView(text()).substr(edits[i].start, edits[i].end - edits[i].start))) {
            // Plain text for plain text (a replace-all's usual edit): nothing structural to check.
            plan.push_back({{edits[i].start, edits[i].end}, std::move(edits[i].text)});
            continue;
        }
        planEdit(story_, gaps(edits[i].start, edits[i].end), edits[i].text, plan);
    }
    firstPart.push_back(plan.size());
    beforeChange();
    EditBatch batch(story_, edits.size());
    for (std::size_t i = edits.size(); i-- > 0;) {
        if (edits[i].formatOnly) {
            batch.format(edits[i].start, edits[i].end, change);
            continue;
        }
        for (std::size_t k = firstPart[i]; k < firstPart[i + 1]; ++k) {
            auto& [span, part] = plan[k];
            const std::size_t newLength = part.size();
            const FormatChange kept = keepingLook(change, span.first, span.second, part);
            batch.replace(span.first, span.second, std::move(part), kept);
            shiftSpans(span.first, span.second, newLength);
        }
    }
    batch.finish();
}

namespace {

// Whether new text in change's fonts never meets criteria: every slot it writes is another font.
bool criteriaNeverFind(const FormatChange& criteria, const FormatChange& change) {
    if (!change.name || change.name->empty()) return false;
    const Text& cs = change.nameBi && !change.nameBi->empty() ? *change.nameBi : *change.name;
    if (criteria.name && *criteria.name != *change.name && *criteria.name != cs) return true;
    return criteria.nameBi && *criteria.nameBi != cs;
}

} // namespace

std::optional<bool> DocxDocument::holdReplaceAll(const FindPattern& pattern,
                                                 const std::vector<ReplacementPart>& parts,
                                                 const FormatChange& criteria, const FormatChange& change) {
    const std::optional<Text>& literal = pattern.literal();
    Text text;
    if (holding_ && !closed_ && literal && !literal->empty() && criteriaNeverFind(criteria, change))
        text = expandReplacement(parts, *literal, Match{0, literal->size(), {}});
    if (text.empty() || !plainStretch(text)) {
        settle();
        return std::nullopt;
    }
    if (held_ && (held_->full() || !(held_->criteria() == criteria && held_->change() == change))) settle();
    if (!held_) held_ = std::make_unique<HeldReplaceAlls>(workingText(criteria), criteria, change);
    if (held_->take(*literal, std::move(text), 0, story_.length()) == 0) return false;
    beforeChange();
    return true;
}

bool DocxDocument::answersWhileHeld(const FindPattern& pattern, const FormatChange& criteria) const {
    return held_ && pattern.literal() && !pattern.literal()->empty() && held_->criteria() == criteria;
}

std::optional<Match> DocxDocument::findWhileHeld(const FindPattern& pattern, std::size_t from) const {
    const Text& literal = *pattern.literal();
    auto found = held_->first(literal, from, story_.length());
    if (!found) found = held_->first(literal, 0, from);
    if (!found) return std::nullopt;
    return Match{found->first, found->second, {}};
}

// The story's text with HeldReplaceAlls::Taken at every character criteria do not find and at
// every mark and object.
Text DocxDocument::workingText(const FormatChange& criteria) const {
    Text work(story_.length(), HeldReplaceAlls::Taken);
    const auto& pieces = story_.pieces();
    CharacterFormat spare;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = *pieces[i];
        if (p.structural() || p.text.empty()) continue;
        const CharacterFormat& f = story_.formatRef(i, spare);
        // Whether a character of the ascii slot, the hAnsi slot, the complex-script set meets them.
        const bool meets[3] = {criteria.matchesSet(f, false, true), criteria.matchesSet(f, false, false),
                               criteria.matchesSet(f, true, false)};
        if (!meets[0] && !meets[1] && !meets[2]) continue;
        const auto at = work.begin() + long(story_.startOf(i));
        if (meets[0] && meets[1] && meets[2]) {
            std::copy(p.text.begin(), p.text.end(), at);
            continue;
        }
        for (std::size_t k = 0; k < p.text.size(); ++k) {
            const char16_t c = p.text[k];
            if (meets[characterTakesComplexScript(f, c) ? 2 : c < 0x80 ? 0 : 1]) at[long(k)] = c;
        }
    }
    return work;
}

void DocxDocument::settle() {
    if (!held_) return;
    std::unique_ptr<HeldReplaceAlls> held = std::move(held_);
    if (held->takingCount() == 0) return;
    // Each taking's new text keeps the look of what it replaces (keepingLook). Takings side by side
    // in one piece that keep the same look are one edit: one for a converted word, not one for
    // each of its letters, and the same text and formats as the edits one by one.
    struct Merged {
        std::size_t start, end;
        Text text;
        std::size_t look;
    };
    std::vector<Merged> edits;
    std::vector<FormatChange> looks{held->change()}; // the few distinct ones, the change itself first
    const auto& pieces = story_.pieces();
    std::size_t lastPiece = static_cast<std::size_t>(-1);
    // The takings come in order: the piece of each is found walking on, and its format and the
    // looks kept in it are asked for once.
    std::size_t piece = 0, formatPiece = static_cast<std::size_t>(-1);
    CharacterFormat spare;
    const CharacterFormat* format = nullptr;
    std::size_t lookBySet[2] = {};
    Text joined;
    held->forEachTaking([&](std::size_t start, std::size_t end, const Text& text) {
        while (story_.startOf(piece) + pieces[piece]->text.size() <= start)
            ++piece;
        const int crossed = crossedSet(story_.text()[start], text, [&]() -> const CharacterFormat& {
            if (formatPiece != piece) {
                format = &story_.formatRef(piece, spare);
                formatPiece = piece;
                lookBySet[0] = lookBySet[1] = 0;
            }
            return *format;
        });
        std::size_t look = 0;
        if (crossed >= 0) {
            std::size_t& known = lookBySet[crossed];
            if (known == 0) {
                const FormatChange kept = keptLook(held->change(), *format, crossed);
                known = std::size_t(std::find(looks.begin(), looks.end(), kept) - looks.begin());
                if (known == looks.size()) looks.push_back(kept);
            }
            look = known;
        }
        const bool inPiece = story_.startOf(piece) + pieces[piece]->text.size() >= end;
        if (inPiece && piece == lastPiece && edits.back().end == start && edits.back().look == look) {
            edits.back().end = end;
        } else {
            // A joined edit's text is gathered in one buffer and copied once, at its length.
            if (!edits.empty()) edits.back().text = joined;
            joined.clear();
            edits.push_back({start, end, {}, look});
        }
        joined += text;
        lastPiece = inPiece ? piece : static_cast<std::size_t>(-1);
    });
    edits.back().text = joined;
    // The spans move by the takings, in the positions from before the edits; then the held
    // replace-alls' text and index go before the edits take their room.
    moveSpansPast(*held);
    held.reset();
    Text().swap(joined);
    EditBatch batch(story_, edits.size());
    for (std::size_t i = edits.size(); i-- > 0;)
        batch.replace(edits[i].start, edits[i].end, std::move(edits[i].text), looks[edits[i].look]);
    batch.finish();
}

void DocxDocument::applyFormat(std::size_t start, std::size_t end, const FormatChange& change) {
    settle();
    end = std::min(end, length());
    if (start >= end || change.empty()) return;
    beforeChange();
    EditBatch batch(story_, 1);
    batch.format(start, end, change);
    batch.finish();
}

CharacterFormat DocxDocument::formatAt(std::size_t pos) const {
    settled();
    if (length() == 0) return {};
    return story_.formatOf(story_.pieceIndexAt(std::min(pos, length() - 1)));
}

namespace {

// The formatting a character reports: its font, bold and italic by its script.
StretchFormat characterFormat(const CharacterFormat& f, char16_t c) {
    return StretchFormat{fontNameOf(f, c), f.nameBi,   boldOf(f, c), f.boldBi,
                         italicOf(f, c),   f.italicBi, f.color};
}

// Keeps in out only what c in f shares with it.
void narrow(StretchFormat& out, const CharacterFormat& f, char16_t c) {
    if (out.name && *out.name != fontNameOf(f, c)) out.name.reset();
    if (out.nameBi && *out.nameBi != f.nameBi) out.nameBi.reset();
    if (out.bold && *out.bold != boldOf(f, c)) out.bold.reset();
    if (out.boldBi && *out.boldBi != f.boldBi) out.boldBi.reset();
    if (out.italic && *out.italic != italicOf(f, c)) out.italic.reset();
    if (out.italicBi && *out.italicBi != f.italicBi) out.italicBi.reset();
    if (out.color && *out.color != f.color) out.color.reset();
}

} // namespace

StretchFormat DocxDocument::formatOf(std::size_t start, std::size_t end) const {
    settled();
    StretchFormat out;
    if (length() == 0) return out;
    if (start >= end) {
        const std::size_t pos = std::min(start, length() - 1);
        return characterFormat(formatAt(pos), text()[pos]);
    }
    // Paragraph marks count only when the stretch holds nothing else.
    const auto& pieces = story_.pieces();
    const std::size_t first = story_.pieceIndexAt(start);
    bool anyText = false;
    for (std::size_t i = first; i < pieces.size() && story_.startOf(i) < end; ++i)
        anyText = anyText || !pieces[i]->structural();
    bool firstSeen = true;
    for (std::size_t i = first; i < pieces.size() && story_.startOf(i) < end; ++i) {
        const Piece& p = *pieces[i];
        if (anyText && p.structural()) continue;
        CharacterFormat spare;
        const CharacterFormat& f = story_.formatRef(i, spare);
        const std::size_t at = story_.startOf(i);
        const std::size_t from = start > at ? start - at : 0;
        const std::size_t to = std::max(from + 1, std::min(end - at, p.text.size()));
        // One character stands for all when the script makes no difference.
        const std::size_t last = f.sameForEveryScript() ? from + 1 : to;
        for (std::size_t k = from; k < last; ++k) {
            const char16_t c = k < p.text.size() ? p.text[k] : u' ';
            if (firstSeen) {
                out = characterFormat(f, c);
                firstSeen = false;
            } else {
                narrow(out, f, c);
            }
        }
    }
    return out;
}

PartWriter DocxDocument::mainWriter() {
    return [this](const std::function<void(const char*, std::size_t)>& put) {
        struct Forward : pugi::xml_writer {
            explicit Forward(const std::function<void(const char*, std::size_t)>& f) : put(f) {}
            void write(const void* data, std::size_t size) override {
                put(static_cast<const char*>(data), size);
            }
            const std::function<void(const char*, std::size_t)>& put;
        } forward(put);
        story_.print(main_, forward);
    };
}

std::string DocxDocument::undoCopy() {
    // Before the first change the part is its bytes as read, which need not be written again.
    if (!modified_) {
        const std::string& bytes = package_.find(mainPart_)->data;
        return deflated([&](const auto& put) { put(bytes.data(), bytes.size()); });
    }
    return deflated(mainWriter());
}

std::string DocxDocument::toBytes() {
    settle();
    if (!modified_) return package_.toBytes();
    // The main part is written straight into the package as it is packed, never held whole.
    const WrittenPart main{mainPart_, mainWriter()};
    return package_.toBytes(1, &main);
}

void DocxDocument::saveAs(const std::string& path, bool replaceExisting) {
    writeFileAtomically(path, toBytes(), replaceExisting);
    path_ = path;
}

bool DocxDocument::undo() {
    settle();
    if (undo_.empty()) return false;
    const std::string xml = inflated(undo_.back());
    undo_.pop_back();
    parseMain(xml);
    for (auto& w : spans_) {
        if (auto s = w.lock()) {
            s->end = std::min(s->end, length());
            s->start = std::min(s->start, s->end);
        }
    }
    batchOpen_ = false;
    ++revision_;
    return true;
}

void DocxDocument::clearUndo() {
    settle();
    undo_.clear();
    batchOpen_ = false;
}

} // namespace kv::word
