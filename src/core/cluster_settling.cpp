#include "core/cluster_settling.h"

#include <algorithm>

namespace kv {

// A hit whose longest find text reaches back into the last clusters joins them. The last cluster
// is held until the next hit leaves it.
std::size_t gatherClusters(const TableAutomaton& a, const StageHit* hit, std::size_t k, Cluster* clusters) {
    if (k == 0) return 0;
    const std::uint32_t* r = a.rows.data();
    std::uint32_t first = hit[0].end - r[hit[0].state + TableAutomaton::Longest], last = hit[0].end, from = 0;
    std::size_t m = 0; // the clusters before the last
    for (std::size_t h = 1; h < k; ++h) {
        const std::uint32_t end = hit[h].end, reach = end - r[hit[h].state + TableAutomaton::Longest];
        if (reach >= last) {
            clusters[m++] = {first, last, from};
            first = reach;
            from = static_cast<std::uint32_t>(h);
        } else {
            first = std::min(first, reach);
            for (; m > 0 && clusters[m - 1].last > first; --m) {
                first = std::min(first, clusters[m - 1].first);
                from = clusters[m - 1].hit;
            }
        }
        last = end;
    }
    clusters[m++] = {first, last, from};
    return m;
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
