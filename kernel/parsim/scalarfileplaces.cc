// Keys are compared as byte strings: each id is written as four bytes, most
// significant first, so comparing bytes compares the ids, and a module's
// key is a prefix of its submodules' keys. Ids of siblings grow in the
// order the modules were declared, so the first id that differs decides
// between two modules as their order in the network does.
#include "parsim/scalarfileplaces.h"

#include <cstdint>

#include "omnetpp/cchannel.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmodule.h"

namespace omnetpp {
namespace parsim {

namespace {
// After every id: what finish() reaches after a module's submodules.
constexpr std::uint32_t kChannelsOfModule = 0xfffffffe;
constexpr std::uint32_t kModuleItself = 0xffffffff;

void appendNumber(std::string& key, std::uint32_t number)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        key.push_back(static_cast<char>((number >> shift) & 0xff));
}

void appendPath(std::string& key, const cModule *module)
{
    if (!module)
        return;
    appendPath(key, module->getParentModule());
    appendNumber(key, static_cast<std::uint32_t>(module->getId()));
}
}  // namespace

void ScalarFilePlaces::startGroup(std::uint64_t offset, const cComponent& component, Kind kind)
{
    if (&component == lastComponent && kind == lastKind && !groups.empty())
        return;
    lastComponent = &component;
    lastKind = kind;
    size_t keyStart = keys.size();
    keys.push_back(static_cast<char>(kind));
    if (kind != Kind::ModelScalars) {
        appendPath(keys, dynamic_cast<const cModule *>(&component));
    } else if (component.isModule()) {
        appendPath(keys, static_cast<const cModule *>(&component));
        appendNumber(keys, kModuleItself);
    } else {
        // A channel finishes with the module whose output gate it leaves.
        const cGate *gate = static_cast<const cChannel&>(component).getSourceGate();
        appendPath(keys, gate ? gate->getOwnerModule() : nullptr);
        appendNumber(keys, kChannelsOfModule);
    }
    groups.push_back(Start{offset, static_cast<std::uint32_t>(keyStart), static_cast<std::uint32_t>(keys.size() - keyStart)});
}

ScalarFilePlaces::Group ScalarFilePlaces::group(size_t i) const
{
    std::uint64_t groupEnd = i + 1 < groups.size() ? groups[i + 1].offset : end;
    return Group{groups[i].offset, groupEnd, std::string_view(keys).substr(groups[i].keyStart, groups[i].keyLength)};
}

}  // namespace parsim
}  // namespace omnetpp
