// The results folder the view reads.
#include "webenv/shownresultfolder.h"

namespace omnetpp {
namespace webenv {

void ShownResultFolder::show(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(mutex);
    path = folder;
}

std::optional<ResultFolder> ShownResultFolder::current() const
{
    std::lock_guard<std::mutex> lock(mutex);
    if (path.empty())
        return std::nullopt;
    return ResultFolder(path);
}

}  // namespace webenv
}  // namespace omnetpp
