// The results folder as the page sees it.
#include "webenv/resultfolder.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

namespace omnetpp {
namespace webenv {

namespace fs = std::filesystem;

std::vector<ResultFileEntry> ResultFolder::files() const
{
    std::vector<ResultFileEntry> found;
    std::error_code error;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        // The entry itself, not what a link leads to: a link could lead out of the folder.
        std::error_code statusError;
        if (!fs::is_regular_file(it->symlink_status(statusError)) || statusError)
            continue;
        std::string extension = it->path().extension().string();
        if (extension != ".sca" && extension != ".vec")
            continue;
        struct stat facts;
        if (::lstat(it->path().c_str(), &facts) != 0)
            continue;
        found.push_back(ResultFileEntry{it->path().filename().string(), static_cast<std::uintmax_t>(facts.st_size),
                                        static_cast<std::int64_t>(facts.st_mtime)});
    }
    std::sort(found.begin(), found.end(), [](const ResultFileEntry& a, const ResultFileEntry& b) { return a.name < b.name; });
    return found;
}

std::string ResultFolder::pathOf(const ResultFileEntry& listed) const { return (fs::path(path) / listed.name).string(); }

std::optional<std::string> ResultFolder::pathOf(const std::string& name) const
{
    for (const ResultFileEntry& file : files())
        if (file.name == name)
            return pathOf(file);
    return std::nullopt;
}

}  // namespace webenv
}  // namespace omnetpp
