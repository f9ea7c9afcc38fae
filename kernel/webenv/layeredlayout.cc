// The layered layout: longest-path layers; each free node's parent is the
// upper closest above it, which makes a forest; a tree spans the widths of
// its subtrees side by side, and its grid-hung leaves under their parent;
// trees fill bands left to right, bands stack downwards; a forest whose
// shape is far from a screen's is cut into smaller trees.
#include "webenv/layeredlayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace omnetpp {
namespace webenv {

namespace {

// How far (as a factor) the layout's shape may stray from the aimed-at one
// before trees are cut.
constexpr double MAX_MISFIT = 3;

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

struct Forest
{
    std::vector<int> layer;
    std::vector<std::vector<int>> children;  // side by side in the layer below
    std::vector<std::vector<int>> grid;      // hung in a grid below
    std::vector<int> roots;
    std::vector<int> deepestFirst;  // the tree nodes, children before parents
    size_t firstCutRoot = 0;        // roots from here on are subtrees cut from a tree above (see cutAt)
};

// A node's parent is its upper in the deepest layer above its own (then
// the lowest number), so no upper is ever drawn below it. A node with a
// parent and nothing under it goes into its parent's grid.
Forest forestOf(const std::vector<std::optional<Point>>& given, const std::vector<LayerEdge>& edges)
{
    int count = static_cast<int>(given.size());
    std::vector<LayerEdge> free;
    std::vector<std::vector<int>> uppers(count);
    std::vector<bool> hasLower(count, false);
    for (const LayerEdge& e : edges) {
        if (given[e.upper] || given[e.lower])
            continue;
        free.push_back(e);
        uppers[e.lower].push_back(e.upper);
        hasLower[e.upper] = true;
    }
    Forest forest{layersOf(count, free), std::vector<std::vector<int>>(count), std::vector<std::vector<int>>(count), {}, {}};
    for (int node = 0; node < count; node++) {
        if (given[node])
            continue;
        int parent = -1;
        for (int u : uppers[node]) {
            int layer = forest.layer[u];
            if (layer < forest.layer[node] && (parent < 0 || layer > forest.layer[parent] || (layer == forest.layer[parent] && u < parent)))
                parent = u;
        }
        if (parent < 0)
            forest.roots.push_back(node);
        else
            (hasLower[node] ? forest.children : forest.grid)[parent].push_back(node);
        if (parent < 0 || hasLower[node])
            forest.deepestFirst.push_back(node);
    }
    std::stable_sort(forest.deepestFirst.begin(), forest.deepestFirst.end(),
                     [&](int a, int b) { return forest.layer[a] > forest.layer[b]; });
    forest.firstCutRoot = forest.roots.size();
    return forest;
}

// A tree far wider than it is high (ten thousand leaf nodes under a few
// layers, say) would be drawn as a thin strip. Cut below `layer`: the
// subtrees that start there become trees of their own, in the order they
// had, packed in bands below what stays of the trees above them.
Forest cutAt(const Forest& whole, int layer)
{
    Forest forest = whole;
    std::vector<int> pending(whole.roots.rbegin(), whole.roots.rend());
    while (!pending.empty()) {
        int node = pending.back();
        pending.pop_back();
        if (forest.layer[node] + 1 == layer) {
            forest.roots.insert(forest.roots.end(), forest.children[node].begin(), forest.children[node].end());
            forest.children[node].clear();
            continue;
        }
        pending.insert(pending.end(), whole.children[node].rbegin(), whole.children[node].rend());
    }
    return forest;
}

class ForestPlacer
{
  public:
    ForestPlacer(const Forest& forest, const LayoutSpacing& spacing, std::vector<Point>& points)
        : forest(forest), spacing(spacing), points(points), width(points.size(), 0), bottom(points.size(), 0)
    {
        measureLayers();
        measureTrees();
    }

    void place(double top, double centre)
    {
        for (const std::vector<int>& band : bands()) {
            double bandTop = topOf(band), height = bottomOf(band) - bandTop;
            double left = centre - widthOf(band) / 2;
            for (int root : band) {
                placeTree(root, left, top - bandTop);
                left += width[root];
            }
            top += height + spacing.row;
        }
    }

