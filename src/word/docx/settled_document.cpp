#include "word/docx/settled_document.h"

#include "word/docx/edit_batch.h"
#include "word/docx/kept_look.h"
#include "word/docx/word_errors.h"

#include <algorithm>
#include <cstring>
#include <new>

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

// What a package without a main part is, for the refusal: another program's document, a zip
// archive of other files, or a Word package that lacks the part.
std::string withoutMainPart(const DocxPackage& package) {
    constexpr std::string_view OpenDocument = "application/vnd.oasis.opendocument.";
    const PackageEntry* type = package.find("mimetype");
    if (type && type->data.starts_with(OpenDocument))
        return "it is an OpenDocument file, not a Word document";
    if (!package.find("[Content_Types].xml")) return "it is a zip archive that holds no Word document";
    return "it has no main document part";
}

} // namespace

SettledDocument::SettledDocument(DocxPackage package, std::string path) : path_(std::move(path)) {
    load(std::move(package));
}

void SettledDocument::load(DocxPackage package) {
    package_ = std::move(package);
    mainPart_ = relationshipTarget(package_, "_rels/.rels", "", "/officeDocument");
    if (mainPart_.empty()) mainPart_ = "word/document.xml";
    const PackageEntry* main = package_.find(mainPart_);
    if (!main) refuse(withoutMainPart(package_));
    const std::string folder = folderOf(mainPart_);
    const std::string rels = folder + "_rels/" + mainPart_.substr(folder.size()) + ".rels";
    for (auto [doc, suffix] : {std::pair{&styles_, "/styles"}, std::pair{&theme_, "/theme"}}) {
        const std::string name = relationshipTarget(package_, rels, folder, suffix);
        if (const PackageEntry* e = name.empty() ? nullptr : package_.find(name))
            parseXmlPart(*doc, e->data, name);
    }
    styleSheet_.load(styles_, theme_);
    // The bytes as read are kept deflated (the first change's undo copy; a save before any change
    // inflates them again), and the tree is parsed in their own room instead of a copy of them.
    std::string& bytes = package_.find(mainPart_)->data;
    readDeflated_ = deflated([&](const auto& put) { put(bytes.data(), bytes.size()); });
    parseMain(std::exchange(bytes, std::string()));
}

void SettledDocument::parseMain(std::string xml) {
    // The tree's names and texts point into the bytes it is parsed in, which go only after it.
    auto parsedIn = std::make_unique<std::string>(std::move(xml));
    // What a parse that fails leaves of the tree goes before the bytes it points into (declared
    // after them, this goes first).
    struct ResetUnlessParsed {
        pugi::xml_document& tree;
        bool parsed = false;
        ~ResetUnlessParsed() {
            if (!parsed) tree.reset();
        }
    } resetUnlessParsed{main_};
    // Every w:t's text is its value, not a node of its own (a node less for every run).
    parseXmlPartInPlace(main_, *parsedIn, mainPart_, true);
    resetUnlessParsed.parsed = true;
    mainBytes_ = std::move(parsedIn);
    mainPartBytes_ = mainBytes_->size();
    // The part is written back (and kept for undo) as UTF-8, whatever it was read in.
    declareUtf8(main_);
    names_ = WordNames(main_.document_element());
    const pugi::xml_node body = main_.document_element().child(names_.w("body").c_str());
    if (!body) refuse("its main part has no body");
    story_.build(body, names_, &styleSheet_);
}

std::shared_ptr<Span> SettledDocument::track(std::size_t start, std::size_t end) {
    auto span = std::make_shared<Span>(Span{std::min(start, length()), std::min(end, length())});
    std::erase_if(spans_, [](const std::weak_ptr<Span>& w) { return w.expired(); });
    spans_.push_back(span);
    return span;
}

std::vector<std::shared_ptr<Span>> SettledDocument::liveSpans() const {
    std::vector<std::shared_ptr<Span>> out;
    for (const auto& w : spans_)
        if (auto s = w.lock()) out.push_back(std::move(s));
    return out;
}

