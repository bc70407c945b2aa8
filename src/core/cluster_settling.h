// Where a staged run finds find texts that overlap: within a stage no line can match what an
// earlier one wrote, so a line applies exactly where its find text occurs in the stage's input and
// no earlier line, nor an earlier place of its own, took a character of it. Places where find
// texts end are noted in one pass; those whose find texts overlap, directly or through others,
// form a cluster, and only a cluster's finds need settling against each other.
#pragma once

#include "core/table_matcher.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

struct StageHit {
    std::uint32_t state, end; // a place where find texts end, and the matcher's state there
};
struct Cluster {
    std::uint32_t first, last; // the characters its find texts cover
    std::uint32_t hit;         // its first hit; it ends where the next cluster's begin
};
struct Occurrence {
    std::uint32_t start, end, line;
    friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

// Writes the clusters of the k hits (in the order of their ends) in order to `clusters`, which has
// room for k, and gives their number.
std::size_t gatherClusters(const TableAutomaton& a, const StageHit* hits, std::size_t k, Cluster* clusters);

// Keeps of `found` (every occurrence of a find text inside `cluster`) those that apply when the
// lines run in table order, ordered by where they start. `taken` is scratch.
void settleCluster(std::vector<Occurrence>& found, const Cluster& cluster, std::vector<char>& taken);

} // namespace kv
