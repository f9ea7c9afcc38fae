// Which results folder the page's results view reads. The server's worker
// threads read it at each request while the program may point it at
// another folder (a run of another configuration with its own result-dir):
// each request works on the folder it found at its start, and a request
// begun later reads the new one.
#ifndef OMNETPP_WEBENV_SHOWNRESULTFOLDER_H
#define OMNETPP_WEBENV_SHOWNRESULTFOLDER_H

#include <mutex>
#include <optional>
#include <string>

#include "webenv/resultfolder.h"

namespace omnetpp {
namespace webenv {

class ShownResultFolder
{
  public:
    // An empty path: no results folder (the view says so).
    void show(const std::string& path);
    std::optional<ResultFolder> current() const;

  private:
    mutable std::mutex mutex;
    std::string path;
};

}  // namespace webenv
}  // namespace omnetpp

#endif
