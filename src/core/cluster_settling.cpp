#include "core/cluster_settling.h"

#include <algorithm>

namespace kv {

// A hit whose longest find text reaches back into the last clusters joins them.
void gatherClusters(const TableAutomaton& a, const StageHit* hit, std::size_t k,
                    std::vector<Cluster>& clusters) {
    const std::uint32_t* r = a.rows.data();
    clusters.clear();
    for (std::size_t h = 0; h < k; ++h) {
        Cluster c{hit[h].end - r[hit[h].state + TableAutomaton::Longest], hit[h].end,
                  static_cast<std::uint32_t>(h)};
        while (!clusters.empty() && clusters.back().last > c.first) {
            c.first = std::min(c.first, clusters.back().first);
            c.hit = clusters.back().hit;
            clusters.pop_back();
        }
        clusters.push_back(c);
    }
}

void settleCluster(std::vector<Occurrence>& found, const Cluster& cluster, std::vector<char>& taken) {
    std::sort(found.begin(), found.end(), [](const Occurrence& x, const Occurrence& y) {
        return x.line < y.line || (x.line == y.line && x.start < y.start);
    });
    taken.assign(cluster.last - cluster.first, 0);
    std::size_t kept = 0;
    for (const Occurrence& o : found) {
        char* t = taken.data() + (o.start - cluster.first);
        const std::size_t m = o.end - o.start;
        if (std::find(t, t + m, 1) != t + m) continue;
        std::fill(t, t + m, 1);
        found[kept++] = o;
    }
    found.resize(kept);
    std::sort(found.begin(), found.end(),
              [](const Occurrence& x, const Occurrence& y) { return x.start < y.start; });
}

} // namespace kv
