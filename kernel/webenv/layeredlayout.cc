// The layered layout: longest-path layers, ordered within a layer by the
// mean place of the nodes above (ties by node number), rows centred.
#include "layeredlayout.h"

#include <algorithm>
#include <map>

namespace omnetpp {
namespace webenv {

namespace {

// Longest path from the top, bounded by the node count so that a cycle
// cannot push layers down for ever.
std::vector<int> layersOf(int count, const std::vector<LayerEdge>& edges)
{
    std::vector<int> layer(count, 0);
    for (int pass = 0; pass < count; pass++) {
        bool changed = false;
        for (const LayerEdge& e : edges) {
            if (layer[e.lower] < layer[e.upper] + 1 && layer[e.upper] + 1 < count) {
                layer[e.lower] = layer[e.upper] + 1;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    return layer;
}

struct Placement
{
    std::vector<Point> points;
    std::vector<double> place;  // horizontal place of each node, for the layer below
};

void placeLayer(std::vector<int>& members, const std::vector<std::vector<int>>& uppers, Placement& placement,
                double& nextRowY, const LayoutSpacing& spacing)
{
    auto meanUpperPlace = [&](int node) {
        const std::vector<int>& above = uppers[node];
        if (above.empty())
            return -1.0;
        double sum = 0;
        for (int u : above)
            sum += placement.place[u];
        return sum / above.size();
    };
    std::vector<std::pair<double, int>> keyed;
    for (int node : members)
        keyed.push_back({meanUpperPlace(node), node});
    std::stable_sort(keyed.begin(), keyed.end());
    int count = static_cast<int>(keyed.size());
    for (int start = 0; start < count; start += spacing.rowLength) {
        int inRow = std::min(spacing.rowLength, count - start);
        for (int k = 0; k < inRow; k++) {
            int node = keyed[start + k].second;
            placement.points[node] = {(k - (inRow - 1) / 2.0) * spacing.column, nextRowY};
            placement.place[node] = start + k;
        }
        nextRowY += spacing.row;
    }
}

}  // namespace

std::vector<Point> layeredLayout(const std::vector<std::optional<Point>>& given, const std::vector<LayerEdge>& edges,
                                 const LayoutSpacing& spacing)
{
    int count = static_cast<int>(given.size());
    std::vector<LayerEdge> free;
    std::vector<std::vector<int>> uppers(count);
    for (const LayerEdge& e : edges) {
        if (given[e.upper] || given[e.lower])
            continue;
        free.push_back(e);
        uppers[e.lower].push_back(e.upper);
    }
    std::vector<int> layer = layersOf(count, free);
    std::map<int, std::vector<int>> members;
    Placement placement{std::vector<Point>(count), std::vector<double>(count, 0)};
    double top = 0, left = 0, right = 0;
    bool anyGiven = false;
    for (int i = 0; i < count; i++) {
        if (given[i]) {
            placement.points[i] = *given[i];
            top = anyGiven ? std::max(top, given[i]->y) : given[i]->y;
            left = anyGiven ? std::min(left, given[i]->x) : given[i]->x;
            right = anyGiven ? std::max(right, given[i]->x) : given[i]->x;
            anyGiven = true;
        }
        else {
            members[layer[i]].push_back(i);
        }
    }
    double nextRowY = anyGiven ? top + spacing.row : 0;
    double centre = (left + right) / 2;
    for (auto& entry : members) {
        std::vector<int>& inLayer = entry.second;
        placeLayer(inLayer, uppers, placement, nextRowY, spacing);
        for (int node : inLayer)
            placement.points[node].x += centre;
    }
    return placement.points;
}

}  // namespace webenv
}  // namespace omnetpp
