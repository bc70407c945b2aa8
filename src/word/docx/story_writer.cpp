#include "word/docx/story_writer.h"

#include "word/docx/run_split.h"

namespace kv::word {

void StoryWriter::writeProps(std::size_t first, std::size_t end) {
    pugi::xml_node run = pieces_[first]->run;
    const std::uint32_t own = formats_.runProps(run);
    const auto propsAt = [&](std::size_t i) { return pieces_[i]->props ? pieces_[i]->props : own; };
    // From the last stretch of one format to the first, each into a run of its own after run.
    std::size_t stretchEnd = end;
    for (std::size_t s = end - 1; s > first; --s) {
        if (propsAt(s) == propsAt(s - 1)) continue;
        moveIntoRunAfter(pieces_, run, pieces_[s]->node, s, formats_.props(propsAt(s)));
        for (std::size_t i = s; i < stretchEnd; ++i)
            pieces_[i]->props = 0;
        stretchEnd = s;
    }
    const std::uint32_t firstProps = propsAt(first);
    if (firstProps != own) formats_.setProps(run, firstProps);
    for (std::size_t i = first; i < stretchEnd; ++i)
        pieces_[i]->props = 0;
}

void StoryWriter::write() {
    const PieceList& all = pieces_;
    for (std::size_t i = 0; i < all.total();) {
        const pugi::xml_node run = all[i]->run;
        std::size_t end = i + 1;
        bool marked = all[i]->props != 0;
        for (; run && end < all.total() && all[end]->run == run; ++end)
            marked = marked || all[end]->props != 0;
        if (marked) writeProps(i, end);
        i = end;
    }
    writeTexts();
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
