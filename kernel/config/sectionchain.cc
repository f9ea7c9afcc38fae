// Linearisation of config inheritance.
#include "config/sectionchain.h"

#include "config/textutils.h"

#include <algorithm>
#include <unordered_map>

namespace omnetpp::config {

std::vector<std::string> baseNames(const IniSection& section)
{
    const IniEntry *extends = section.find("extends");
    if (!extends)
        return {};
    std::vector<std::string> names;
    for (const std::string& name : splitOutsideQuotes(extends->value, ','))
        if (unquote(name) != GENERAL_SECTION)
            names.push_back(unquote(name));
    return names;
}

namespace {

class Linearizer
{
  public:
    explicit Linearizer(const IniDocument& ini) : document(ini) {}

    const std::vector<std::string>& orderOf(const std::string& name);

  private:
    std::vector<std::string> linearize(const IniSection& section);
    void checkBases(const IniSection& section, const std::vector<std::string>& bases) const;
    [[noreturn]] static void failTooDeep(const IniSection& section);
    static bool merge(std::vector<std::vector<std::string>> lists, std::vector<std::string>& out);

    const IniDocument& document;
    LookupOrders done;
    std::vector<std::string> inProgress;
};

SourceLocation extendsLocation(const IniSection& section) { return section.find("extends")->where; }

const std::vector<std::string>& Linearizer::orderOf(const std::string& name)
{
    auto found = done.find(name);
    if (found != done.end())
        return found->second;
    const IniSection& section = *document.find(name);
    std::vector<std::string> order = linearize(section);
    return done[name] = order;
}

void Linearizer::checkBases(const IniSection& section, const std::vector<std::string>& bases) const
{
    if (section.name == GENERAL_SECTION)
        throw ConfigError(extendsLocation(section), "[General] cannot extend other configs");
    for (size_t i = 0; i < bases.size(); ++i) {
        if (bases[i].empty())
            throw ConfigError(extendsLocation(section), "empty config name in extends");
        if (!document.find(bases[i]))
            throw ConfigError(extendsLocation(section), "no such config: \"" + bases[i] + "\"");
        if (std::find(bases.begin(), bases.begin() + i, bases[i]) != bases.begin() + i)
            throw ConfigError(extendsLocation(section), "config \"" + bases[i] + "\" is listed twice in extends");
    }
}

void Linearizer::failTooDeep(const IniSection& section)
{
    throw ConfigError(extendsLocation(section),
                      "extends chain too deep: more than " + std::to_string(MAX_EXTENDS_DEPTH) + " configs above each other");
}

std::vector<std::string> Linearizer::linearize(const IniSection& section)
{
    std::vector<std::string> bases = baseNames(section);
    if (section.find("extends"))
        checkBases(section, bases);
    inProgress.push_back(section.name);
    std::vector<std::vector<std::string>> lists;
    for (const std::string& base : bases) {
        auto cycleStart = std::find(inProgress.begin(), inProgress.end(), base);
        if (cycleStart != inProgress.end()) {
            std::string path;
            for (auto it = cycleStart; it != inProgress.end(); ++it)
                path += *it + " -> ";
            throw ConfigError(extendsLocation(section), "cycle in extends: " + path + base);
        }
        // Checked on the way down as well, so that a long chain ends before
        // it exhausts the stack, whichever of its configs the walk starts from.
        if (inProgress.size() >= MAX_EXTENDS_DEPTH && !done.count(base))
            failTooDeep(section);
        std::vector<std::string> baseOrder = orderOf(base);
        baseOrder.pop_back();  // General goes last, once
        lists.push_back(baseOrder);
    }
    lists.push_back(bases);
    inProgress.pop_back();
    std::vector<std::string> order{section.name};
    if (!merge(lists, order))
        throw ConfigError(extendsLocation(section),
                          "the bases of config \"" + section.name + "\" cannot be put in a consistent lookup order");
    if (order.size() > MAX_EXTENDS_DEPTH)
        failTooDeep(section);
    if (section.name != GENERAL_SECTION)
        order.push_back(GENERAL_SECTION);
    return order;
}

// The C3 merge: repeatedly take the first head that appears in no list's
// tail. Each list keeps a cursor to its head, and every name counts the
// tails it is still in, so that a step costs one pass over the lists rather
// than a search through all of them.
bool Linearizer::merge(std::vector<std::vector<std::string>> lists, std::vector<std::string>& out)
{
    std::vector<size_t> heads(lists.size(), 0);
    std::unordered_map<std::string, int> inTails;
    for (const auto& l : lists)
        for (size_t k = 1; k < l.size(); ++k)
            ++inTails[l[k]];
    auto advance = [&](size_t i) {
        if (++heads[i] < lists[i].size())
            --inTails[lists[i][heads[i]]];
    };
    for (;;) {
        const std::string *head = nullptr;
        bool anyLeft = false;
        for (size_t i = 0; i < lists.size() && !head; ++i) {
            if (heads[i] >= lists[i].size())
                continue;
            anyLeft = true;
            if (inTails[lists[i][heads[i]]] == 0)
                head = &lists[i][heads[i]];
        }
        if (!anyLeft)
            return true;
        if (!head)
            return false;
        out.push_back(*head);
        std::string taken = *head;
        for (size_t i = 0; i < lists.size(); ++i)
            if (heads[i] < lists[i].size() && lists[i][heads[i]] == taken)
                advance(i);
    }
}

}  // namespace

LookupOrders computeLookupOrders(const IniDocument& document)
{
    Linearizer linearizer(document);
    LookupOrders orders;
    for (const IniSection& section : document.sections)
        orders[section.name] = linearizer.orderOf(section.name);
    orders.emplace(GENERAL_SECTION, std::vector<std::string>{GENERAL_SECTION});
    return orders;
}

}  // namespace omnetpp::config
