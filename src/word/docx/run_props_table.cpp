#include "word/docx/run_props_table.h"

#include <algorithm>
#include <sstream>

namespace kv::word {

namespace {

std::string written(pugi::xml_node n) {
    if (!n) return {};
    std::ostringstream out;
    n.print(out, "", pugi::format_raw);
    return out.str();
}

} // namespace

RunPropsTable::RunPropsTable() : doc_(std::make_unique<pugi::xml_document>()) {}

std::uint32_t RunPropsTable::intern(pugi::xml_node rPr) {
    auto [it, added] = ids_.try_emplace(written(rPr), 0);
    if (added) {
        pugi::xml_node run = doc_->append_child("r");
        if (rPr) run.append_copy(rPr);
        runs_.push_back(run);
        it->second = static_cast<std::uint32_t>(runs_.size());
    }
    return it->second;
}

std::uint32_t RunPropsTable::changed(std::uint32_t id, const FormatChange& change, const WordNames& names) {
    if (change.empty()) return id;
    auto known = std::find(changes_.begin(), changes_.end(), change);
    if (known == changes_.end()) known = changes_.insert(changes_.end(), change);
    const std::uint64_t key = std::uint64_t{id} << 32 | static_cast<std::uint64_t>(known - changes_.begin());
    if (auto it = changed_.find(key); it != changed_.end()) return it->second;
    pugi::xml_node scratch = doc_->append_copy(runs_[id - 1]);
    applyChange(scratch, change, names);
    const std::uint32_t result = intern(scratch.first_child());
    doc_->remove_child(scratch);
    changed_.emplace(key, result);
    return result;
}

} // namespace kv::word
