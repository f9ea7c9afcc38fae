// The descriptor registry and the common descriptor operations.
#include "cclassdescriptor.h"

#include <cstring>
#include <map>

#include "cobject.h"

namespace omnetpp {

namespace {
// Descriptors live for the whole program; the registry frees them at exit
// so that leak checkers see a clean run.
struct Registry
{
    std::map<std::string, cClassDescriptor *> descriptors;
    ~Registry()
    {
        for (auto& entry : descriptors)
            delete entry.second;
    }
};

std::map<std::string, cClassDescriptor *>& registry()
{
    static Registry instance;
    return instance.descriptors;
}
}  // namespace

cClassDescriptor::cClassDescriptor(const char *name, const char *baseName)
    : className(name ? name : ""), baseClassName(baseName ? baseName : "")
{
}

cClassDescriptor::~cClassDescriptor() = default;

void cClassDescriptor::registerDescriptor(cClassDescriptor *descriptor)
{
    cClassDescriptor *& slot = registry()[descriptor->className];
    delete slot;
    slot = descriptor;
}

namespace internal {
void registerKernelDescriptors();
}

cClassDescriptor *cClassDescriptor::getDescriptorFor(const char *name)
{
    static bool kernelDescriptorsRegistered = (internal::registerKernelDescriptors(), true);
    (void)kernelDescriptorsRegistered;
    auto found = registry().find(name ? name : "");
    return found != registry().end() ? found->second : nullptr;
}

cClassDescriptor *cClassDescriptor::getDescriptorFor(const cObject *object)
{
    if (!object)
        return nullptr;
    getDescriptorFor("");  // makes sure the kernel's own descriptors are there
    if (cClassDescriptor *exact = getDescriptorFor(object->getClassName()))
        return exact;
    cClassDescriptor *best = nullptr;
    for (auto& entry : registry()) {
        cClassDescriptor *candidate = entry.second;
        if (!candidate->doesSupport(const_cast<cObject *>(object)))
            continue;
        if (!best || candidate->getInheritanceChainLength() > best->getInheritanceChainLength())
            best = candidate;
    }
    return best;
}

cClassDescriptor *cClassDescriptor::getBaseClassDescriptor() const
{
    if (!baseLookedUp) {
        baseDescriptor = baseClassName.empty() ? nullptr : getDescriptorFor(baseClassName.c_str());
        baseLookedUp = true;
    }
    return baseDescriptor;
}

int cClassDescriptor::getInheritanceChainLength() const
{
    int length = 1;
    for (cClassDescriptor *base = getBaseClassDescriptor(); base; base = base->getBaseClassDescriptor())
        ++length;
    return length;
}

int cClassDescriptor::findField(const char *fieldName) const
{
    for (int i = 0; i < getFieldCount(); ++i) {
        const char *name = getFieldName(i);
        if (name && fieldName && std::strcmp(name, fieldName) == 0)
            return i;
    }
    return -1;
}

const char **cClassDescriptor::mergeLists(const char **list1, const char **list2)
{
    int n1 = 0, n2 = 0;
    while (list1 && list1[n1])
        ++n1;
    while (list2 && list2[n2])
        ++n2;
    const char **merged = new const char *[n1 + n2 + 1];
    for (int i = 0; i < n1; ++i)
        merged[i] = list1[i];
    for (int i = 0; i < n2; ++i)
        merged[n1 + i] = list2[i];
    merged[n1 + n2] = nullptr;
    return merged;
}

}  // namespace omnetpp
