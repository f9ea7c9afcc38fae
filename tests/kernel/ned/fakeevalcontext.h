// A stand-in for the network builder's evaluation context: parameters,
// submodule parameters, index and sizes come from maps, random stream k is a
// Mersenne Twister seeded with k, and every lookup is counted so that tests
// can see laziness.
#ifndef TESTS_KERNEL_NED_FAKEEVALCONTEXT_H
#define TESTS_KERNEL_NED_FAKEEVALCONTEXT_H

#include <deque>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "omnetpp/cmersennetwister.h"
#include "ned/evalcontext.h"
#include "ned/nederror.h"

namespace omnetpp {
namespace ned {

// Readable values in test failure messages
inline void PrintTo(const Value& v, std::ostream *os) { *os << v.str() << " (" << valueTypeName(v.type()) << ")"; }

class FakeEvalContext : public EvalContext
{
  public:
    std::map<std::string, Value> params;
    std::set<std::string> fixedParams;  // those of params that may be remembered
    std::map<std::string, Value> thisParams;
    std::map<std::string, Value> subParams;  // "sub.p" or "sub[2].p"
    std::map<std::string, int64_t> sizes;
    int64_t moduleIndex = -1;  // -1: not in a vector
    int lookups = 0;

    Value parameter(const std::string& name) override { return lookup(params, name); }
    bool isFixedParameter(const std::string& name) override { return fixedParams.count(name) > 0; }
    Value thisParameter(const std::string& name) override { return lookup(thisParams, name); }
    Value submoduleParameter(const std::string& sub, const int64_t *index, const std::string& name) override
    {
        std::string key = sub + (index ? "[" + std::to_string(*index) + "]" : "") + "." + name;
        return lookup(subParams, key);
    }
    int64_t index() override
    {
        if (moduleIndex < 0)
            throw NedError("'index' used outside a submodule vector");
        return moduleIndex;
    }
    int64_t sizeOf(const std::string& name) override
    {
        auto it = sizes.find(name);
        if (it == sizes.end())
            throw NedError("no gate or submodule vector '" + name + "'");
        return it->second;
    }
    cRNG *rng(int k) override
    {
        if (k < 0 || k > 7)
            throw NedError("random number stream " + std::to_string(k) + " is out of range");
        while (streams.size() <= static_cast<size_t>(k)) {
            streams.emplace_back();
            streams.back().seed(static_cast<uint32_t>(streams.size() - 1));
        }
        return &streams[k];
    }

  private:
    std::deque<cMersenneTwister> streams;

    Value lookup(const std::map<std::string, Value>& map, const std::string& name)
    {
        ++lookups;
        auto it = map.find(name);
        if (it == map.end())
            throw NedError("unknown parameter '" + name + "'");
        return it->second;
    }
};

}  // namespace ned
}  // namespace omnetpp

#endif
