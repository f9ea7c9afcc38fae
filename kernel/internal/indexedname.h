// "name[index]" as the full names of vector elements read. The text lives in
// a small ring of buffers, so that a few full names can be used together
// (as in one log statement) without anyone owning them.
#ifndef OMNETPP_INTERNAL_INDEXEDNAME_H
#define OMNETPP_INTERNAL_INDEXEDNAME_H

#include <string>

namespace omnetpp {
namespace internal {

const char *indexedName(const char *name, int index);

// Appends "[index]" to `text`: full paths are composed in one string.
void appendIndex(std::string& text, int index);

}  // namespace internal
}  // namespace omnetpp

#endif
