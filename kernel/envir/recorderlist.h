// The statistic recorders of one run, in the order they were made, stored
// side by side in large blocks: a network has millions of them, and one
// allocation each would cost its rounding and its time at set-up and at
// teardown. The list destroys them.
#ifndef OMNETPP_ENVIR_RECORDERLIST_H
#define OMNETPP_ENVIR_RECORDERLIST_H

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace omnetpp {
namespace envir {

class StatisticRecorder;

class RecorderList
{
  public:
    RecorderList() = default;
    RecorderList(const RecorderList&) = delete;
    RecorderList& operator=(const RecorderList&) = delete;
    ~RecorderList();

    // `extraBytes` follow the recorder, for values it keeps behind itself.
    template<class Recorder, class... Arguments>
    Recorder& add(std::size_t extraBytes, Arguments&&...arguments)
    {
        static_assert(alignof(Recorder) <= kAlignment && sizeof(Recorder) % kAlignment == 0);
        Recorder *recorder = new (allocate(sizeof(Recorder) + extraBytes)) Recorder(std::forward<Arguments>(arguments)...);
        recorders.push_back(recorder);
        return *recorder;
    }

    std::size_t size() const { return recorders.size(); }
    StatisticRecorder& operator[](std::size_t i) const { return *recorders[i]; }

  private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    // Recorders hold pointers, counts and doubles: nothing needs more.
    static constexpr std::size_t kAlignment = alignof(void *);

    void *allocate(std::size_t size);

    std::vector<StatisticRecorder *> recorders;
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    std::vector<std::unique_ptr<std::byte[]>> largeBlocks;
    std::size_t usedInLastBlock = kBlockSize;
};

}  // namespace envir
}  // namespace omnetpp

#endif
