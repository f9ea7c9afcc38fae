// The ring of buffers behind indexed names.
#include "internal/indexedname.h"

#include <charconv>
#include <cstddef>

namespace omnetpp {
namespace internal {

void appendIndex(std::string& text, int index)
{
    char digits[16];
    digits[0] = '[';
    char *end = std::to_chars(digits + 1, digits + sizeof digits - 1, index).ptr;
    *end++ = ']';
    text.append(digits, static_cast<size_t>(end - digits));
}

const char *indexedName(const char *name, int index)
{
    static thread_local std::string buffers[8];
    static thread_local unsigned next = 0;
    std::string& buffer = buffers[next++ % 8];
    buffer.assign(name);
    appendIndex(buffer, index);
    return buffer.c_str();
}

}  // namespace internal
}  // namespace omnetpp
