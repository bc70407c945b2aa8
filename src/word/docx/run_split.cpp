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
    // A piece's run is its node's parent; text that waits for its w:t names its run itself.
    for (std::size_t i = firstPiece; i < pieces.total(); ++i) {
        const pugi::xml_node in = pieces[i]->run();
        if (in == run)
            pieces[i]->waitIn(right);
        else if (in != right)
            break;
    }
    return right;
}

} // namespace kv::word
