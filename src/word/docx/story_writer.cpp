#include "word/docx/story_writer.h"

namespace kv::word {

namespace {

constexpr unsigned Raw = pugi::format_raw | pugi::format_no_declaration;

void printNode(pugi::xml_node node, pugi::xml_writer& out) {
    node.print(out, "", Raw, pugi::encoding_utf8);
}

void write(pugi::xml_writer& out, const std::string& text) {
    out.write(text.data(), text.size());
}

} // namespace

void StoryWriter::print(pugi::xml_node document, pugi::xml_writer& out) {
    writeTexts();
    marked_.clear();
    holders_.clear();
    const PieceList& all = pieces_;
    for (std::size_t i = 0; i < all.total();) {
        const pugi::xml_node run = all[i]->run;
        std::size_t end = i + 1;
        bool marked = all[i]->props != 0;
        for (; run && end < all.total() && all[end]->run == run; ++end)
            marked = marked || all[end]->props != 0;
        if (marked) {
            marked_.emplace(run.internal_object(), std::pair{i, end});
            for (pugi::xml_node up = run.parent(); up && holders_.insert(up.internal_object()).second;
                 up = up.parent()) {
            }
        }
        i = end;
    }
    if (marked_.empty()) {
        document.print(out, "", Raw, pugi::encoding_utf8);
        return;
    }
    printChildren(document, out);
    scratch_.reset();
}

void StoryWriter::printChildren(pugi::xml_node node, pugi::xml_writer& out) {
    for (pugi::xml_node c : node.children()) {
        if (const auto run = marked_.find(c.internal_object()); run != marked_.end()) {
            printRun(c, run->second.first, run->second.second, out);
        } else if (holders_.count(c.internal_object())) {
            write(out, startTag(c));
            printChildren(c, out);
            write(out, std::string("</") + c.name() + ">");
        } else {
            printNode(c, out);
        }
    }
}

std::string StoryWriter::startTag(pugi::xml_node element) {
    // A copy without children is written "<name attributes/>": the same tag, closed.
    pugi::xml_node copy = scratch_.append_child(element.name());
    for (pugi::xml_attribute a : element.attributes())
        copy.append_attribute(a.name()).set_value(a.value());
    struct StringWriter : pugi::xml_writer {
        std::string out;
        void write(const void* data, std::size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } tag;
    printNode(copy, tag);
    scratch_.remove_child(copy);
    tag.out.replace(tag.out.size() - 2, 2, ">");
    return std::move(tag.out);
}

void StoryWriter::printRun(pugi::xml_node run, std::size_t first, std::size_t end, pugi::xml_writer& out) {
    const std::uint32_t own = formats_.runProps(run);
    const auto propsAt = [&](std::size_t i) { return pieces_[i]->props ? pieces_[i]->props : own; };
    const std::string open = startTag(run), close = std::string("</") + run.name() + ">";
    // The first stretch keeps the run, with its own properties in front in place of the run's.
    const std::uint32_t firstProps = propsAt(first);
    const pugi::xml_node ownProps =
        firstProps != own ? run.child(formats_.propsName().c_str()) : pugi::xml_node();
    write(out, open);
    if (firstProps != own)
        if (pugi::xml_node props = formats_.props(firstProps)) printNode(props, out);
    std::size_t k = first;
    for (pugi::xml_node c : run.children()) {
        if (c == ownProps) continue;
        if (k < end && c == pieces_[k]->node) {
            // A piece whose format differs from the one before it starts a run of its own, which
            // takes it and what follows it.
            if (k > first && propsAt(k) != propsAt(k - 1)) {
                write(out, close);
                write(out, open);
                if (pugi::xml_node props = formats_.props(propsAt(k))) printNode(props, out);
            }
            ++k;
        }
        printNode(c, out);
    }
    write(out, close);
}

void StoryWriter::writeTexts() {
    for (std::size_t i = 0; i < pieces_.total(); ++i) {
        Piece& p = *pieces_[i];
        if (!p.dirty || p.kind != PieceKind::Text) continue;
        p.dirty = false;
        // A text element's one text node takes the new text in place: a new node would leave the
        // old one's memory behind.
        pugi::xml_node value = p.node.first_child();
        if (!value || value.type() != pugi::node_pcdata || value.next_sibling()) {
            while (p.node.first_child())
                p.node.remove_child(p.node.first_child());
            value = p.node.append_child(pugi::node_pcdata);
        }
        value.set_value(toUtf8(p.text).c_str());
        const bool edgeSpace = !p.text.empty() && (p.text.front() == u' ' || p.text.back() == u' ' ||
                                                   p.text.find(u"  ") != Text::npos);
        if (edgeSpace && !p.node.attribute("xml:space"))
            p.node.append_attribute("xml:space").set_value("preserve");
    }
}

} // namespace kv::word
