// Shared, reference-counted copies of object names. Millions of modules and
// messages carry a handful of distinct names; each object keeps a pointer to
// the one pooled copy, and copying an object only counts one more user.
#ifndef OMNETPP_INTERNAL_STRINGPOOL_H
#define OMNETPP_INTERNAL_STRINGPOOL_H

#include <cstddef>

namespace omnetpp {
namespace internal {

class StringPool
{
  public:
    // The pooled copy of the text, one more user counted; none for an empty text.
    static const char *acquire(const char *text);
    // One more user of a pooled copy (or of none). Inline, as every copy of
    // a message makes one.
    static const char *share(const char *pooled)
    {
        if (pooled)
            ++headerOf(pooled)->users;
        return pooled;
    }
    // One user fewer; the copy is freed when its last user lets it go.
    static void release(const char *pooled)
    {
        if (pooled && --headerOf(pooled)->users == 0)
            erase(pooled);
    }

  private:
    // What precedes each pooled text.
    struct Header
    {
        size_t users;
    };
    static Header *headerOf(const char *pooled) { return reinterpret_cast<Header *>(const_cast<char *>(pooled) - sizeof(Header)); }
    static void erase(const char *pooled);
};

}  // namespace internal
}  // namespace omnetpp

#endif
