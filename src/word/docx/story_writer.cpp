#include "word/docx/story_writer.h"

#include "base/text.h"
#include "word/docx/xml_part.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kv::word {

namespace {

constexpr unsigned Raw = pugi::format_raw | pugi::format_no_declaration;

void printNode(pugi::xml_node node, pugi::xml_writer& out) {
    node.print(out, "", Raw, pugi::encoding_utf8);
}

void write(pugi::xml_writer& out, std::string_view text) {
    out.write(text.data(), text.size());
}

// Appends what it is given to a string.
struct StringWriter : pugi::xml_writer {
    explicit StringWriter(std::string& s) : text(s) {}
    void write(const void* data, std::size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
    std::string& text;
};

// The text an element holds as its value (the main part is read with its first text there), as the
// XML library writes it right after the start tag.
void writeElementText(pugi::xml_writer& out, pugi::xml_node element) {
    if (*element.value()) writeEscaped(out, element.value(), false);
}

void writeEndTag(pugi::xml_writer& out, pugi::xml_node element) {
    write(out, "</");
    write(out, element.name());
    write(out, ">");
}

} // namespace

void StoryWriter::print(pugi::xml_node document, pugi::xml_writer& out) {
    printedProps_.clear();
    next_ = 0;
    findNext();
    if (!current_.run) {
        document.print(out, "", Raw, pugi::encoding_utf8);
        return;
    }
    printChildren(document, out);
    // Runs are met in the XML in the order of their pieces; one left over was never written.
    if (current_.run) throw std::logic_error("the story's pieces are out of the XML's order");
}

void StoryWriter::findNext() {
    current_ = {};
    holders_.clear();
    const std::size_t total = pieces_.total();
    while (next_ < total) {
        const std::size_t first = next_;
        const pugi::xml_node run = pieces_[first]->run();
        std::size_t end = first + 1;
        if (run)
            for (; end < total && pieces_[end]->run() == run; ++end) {
            }
        next_ = end;
        if (!run) continue;
        bool changed = false;
        for (std::size_t i = first; i < end && !changed; ++i) {
            const Piece& p = *pieces_[i];
            changed = p.props != 0 || (p.kind == PieceKind::Text && (p.dirty || !p.node()));
        }
        if (!changed) continue;
        current_ = {run, first, end};
        for (pugi::xml_node up = run.parent(); up; up = up.parent())
            holders_.push_back(up.internal_object());
        return;
    }
}

void StoryWriter::printChildren(pugi::xml_node node, pugi::xml_writer& out) {
    for (pugi::xml_node c : node.children()) {
        if (current_.run && c == current_.run) {
            const RunPieces r = current_;
            findNext();
            printRun(r, out);
        } else if (current_.run &&
                   std::find(holders_.begin(), holders_.end(), c.internal_object()) != holders_.end()) {
            writeStartTag(out, c);
            writeElementText(out, c);
            printChildren(c, out);
            writeEndTag(out, c);
        } else {
            printNode(c, out);
        }
    }
}

void StoryWriter::printText(const Piece& p, pugi::xml_writer& out) {
    if (p.node() && !p.dirty) {
        printNode(p.node(), out);
        return;
    }
    utf8_.clear();
    appendUtf8(utf8_, p.text);
    printTextElement(p.node(), utf8_, out);
}

void StoryWriter::printTextElement(pugi::xml_node node, std::string_view text, pugi::xml_writer& out) {
    // As the XML library writes a w:t whose one text node holds the text, marked to keep its
    // spaces where it has spaces at an edge or two together.
    const bool edgeSpace = !text.empty() && (text.front() == ' ' || text.back() == ' ' ||
                                             text.find("  ") != std::string_view::npos);
    const bool mark = edgeSpace && !(node && node.attribute("xml:space"));
    const std::string_view preserve = mark ? " xml:space=\"preserve\"" : "";
    if (node) {
        writeStartTag(out, node, preserve);
    } else {
        write(out, "<");
        write(out, names_.prefix());
        write(out, "t");
        write(out, preserve);
        write(out, ">");
    }
    writeEscaped(out, text, false);
    if (node) {
        writeEndTag(out, node);
    } else {
        write(out, "</");
        write(out, names_.prefix());
        write(out, "t>");
    }
}

void StoryWriter::addText(const Piece& p) {
    if (!openText_) {
        openText_ = &p;
        joinedTexts_ = 1;
        return;
    }
    if (joinedTexts_++ == 1) {
        joined_.clear();
        appendUtf8(joined_, openText_->text);
    }
    appendUtf8(joined_, p.text);
}

void StoryWriter::closeText(pugi::xml_writer& out) {
    if (!openText_) return;
    if (joinedTexts_ == 1 && !openText_->joinedSpaces) {
        printText(*openText_, out);
    } else if (joinedTexts_ == 1) {
        // Texts joined in memory are written as the texts side by side they stand for.
        utf8_.clear();
        appendUtf8(utf8_, openText_->text);
        printTextElement(pugi::xml_node(), utf8_, out);
    } else {
        printTextElement(pugi::xml_node(), joined_, out);
    }
    openText_ = nullptr;
}

void StoryWriter::printProps(std::uint32_t props, pugi::xml_writer& out) {
    auto [at, isNew] = printedProps_.try_emplace(props);
    if (isNew) {
        if (pugi::xml_node node = formats_.props(props)) {
            StringWriter into(at->second);
            printNode(node, into);
        }
    }
    write(out, at->second);
}

void StoryWriter::printRun(const RunPieces& r, pugi::xml_writer& out) {
    const pugi::xml_node run = r.run;
    const std::uint32_t own = formats_.runProps(run);
    // The properties each piece is written with: its own, but a stretch of spaces between two
    // texts of one other format whose properties differ from its own only in fonts and language
    // takes theirs (a converted word's, on each side of it), so the two and the space are one run
    // and one text. A space draws as a space in any font, and its language is no one's to read.
    written_.clear();
    for (std::size_t i = r.first; i < r.end; ++i)
        written_.push_back(pieces_[i]->props ? pieces_[i]->props : own);
    const auto propsAt = [&](std::size_t i) { return written_[i - r.first]; };
    const auto isText = [&](std::size_t i) { return pieces_[i]->kind == PieceKind::Text; };
    for (std::size_t i = r.first + 1; i + 1 < r.end; ++i) {
        const TextView t = pieces_[i]->text;
        const std::uint32_t around = propsAt(i - 1);
        if (isText(i) && isText(i - 1) && isText(i + 1) && !t.empty() &&
            t.find_first_not_of(u' ') == TextView::npos && propsAt(i + 1) == around && propsAt(i) != around &&
            formats_.spaceDrawsAlike(propsAt(i), around))
            written_[i - r.first] = around;
    }
    // The first stretch keeps the run, with its own properties in front in place of the run's.
    const std::uint32_t firstProps = propsAt(r.first);
    const pugi::xml_node ownProps =
        firstProps != own ? run.child(formats_.propsName().c_str()) : pugi::xml_node();
    writeStartTag(out, run);
    if (firstProps != own) printProps(firstProps, out);
    writeElementText(out, run);
    // A piece whose format differs from the one before it starts a run of its own, which takes it
    // and what follows it.
    const auto cutBefore = [&](std::size_t k) {
        if (k == r.first || propsAt(k) == propsAt(k - 1)) return;
        closeText(out);
        writeEndTag(out, run);
        writeStartTag(out, run);
        printProps(propsAt(k), out);
    };
    // Texts side by side in one run are written as one.
    std::size_t k = r.first;
    for (pugi::xml_node c : run.children()) {
        if (c == ownProps) continue;
        if (k < r.end && c == pieces_[k]->node()) {
            cutBefore(k);
            const Piece& p = *pieces_[k++];
            if (p.kind == PieceKind::Text) {
                addText(p);
            } else {
                closeText(out);
                printNode(c, out);
            }
            // Text that waits for its w:t stands right after the piece before it.
            for (; k < r.end && !pieces_[k]->node(); ++k) {
                cutBefore(k);
                addText(*pieces_[k]);
            }
            continue;
        }
        closeText(out);
        printNode(c, out);
    }
    closeText(out);
    writeEndTag(out, run);
}

} // namespace kv::word
