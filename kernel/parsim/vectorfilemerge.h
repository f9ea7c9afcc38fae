// Merging the vector files that the processes of a parallel run wrote into
// one vector file and its index, written as one process writes them: every
// vector once, numbered in the order their first values were recorded
// (vectors that start at the same time in the order of their modules in
// the network), with the run's header. The event number of each value is
// the one it had in the process that recorded it: the processes count
// their events apart, so a merged file can equal the one of a run in one
// process in everything but that column.
#ifndef OMNETPP_PARSIM_VECTORFILEMERGE_H
#define OMNETPP_PARSIM_VECTORFILEMERGE_H

#include <string>

#include "parsim/cparsimcommunications.h"
#include "results/runheader.h"

namespace omnetpp {

class cModule;

namespace parsim {

// Writes nothing (and removes an earlier file of the name) when no process
// recorded a vector value.
void writeMergedVectorFile(const GatheredBytes& parts, const std::string& path, const results::RunHeader& header, cModule *network);

}  // namespace parsim
}  // namespace omnetpp

#endif
