// Where a piece of network description came from. Every declaration and
// expression keeps one, so that errors found long after parsing (while a
// network is built) still point at the line that caused them.
#ifndef OMNETPP_NED_SOURCELOC_H
#define OMNETPP_NED_SOURCELOC_H

#include <string>

namespace omnetpp {
namespace ned {

struct SourceLoc
{
    std::string file;
    int line = 0;

    // "file:line", the prefix of every error message
    std::string str() const { return file + ":" + std::to_string(line); }
};

}  // namespace ned
}  // namespace omnetpp

#endif
