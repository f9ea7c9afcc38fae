// Tables by id kept in pages: every slot reads what was stored there last,
// or null, whatever the table's size, wherever the pages begin and however it
// grew; and the component table keeps reserved ids free for later.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "omnetpp.h"
#include "scriptedmodules.h"

using namespace omnetpp;
using namespace kerneltest;

namespace {

constexpr int PAGE = internal::PagedTable<int>::PAGE_SIZE;

// One step on a table: grow it to `count` slots, or store at `index` the
// value numbered `value` (-1: null).
struct Step
{
    enum { GROW, SET, PUSH } what;
    int index;
    int value;
};

struct TableCase
{
    std::string name;
    std::vector<Step> steps;
};

TEST(PagedTable, EverySlotHoldsWhatWasStoredThereLast)
{
    static int values[8];
    auto valueOf = [](int k) { return k < 0 ? nullptr : &values[k]; };
    const std::vector<TableCase> cases = {
        {"a few slots of one page", {{Step::GROW, 3, 0}, {Step::SET, 2, 1}, {Step::SET, 0, 2}, {Step::SET, 2, -1}}},
        {"pushed past two pages' ends",
         [] {
             std::vector<Step> steps;
             for (int i = 0; i < 2 * PAGE + 5; ++i)
                 steps.push_back({Step::PUSH, 0, i % 3 == 0 ? -1 : i % 8});
             return steps;
         }()},
        {"the first page grows under its values",
         {{Step::GROW, 2, 0},
          {Step::SET, 1, 3},
          {Step::GROW, 5, 0},
          {Step::SET, 4, 4},
          {Step::GROW, PAGE - 1, 0},
          {Step::SET, PAGE - 2, 5},
          {Step::GROW, 3 * PAGE, 0},
          {Step::SET, 2 * PAGE + 7, 6}}},
        {"stored only at pages' first and last slots",
         {{Step::GROW, 4 * PAGE, 0},
          {Step::SET, PAGE - 1, 1},
          {Step::SET, PAGE, 2},
          {Step::SET, 3 * PAGE, 3},
          {Step::SET, 4 * PAGE - 1, 4},
          {Step::SET, 0, 5}}},
        {"nulls stored where no page is, then values around them",
         {{Step::GROW, 3 * PAGE, 0},
          {Step::SET, PAGE + 3, -1},
          {Step::SET, 2 * PAGE + 1, 7},
          {Step::SET, PAGE + 4, 6},
          {Step::PUSH, 0, 2}}},
        {"a table left empty", {{Step::GROW, 0, 0}}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        internal::PagedTable<int> table;
        std::vector<int *> expected;
        for (const Step& step : c.steps) {
            switch (step.what) {
                case Step::GROW:
                    table.grow(step.index);
                    if (static_cast<int>(expected.size()) < step.index)
                        expected.resize(step.index, nullptr);
                    break;
                case Step::SET:
                    table.set(step.index, valueOf(step.value));
                    expected[step.index] = valueOf(step.value);
                    break;
                case Step::PUSH:
                    table.push_back(valueOf(step.value));
                    expected.push_back(valueOf(step.value));
                    break;
            }
        }
        ASSERT_EQ(table.size(), static_cast<int>(expected.size()));
        for (int i = 0; i < table.size(); ++i)
            ASSERT_EQ(table.get(i), expected[i]) << "slot " << i;
        table.clear();
        EXPECT_TRUE(table.empty());
    }
}

// Ids reserved across pages stay free until taken; the ones after them go on
// from the end of the range, and deleting a module frees its slot.
TEST(PagedTable, ReservedComponentIdsAcrossPagesStayFreeUntilTaken)
{
    TestNetwork net;
    cSimulation& sim = net.simulation();
    cModule *first = net.add<Node>("first");
    int reserved = sim.reserveComponentIds(3 * PAGE);
    cModule *after = net.add<Node>("after");
    EXPECT_EQ(reserved, first->getId() + 1);
    EXPECT_EQ(after->getId(), reserved + 3 * PAGE);
    EXPECT_EQ(sim.getLastComponentId(), after->getId());
    for (int id = reserved; id < reserved + 3 * PAGE; ++id)
        ASSERT_EQ(sim.getComponent(id), nullptr) << "id " << id;
    EXPECT_EQ(sim.getModule(first->getId()), first);
    EXPECT_EQ(sim.getModule(after->getId()), after);

    cContextSwitcher noContext(nullptr);
    auto taken = std::make_unique<Node>();
    sim.registerComponentAt(taken.get(), reserved + PAGE + 1);
    EXPECT_EQ(sim.getModule(reserved + PAGE + 1), taken.get());
    EXPECT_EQ(taken->getId(), reserved + PAGE + 1);
    auto other = std::make_unique<Node>();
    EXPECT_THROW(sim.registerComponentAt(other.get(), reserved + PAGE + 1), cRuntimeError);
    EXPECT_THROW(sim.registerComponentAt(other.get(), after->getId() + 1), cRuntimeError);
    EXPECT_EQ(sim.getComponent(reserved + PAGE), nullptr);
    EXPECT_EQ(sim.getComponent(reserved + PAGE + 2), nullptr);
    taken.reset();
    EXPECT_EQ(sim.getComponent(reserved + PAGE + 1), nullptr);
    EXPECT_EQ(sim.getComponent(after->getId() + 1), nullptr);
}

}  // namespace
