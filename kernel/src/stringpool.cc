// The name pool: each text is stored once, after its user count.
#include "internal/stringpool.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

namespace omnetpp {
namespace internal {

namespace {
// Keys view the pooled texts themselves. Never destroyed, so that objects
// freed during static destruction can still let their names go.
std::unordered_map<std::string_view, const char *>& pool()
{
    static auto *texts = new std::unordered_map<std::string_view, const char *>();
    return *texts;
}
}  // namespace

const char *StringPool::acquire(const char *text)
{
    if (!text || !*text)
        return nullptr;
    auto found = pool().find(std::string_view(text));
    if (found != pool().end())
        return share(found->second);
    size_t length = std::strlen(text);
    auto header = static_cast<Header *>(std::malloc(sizeof(Header) + length + 1));
    if (!header)
        throw std::bad_alloc();
    header->users = 1;
    char *copy = reinterpret_cast<char *>(header + 1);
    std::memcpy(copy, text, length + 1);
    pool().emplace(std::string_view(copy, length), copy);
    return copy;
}

void StringPool::erase(const char *pooled)
{
    pool().erase(std::string_view(pooled));
    std::free(headerOf(pooled));
}

}  // namespace internal
}  // namespace omnetpp
