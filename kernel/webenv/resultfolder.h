// The result files the page may read: the .sca and .vec files directly in
// the run's results folder, as the server finds them there at each
// request. The page names a file by the name the server listed; a name the
// folder does not hold as a plain file of its own (a path, "..", a link,
// an index) reaches nothing, so that no request reads outside the folder.
#ifndef OMNETPP_WEBENV_RESULTFOLDER_H
#define OMNETPP_WEBENV_RESULTFOLDER_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace omnetpp {
namespace webenv {

struct ResultFileEntry
{
    std::string name;  // as in the folder, e.g. "Reach-maxHops=2#0.sca"
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // seconds since the epoch
};

class ResultFolder
{
  public:
    explicit ResultFolder(std::string path) : path(std::move(path)) {}

    const std::string& location() const { return path; }
    // Sorted by name; none when the folder does not exist (yet).
    std::vector<ResultFileEntry> files() const;
    // The path of a file that files() listed.
    std::string pathOf(const ResultFileEntry& listed) const;
    // The path of the listed file of this name; nothing for any other name.
    std::optional<std::string> pathOf(const std::string& name) const;

  private:
    std::string path;
};

}  // namespace webenv
}  // namespace omnetpp

#endif