void SettledDocument::shiftSpans(std::size_t a, std::size_t b, std::size_t newLength) {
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

void SettledDocument::checkRoomFor(std::size_t start, std::size_t end) const {
    if (batchOpen_ || start >= end || length() == 0) return;
    // The part's bytes the change reaches, as a share of the story, for the message; the memory
    // goes by the characters.
    const std::size_t bytes = std::size_t(double(mainPartBytes_) * double(end - start) / double(length()));
    if (const std::string tooMuch = doesNotFit(end - start, ConversionCost, memoryLeft()); !tooMuch.empty())
        throwOutOfMemory(u"there is not enough memory for it: changing " +
                         fromUtf8(std::to_string((bytes + (1u << 20) - 1) >> 20)) +
                         u" MB of the document would take " + fromUtf8(tooMuch) + u".");
}

void SettledDocument::countChange() {
    if (closed_) throwWordError(word_error::ObjectDeleted, u"The document of this object has been closed.");
    if (!batchOpen_) {
        if (!modified_ && !readDeflated_.empty()) {
            // The bytes as read, deflated already, are the copy: moved, not copied (the list grows
            // first, so that a failure leaves them where they were).
            undo_.reserve(undo_.size() + 1);
            undo_.push_back(std::move(readDeflated_));
            readDeflated_.clear();
        } else {
            undo_.push_back(undoCopy());
        }
        if (undo_.size() > MaxUndo) undo_.erase(undo_.begin());
        batchOpen_ = true;
    }
    // From now on the main part is written from the model: the bytes it was read from can go.
    if (!modified_) {
        std::string().swap(package_.find(mainPart_)->data);
        std::string().swap(readDeflated_);
    }
    modified_ = true;
    ++revision_;
}

// The stretches between the structural characters of [start, end), one more than there are
// structural characters (empty ones included).
std::vector<std::pair<std::size_t, std::size_t>> SettledDocument::gaps(std::size_t start,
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

using PlannedPart = std::pair<std::pair<std::size_t, std::size_t>, Text>;

// Checks an edit and appends its pairs of (old stretch, new text) to plan, last first.
void planEdit(const DocxStory& story, const std::vector<std::pair<std::size_t, std::size_t>>& oldGaps,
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
                               story.paragraphOf(nextIndex))));
            if (!ok)
                throwWordError(word_error::NotAvailable,
                               u"Text cannot be put at this place of the document.");
        }
        plan.push_back({{a, b}, std::move(newGaps[i])});
    }
}

} // namespace

FormatChange SettledDocument::keepingLook(const FormatChange& change, std::size_t start, std::size_t end,
                                          TextView text) const {
    if (start >= end) return change;
    CharacterFormat spare;
    const CharacterFormat* f = nullptr;
    const int crossed = crossedSet(story_.text()[start], text, [&]() -> const CharacterFormat& {
        return *(f = &story_.formatRef(story_.pieceIndexAt(start), spare));
    });
    return crossed < 0 ? change : keptLook(change, *f, crossed);
}

