// Merging the scalar files that the processes of a parallel run wrote into
// the file one process would have written: the header of the first (without
// its partition attribute), then the results that finish() recorded and
// then those of declared statistics, each in the order of the modules in
// the network, each module's results in the order they were recorded.
#ifndef OMNETPP_PARSIM_SCALARFILEMERGE_H
#define OMNETPP_PARSIM_SCALARFILEMERGE_H

#include <string>
#include <vector>

#include "parsim/cparsimcommunications.h"

namespace omnetpp {

class cModule;

namespace parsim {

// The file's bytes; none when there is no such file.
std::vector<char> readWholeFile(const std::string& path);
// Writes nothing when every part is empty (no process recorded a scalar).
void writeMergedScalarFile(const GatheredBytes& parts, const std::string& path, cModule *network);

}  // namespace parsim
}  // namespace omnetpp

#endif
