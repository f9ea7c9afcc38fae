// The ring of buffers behind indexed names.
#include "internal/indexedname.h"

#include <string>

namespace omnetpp {
namespace internal {

const char *indexedName(const char *name, int index)
{
    static thread_local std::string buffers[8];
    static thread_local unsigned next = 0;
    std::string& buffer = buffers[next++ % 8];
    buffer = name;
    buffer += '[';
    buffer += std::to_string(index);
    buffer += ']';
    return buffer.c_str();
}

}  // namespace internal
}  // namespace omnetpp
