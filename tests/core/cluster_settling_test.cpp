// Overlapping finds of one stage settle as the lines would in table order.
#include "core/cluster_settling.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {
std::vector<Occurrence> settled(std::vector<Occurrence> found, std::uint32_t first, std::uint32_t last) {
    std::vector<char> taken;
    settleCluster(found, Cluster{first, last, 0}, taken);
    return found;
}
} // namespace

TEST(ClusterSettling, EarlierLinesTakeTheirCharactersFirst) {
    // "aaa" with line 0 "aa" and line 1 "a": line 0 takes [0, 2), line 1 the last "a".
    EXPECT_EQ(settled({{0, 1, 1}, {0, 2, 0}, {1, 2, 1}, {1, 3, 0}, {2, 3, 1}}, 0, 3),
              (std::vector<Occurrence>{{0, 2, 0}, {2, 3, 1}}));
    // A later line's longer find loses to any earlier find inside it, and its own places go left to right.
    EXPECT_EQ(settled({{5, 8, 1}, {6, 7, 0}, {7, 10, 1}}, 5, 10),
              (std::vector<Occurrence>{{6, 7, 0}, {7, 10, 1}}));
}

TEST(ClusterSettling, HitsThatOverlapGatherIntoOneCluster) {
    // Lines "ab" and "bc" over "abc x bc": the first two hits overlap, the third stands alone.
    const std::vector<TableLine> lines = {{u"ab", u"1"}, {u"bc", u"2"}};
    const TableAutomaton a(lines, {0, 1});
    const Text text = u"abc x bc";
    std::vector<StageHit> hits;
    std::uint32_t s = 0;
    for (std::uint32_t i = 0; i < text.size(); ++i) {
        s = a.rows[s + a.column(text[i])];
        if (a.rows[s]) hits.push_back({s, i + 1});
    }
    std::vector<Cluster> clusters(hits.size());
    clusters.resize(gatherClusters(a, hits.data(), hits.size(), clusters.data()));
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(clusters[0].first, 0u);
    EXPECT_EQ(clusters[0].last, 3u);
    EXPECT_EQ(clusters[1].first, 6u);
    EXPECT_EQ(clusters[1].hit, 2u);
}
