// Where modules without a position of their own are drawn: in layers, each
// module below every module it hangs under, so that a tree of providers and
// customers reads from the top down. A layer wider than a row wraps into
// several rows. The result depends only on the input, so the same network
// is always drawn the same way.
#ifndef OMNETPP_WEBENV_LAYEREDLAYOUT_H
#define OMNETPP_WEBENV_LAYEREDLAYOUT_H

#include <optional>
#include <vector>

namespace omnetpp {
namespace webenv {

struct Point
{
    double x = 0;
    double y = 0;
};

// Node `upper` is drawn above node `lower`.
struct LayerEdge
{
    int upper;
    int lower;
};

struct LayoutSpacing
{
    double column = 70;
    double row = 90;
    int rowLength = 30;  // nodes per row before a layer wraps
};

// One position per node: the given one where there is one, otherwise a
// place in the layers, which sit below the nodes with given positions.
// Edges along a cycle are honoured as far as the cycle allows.
std::vector<Point> layeredLayout(const std::vector<std::optional<Point>>& given, const std::vector<LayerEdge>& edges,
                                 const LayoutSpacing& spacing = LayoutSpacing());

}  // namespace webenv
}  // namespace omnetpp

#endif
