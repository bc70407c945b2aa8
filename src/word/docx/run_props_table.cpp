#include "word/docx/run_props_table.h"

#include "base/undo_on_unwind.h"
#include "word/docx/xml_part.h"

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

RunPropsTable::RunPropsTable() : doc_(std::make_unique<pugi::xml_document>()) {
    xmlAllocationsThrow();
}

std::uint32_t RunPropsTable::intern(pugi::xml_node rPr) {
    std::string key = written(rPr);
    if (const auto it = ids_.find(key); it != ids_.end()) return it->second;
    // A number is given only to properties copied whole (the XML library's allocations throw when
    // memory runs out): a copy cut short goes with its run, and the table is as it was. The room
    // for the number is made first, growing by half again (not by one: each growth copies the
    // list), so that keeping it cannot fail.
    if (runs_.size() == runs_.capacity()) runs_.reserve(runs_.size() + runs_.size() / 2 + 16);
    pugi::xml_node run = doc_->append_child("r");
    const UndoOnUnwind dropCutCopy([&] { doc_->remove_child(run); });
    if (rPr) run.append_copy(rPr);
    const auto number = static_cast<std::uint32_t>(runs_.size() + 1);
    ids_.emplace(std::move(key), number);
    runs_.push_back(run);
    return number;
}

std::uint32_t RunPropsTable::changed(std::uint32_t id, const FormatChange& change, const WordNames& names) {
    if (change.empty()) return id;
    auto known = std::find(changes_.begin(), changes_.end(), change);
    if (known == changes_.end()) known = changes_.insert(changes_.end(), change);
    const std::uint64_t key = std::uint64_t{id} << 32 | static_cast<std::uint64_t>(known - changes_.begin());
    if (auto it = changed_.find(key); it != changed_.end()) return it->second;
    pugi::xml_node scratch = doc_->append_copy(runs_[id - 1]);
    std::uint32_t result = 0;
    {
        const UndoOnUnwind dropScratch([&] { doc_->remove_child(scratch); });
        applyChange(scratch, change, names);
        result = intern(scratch.first_child());
    }
    doc_->remove_child(scratch);
    changed_.emplace(key, result);
    return result;
}

} // namespace kv::word