  private:
    int gridColumns(int node) const
    {
        int k = static_cast<int>(forest.grid[node].size());
        return std::min(k, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(k)))));
    }

    int gridRows(int node) const
    {
        int k = static_cast<int>(forest.grid[node].size());
        return k == 0 ? 0 : (k + gridColumns(node) - 1) / gridColumns(node);
    }

    // A layer begins below the deepest grid of the layer above it.
    void measureLayers()
    {
        int layers = 1 + *std::max_element(forest.layer.begin(), forest.layer.end());
        std::vector<double> gridHeight(layers, 0);
        for (int node : forest.deepestFirst)
            gridHeight[forest.layer[node]] = std::max(gridHeight[forest.layer[node]], gridRows(node) * spacing.gridRow);
        layerY.assign(layers, 0);
        for (int l = 1; l < layers; l++)
            layerY[l] = layerY[l - 1] + spacing.row + gridHeight[l - 1];
    }

    void measureTrees()
    {
        for (int node : forest.deepestFirst) {
            double below = 0;
            bottom[node] = layerY[forest.layer[node]] + (gridRows(node) ? spacing.gridTop + (gridRows(node) - 1) * spacing.gridRow : 0);
            for (int child : forest.children[node]) {
                below += width[child];
                bottom[node] = std::max(bottom[node], bottom[child]);
            }
            width[node] = std::max({spacing.column, gridColumns(node) * spacing.gridColumn, below});
        }
    }

    double topOf(const std::vector<int>& band) const
    {
        double top = layerY[forest.layer[band.front()]];
        for (int root : band)
            top = std::min(top, layerY[forest.layer[root]]);
        return top;
    }

    double bottomOf(const std::vector<int>& band) const
    {
        double lowest = bottom[band.front()];
        for (int root : band)
            lowest = std::max(lowest, bottom[root]);
        return lowest;
    }

    double widthOf(const std::vector<int>& band) const
    {
        return std::accumulate(band.begin(), band.end(), 0.0, [&](double sum, int root) { return sum + width[root]; });
    }

    // Bands about as wide as `aspect` times the height all trees need, and
    // never narrower than the widest tree.
    std::vector<std::vector<int>> bands() const
    {
        double area = 0, widest = 0;
        for (int root : forest.roots) {
            area += width[root] * (bottom[root] - layerY[forest.layer[root]] + spacing.row);
            widest = std::max(widest, width[root]);
        }
        double target = std::max(widest, std::sqrt(area * spacing.aspect));
        std::vector<std::vector<int>> bands;
        double filled = target;
        for (size_t i = 0; i < forest.roots.size(); i++) {
            int root = forest.roots[i];
            if (filled + width[root] > target + 1e-9 || i == forest.firstCutRoot) {
                bands.emplace_back();
                filled = 0;
            }
            bands.back().push_back(root);
            filled += width[root];
        }
        return bands;
    }

    // A node centred over its span, its children's spans side by side in it.
    void placeTree(int root, double left, double shiftY)
    {
        std::vector<std::pair<int, double>> pending = {{root, left}};
        while (!pending.empty()) {
            auto [node, from] = pending.back();
            pending.pop_back();
            points[node] = {from + width[node] / 2, layerY[forest.layer[node]] + shiftY};
            placeGrid(node);
            double below = 0;
            for (int child : forest.children[node])
                below += width[child];
            double start = from + (width[node] - below) / 2;
            for (int child : forest.children[node]) {
                pending.push_back({child, start});
                start += width[child];
            }
        }
    }

    void placeGrid(int node)
    {
        const std::vector<int>& members = forest.grid[node];
        int columns = gridColumns(node), count = static_cast<int>(members.size());
        for (int k = 0; k < count; k++) {
            int row = k / columns, inRow = std::min(columns, count - row * columns);
            points[members[k]] = {points[node].x + (k % columns - (inRow - 1) / 2.0) * spacing.gridColumn,
                                  points[node].y + spacing.gridTop + row * spacing.gridRow};
        }
    }

    const Forest& forest;
    const LayoutSpacing& spacing;
    std::vector<Point>& points;
    std::vector<double> width;
    std::vector<double> bottom;  // lowest place in the subtree, in layer coordinates
    std::vector<double> layerY;
};

// Width to height of the nodes the layout placed.
double aspectOf(const std::vector<Point>& points, const std::vector<std::optional<Point>>& given)
{
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (size_t i = 0; i < points.size(); i++) {
        if (given[i])
            continue;
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    return left > right ? 1 : std::max(right - left, 1.0) / std::max(bottom - top, 1.0);
}

}  // namespace

std::vector<Point> layeredLayout(const std::vector<std::optional<Point>>& given, const std::vector<LayerEdge>& edges,
                                 const LayoutSpacing& spacing)
{
    std::vector<Point> points(given.size());
    if (given.empty())
        return points;
    double top = 0, left = 0, right = 0;
    bool anyGiven = false;
    for (size_t i = 0; i < given.size(); i++) {
        if (!given[i])
            continue;
        points[i] = *given[i];
        top = anyGiven ? std::max(top, given[i]->y) : given[i]->y;
        left = anyGiven ? std::min(left, given[i]->x) : given[i]->x;
        right = anyGiven ? std::max(right, given[i]->x) : given[i]->x;
        anyGiven = true;
    }
    Forest forest = forestOf(given, edges);
    double placedTop = anyGiven ? top + spacing.row : 0, centre = (left + right) / 2;
    ForestPlacer(forest, spacing, points).place(placedTop, centre);
    // The shallowest cut, if any is needed, that brings the whole close
    // enough to the shape the bands aim at; else the one that comes closest.
    auto misfit = [&](const std::vector<Point>& placed) { return std::abs(std::log(aspectOf(placed, given) / spacing.aspect)); };
    double best = misfit(points);
    int layers = 1 + *std::max_element(forest.layer.begin(), forest.layer.end());
    for (int layer = 1; layer < layers && best > std::log(MAX_MISFIT); layer++) {
        std::vector<Point> cut = points;
        ForestPlacer(cutAt(forest, layer), spacing, cut).place(placedTop, centre);
        if (double m = misfit(cut); m < best) {
            best = m;
            points = std::move(cut);
        }
    }
    return points;
}

}  // namespace webenv
}  // namespace omnetpp
