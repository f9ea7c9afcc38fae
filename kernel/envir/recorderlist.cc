// Recorders in blocks.
#include "envir/recorderlist.h"

#include "envir/statisticrecorder.h"

namespace omnetpp {
namespace envir {

RecorderList::~RecorderList()
{
    for (StatisticRecorder *recorder : recorders)
        recorder->~StatisticRecorder();
}

void *RecorderList::allocate(std::size_t size)
{
    std::size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
    if (rounded > kBlockSize) {  // a module of very many statistics: a block of its own
        largeBlocks.push_back(std::make_unique<std::byte[]>(rounded));
        return largeBlocks.back().get();
    }
    if (usedInLastBlock + rounded > kBlockSize) {
        blocks.push_back(std::make_unique<std::byte[]>(kBlockSize));  // aligned for any object
        usedInLastBlock = 0;
    }
    void *place = blocks.back().get() + usedInLastBlock;
    usedInLastBlock += rounded;
    return place;
}

}  // namespace envir
}  // namespace omnetpp
