// A result's attributes as the "attr" lines that follow it in the scalar
// file. Results that carry the same attributes (one statistic's results in
// every module) share one formatted text, so writing millions of them
// copies bytes instead of quoting the same titles again and again.
#ifndef OMNETPP_RESULTS_ATTRIBUTELINES_H
#define OMNETPP_RESULTS_ATTRIBUTELINES_H

#include <initializer_list>
#include <string>

#include "results/attributes.h"

namespace omnetpp {
namespace results {

class AttributeLines
{
  public:
    AttributeLines() = default;
    // Not explicit: a writer call given the attributes themselves formats them on the spot.
    AttributeLines(const Attributes& attributes);
    AttributeLines(std::initializer_list<Attributes::value_type> attributes) : AttributeLines(Attributes(attributes)) {}

    const std::string& text() const { return lines; }

  private:
    std::string lines;
};

}  // namespace results
}  // namespace omnetpp

#endif