namespace {

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

bool SettledDocument::insidePair(std::size_t pos) const {
    const Text& t = text();
    return pos > 0 && pos < t.size() && isLowSurrogate(t[pos]) && isHighSurrogate(t[pos - 1]);
}

void SettledDocument::wholeCharacters(std::size_t& start, std::size_t& end) const {
    const bool insertion = start == end;
    if (insidePair(start)) --start;
    if (insertion)
        end = start;
    else if (insidePair(end))
        ++end;
}

void SettledDocument::wholeCharacters(Edit& e) const {
    if (e.start == e.end || e.formatOnly) {
        wholeCharacters(e.start, e.end);
        return;
    }
    // The edge moves out to the character's; where the new text goes on the half it leaves (a low
    // half after the high one kept, a high one before the low one), that half comes with it, and
    // the character is the one the edit makes. Otherwise the new text takes the character's place.
    if (insidePair(e.start)) {
        --e.start;
        if (!e.text.empty() && isLowSurrogate(e.text.front())) e.text.insert(e.text.begin(), text()[e.start]);
    }
    if (insidePair(e.end)) {
        if (!e.text.empty() && isHighSurrogate(e.text.back())) e.text.push_back(text()[e.end]);
        ++e.end;
    }
}

std::size_t SettledDocument::setText(std::size_t start, std::size_t end, TextView text) {
    end = std::min(end, length());
    start = std::min(start, end);
    Edit edit{start, end, Text(text)};
    wholeCharacters(edit);
    const std::size_t newEnd = edit.start + edit.text.size();
    applyEdits({std::move(edit)}, {});
    return newEnd;
}

void SettledDocument::applyEdits(std::vector<Edit> edits, const FormatChange& change) {
    if (edits.empty()) return;
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& x, const Edit& y) { return x.start < y.start; });
    // Edits that meet inside a surrogate pair (one on each half) are one edit of the character: its
    // two new halves side by side.
    std::size_t lastKept = 0;
    for (std::size_t i = 1; i < edits.size(); ++i) {
        Edit& last = edits[lastKept];
        Edit& next = edits[i];
        if (last.end == next.start && last.start < last.end && next.start < next.end &&
            last.formatOnly == next.formatOnly && insidePair(next.start)) {
            last.end = next.end;
            last.text += next.text;
        } else if (++lastKept != i) {
            edits[lastKept] = std::move(next);
        }
    }
    edits.resize(lastKept + 1);
    for (Edit& e : edits)
        wholeCharacters(e);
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
    checkRoomFor(edits.front().start, edits.back().end);
    countChange();
    changeOrPutBack([&] {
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
    });
}

void SettledDocument::makeCountedEdits(std::vector<CountedEdit> edits,
                                       const std::vector<FormatChange>& looks) {
    changeOrPutBack([&] {
        EditBatch batch(story_, edits.size());
        batch.replaceAll(std::move(edits), looks);
        batch.finish();
    });
}

void SettledDocument::makeEditsFromTheEnd(std::size_t count,
                                          const std::function<void(const ReplaceOne&)>& make) {
    changeOrPutBack([&] {
        EditBatch batch(story_, count);
        make([&](std::size_t a, std::size_t b, TextView text, const FormatChange& change) {
            batch.replaceOver(a, b, text, change);
        });
        batch.finish();
    });
}

void SettledDocument::applyFormat(std::size_t start, std::size_t end, const FormatChange& change) {
    end = std::min(end, length());
    if (start >= end || change.empty()) return;
    wholeCharacters(start, end);
    countChange();
    changeOrPutBack([&] {
        EditBatch batch(story_, 1);
        batch.format(start, end, change);
        batch.finish();
    });
}

template <class Edit> void SettledDocument::changeOrPutBack(Edit edit) {
    try {
        edit();
    } catch (const std::bad_alloc&) {
        putBackOpenChange();
        throwOutOfMemory(ChangeOutOfMemory);
    } catch (...) {
        // Not a failure an edit may meet (a fault of the program): the document is whole all the same.
        if (story_.halfMade()) putBackOpenChange();
        throw;
    }
}

namespace {

[[noreturn]] void throwClosedForMemory() {
    throwOutOfMemory(ChangeOutOfMemoryClosed);
}

} // namespace

void SettledDocument::closeBroken() {
    story_.clear();
    main_.reset();
    mainBytes_.reset();
    closed_ = true;
    ++revision_;
}

bool SettledDocument::putBackOpenChange() {
    if (!batchOpen_ || undo_.empty()) {
        // Nothing changed, but the story's text may be lent to replace-alls that are let go.
        try {
            story_.takeTextBack();
        } catch (const std::bad_alloc&) {
            closeBroken();
            throwClosedForMemory();
        }
        return false;
    }
    // The change's memory goes first: reading the copy back takes about as much again.
    story_.clear();
    main_.reset();
    mainBytes_.reset();
    // Should the copy not come back, for any reason, the document is closed: what is left of it is
    // neither the old text nor the new.
    struct CloseUnlessPutBack {
        SettledDocument& doc;
        bool putBack = false;
        ~CloseUnlessPutBack() {
            if (!putBack) doc.closeBroken();
        }
    } guard{*this};
    try {
        undo();
    } catch (const std::bad_alloc&) {
        throwClosedForMemory();
    }
    guard.putBack = true;
    return true;
}

