#include "word/docx/run_split.h"

namespace kv::word {

pugi::xml_node moveIntoRunAfter(PieceList& pieces, pugi::xml_node run, pugi::xml_node child,
                                std::size_t firstPiece, pugi::xml_node props) {
    pugi::xml_node right = run.parent().insert_child_after(run.name(), run);
    for (pugi::xml_attribute a : run.attributes())
        right.append_attribute(a.name()).set_value(a.value());
    if (props) right.append_copy(props);
    for (pugi::xml_node c = child; c;) {
        pugi::xml_node next = c.next_sibling();
        right.append_move(c);
        c = next;
    }
    for (std::size_t i = firstPiece; i < pieces.total() && pieces[i]->run == run; ++i)
        pieces[i]->run = right;
    return right;
}

} // namespace kv::word
