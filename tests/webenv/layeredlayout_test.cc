// The layered layout: nodes below the nodes they hang under, given
// positions kept, wide layers wrapped, the same result every time.
#include <gtest/gtest.h>

#include "layeredlayout.h"

using namespace omnetpp::webenv;

namespace {
std::vector<std::optional<Point>> unplaced(int n) { return std::vector<std::optional<Point>>(n); }
}  // namespace

TEST(LayeredLayout, PutsEveryLowerNodeBelowItsUpperOnes)
{
    struct Case { const char *name; int nodes; std::vector<LayerEdge> edges; };
    const Case cases[] = {
        {"chain", 4, {{0, 1}, {1, 2}, {2, 3}}},
        {"tree given bottom-up", 7, {{5, 6}, {1, 5}, {1, 4}, {0, 1}, {0, 2}, {2, 3}}},
        {"diamond with a long side", 5, {{0, 1}, {1, 2}, {2, 4}, {0, 3}, {3, 4}}},
        {"cycle", 3, {{0, 1}, {1, 2}, {2, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<Point> points = layeredLayout(unplaced(c.nodes), c.edges);
        ASSERT_EQ(points.size(), static_cast<size_t>(c.nodes)) << c.name;
        int honoured = 0;
        for (const LayerEdge& e : c.edges)
            honoured += points[e.upper].y < points[e.lower].y;
        // A cycle cannot be drawn downwards all round; all but one edge can.
        int expected = std::string(c.name) == "cycle" ? static_cast<int>(c.edges.size()) - 1 : static_cast<int>(c.edges.size());
        EXPECT_EQ(honoured, expected) << c.name;
    }
}

TEST(LayeredLayout, GivesDistinctPlacesAndTheSameOnesEveryTime)
{
    std::vector<LayerEdge> edges;
    for (int child = 1; child < 100; child++)
        edges.push_back({(child - 1) / 4, child});
    std::vector<Point> first = layeredLayout(unplaced(100), edges);
    std::vector<Point> second = layeredLayout(unplaced(100), edges);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
        for (int j = 0; j < i; j++)
            EXPECT_FALSE(first[i].x == first[j].x && first[i].y == first[j].y) << i << " and " << j;
    }
}

TEST(LayeredLayout, WrapsAWideLayerIntoRows)
{
    LayoutSpacing spacing;
    spacing.rowLength = 10;
    std::vector<LayerEdge> edges;
    for (int leaf = 1; leaf <= 25; leaf++)
        edges.push_back({0, leaf});
    std::vector<Point> points = layeredLayout(unplaced(26), edges, spacing);
    std::vector<double> rows;
    for (int leaf = 1; leaf <= 25; leaf++) {
        EXPECT_GT(points[leaf].y, points[0].y);
        if (std::find(rows.begin(), rows.end(), points[leaf].y) == rows.end())
            rows.push_back(points[leaf].y);
    }
    EXPECT_EQ(rows.size(), 3u);
}

TEST(LayeredLayout, KeepsGivenPositionsAndPlacesTheOthersBelowThem)
{
    std::vector<std::optional<Point>> given = {Point{500, 40}, std::nullopt, Point{100, 300}, std::nullopt};
    std::vector<Point> points = layeredLayout(given, {{1, 3}, {0, 1}});
    EXPECT_EQ(points[0].x, 500);
    EXPECT_EQ(points[0].y, 40);
    EXPECT_EQ(points[2].x, 100);
    EXPECT_EQ(points[2].y, 300);
    EXPECT_GT(points[1].y, 300);
    EXPECT_GT(points[3].y, points[1].y);
}