CharacterFormat SettledDocument::formatAt(std::size_t pos) const {
    if (length() == 0) return {};
    pos = std::min(pos, length() - 1);
    const std::size_t i = story_.pieceIndexAt(pos);
    CharacterFormat spare;
    return story_.formatRefAt(i, pos - story_.startOf(i), spare);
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

StretchFormat SettledDocument::formatOf(std::size_t start, std::size_t end) const {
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
        const CharacterFormat& pieceFormat = story_.formatRef(i, spare);
        const std::size_t at = story_.startOf(i);
        const std::size_t from = start > at ? start - at : 0;
        const std::size_t to = std::max(from + 1, std::min(end - at, p.text.size()));
        // One character stands for all when the script makes no difference (and every character
        // has the piece's format).
        const std::size_t last = pieceFormat.sameForEveryScript() && !p.joinedSpaces ? from + 1 : to;
        for (std::size_t k = from; k < last; ++k) {
            const CharacterFormat& f = p.joinedSpaces ? story_.formatRefAt(i, k, spare) : pieceFormat;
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

PartWriter SettledDocument::mainWriter() {
    return [this](const std::function<void(const char*, std::size_t)>& put) {
        // The writer hands over small pieces (a tag, an attribute): they go on gathered.
        struct Forward : pugi::xml_writer {
            explicit Forward(const std::function<void(const char*, std::size_t)>& f) : put(f) {}
            void write(const void* data, std::size_t size) override {
                if (size == 0) return; // (the writer may hand over no bytes, and no pointer with them)
                if (size > sizeof buffer - used) flush();
                if (size >= sizeof buffer) return put(static_cast<const char*>(data), size);
                std::memcpy(buffer + used, data, size);
                used += size;
            }
            void flush() {
                if (used) put(buffer, used);
                used = 0;
            }
            const std::function<void(const char*, std::size_t)>& put;
            char buffer[64 << 10];
            std::size_t used = 0;
        } forward(put);
        story_.print(main_, forward);
        forward.flush();
    };
}

void SettledDocument::partSpaces() {
    try {
        story_.partSpaces();
    } catch (const std::bad_alloc&) {
        throwOutOfMemory(u"There is not enough memory to read the changed document.");
    }
}

std::string SettledDocument::undoCopy() {
    // Before the first change the part is its bytes as read, which need not be written again.
    if (!modified_ && !readDeflated_.empty()) return readDeflated_;
    if (!modified_) {
        const std::string& bytes = package_.find(mainPart_)->data;
        return deflated([&](const auto& put) { put(bytes.data(), bytes.size()); });
    }
    return deflated(mainWriter());
}

std::string SettledDocument::toBytes() {
    if (!modified_ && !readDeflated_.empty()) {
        // The bytes as read, for as long as the package is packed.
        std::string& bytes = package_.find(mainPart_)->data;
        bytes = inflated(readDeflated_);
        struct LetGo {
            std::string& bytes;
            ~LetGo() { std::string().swap(bytes); }
        } letGo{bytes};
        return package_.toBytes();
    }
    if (!modified_) return package_.toBytes();
    // The main part is written straight into the package as it is packed, never held whole.
    const WrittenPart main{mainPart_, mainWriter()};
    return package_.toBytes(1, &main);
}

void SettledDocument::saveAs(const std::string& path, bool replaceExisting) {
    writeFileAtomically(path, toBytes(), replaceExisting);
    path_ = path;
}

bool SettledDocument::undo() {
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

void SettledDocument::clearUndo() {
    undo_.clear();
    batchOpen_ = false;
}

} // namespace kv::word
