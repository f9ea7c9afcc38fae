// The network descriptions of the runs the page sets up, as they are on
// disk when a run is set up: those of the folders the run loads them from
// (see CommandLine::nedFoldersOf), loaded again when a run needs other
// folders than the ones loaded, or when a .ned file in them was added,
// removed or changed since. A run keeps the types it was built from, so
// that loading new ones never touches the run shown.
#ifndef OMNETPP_WEBENV_NEDRELOADER_H
#define OMNETPP_WEBENV_NEDRELOADER_H

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace omnetpp {

namespace config {
class RunConfiguration;
}
namespace ned {
class NedTypeRegistry;
}

namespace webenv {

// The types a run is built from; a run keeps them as long as it lives.
using NedTypes = std::shared_ptr<const ned::NedTypeRegistry>;
// Types that outlive every run (those loaded at the program's start), shared without being owned.
NedTypes unownedTypes(const ned::NedTypeRegistry& types);

class NedReloader
{
  public:
    using FoldersOf = std::function<std::vector<std::string>(const config::RunConfiguration&)>;

    // `loaded` holds the files of `loadedFolders`, read at the program's
    // start; it outlives the reloader.
    NedReloader(FoldersOf foldersOf, const ned::NedTypeRegistry& loaded, std::vector<std::string> loadedFolders);

    // The types of the files the run's folders hold now; throws NedError
    // ("file:line: message") when one of them fails to load, and then keeps
    // the types it had.
    NedTypes typesFor(const config::RunConfiguration& run);

  private:
    // What tells a file changed: its path, size and modification time.
    struct FileStamp
    {
        std::string path;
        std::uintmax_t size;
        std::filesystem::file_time_type modified;
        bool operator==(const FileStamp& other) const { return path == other.path && size == other.size && modified == other.modified; }
    };
    static std::vector<FileStamp> stampsOf(const std::vector<std::string>& folders);

    FoldersOf foldersOf;
    NedTypes types;
    std::vector<std::string> folders;
    std::vector<FileStamp> stamps;
};

}  // namespace webenv
}  // namespace omnetpp

#endif
