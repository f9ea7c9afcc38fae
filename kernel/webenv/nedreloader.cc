// Loading the network descriptions again for a run set up from the page.
#include "webenv/nedreloader.h"

#include <system_error>

#include "ned/nedtyperegistry.h"

namespace omnetpp {
namespace webenv {

NedTypes unownedTypes(const ned::NedTypeRegistry& types)
{
    return NedTypes(&types, [](const ned::NedTypeRegistry *) {});
}

NedReloader::NedReloader(FoldersOf foldersOf, const ned::NedTypeRegistry& loaded, std::vector<std::string> loadedFolders)
    : foldersOf(std::move(foldersOf)), types(unownedTypes(loaded)), folders(std::move(loadedFolders)), stamps(stampsOf(folders))
{}

std::vector<NedReloader::FileStamp> NedReloader::stampsOf(const std::vector<std::string>& folders)
{
    std::vector<FileStamp> stamps;
    for (const std::string& folder : folders) {
        for (const std::filesystem::path& file : ned::nedFilesBelow(folder)) {
            std::error_code ec;  // a file gone meanwhile has no size or time: it counts as changed
            std::uintmax_t size = std::filesystem::file_size(file, ec);
            std::filesystem::file_time_type modified = std::filesystem::last_write_time(file, ec);
            stamps.push_back({file.string(), size, modified});
        }
    }
    return stamps;
}

NedTypes NedReloader::typesFor(const config::RunConfiguration& run)
{
    std::vector<std::string> wanted = foldersOf(run);
    std::vector<FileStamp> now = stampsOf(wanted);
    if (wanted == folders && now == stamps)
        return types;
    auto loaded = std::make_shared<ned::NedTypeRegistry>();
    for (const std::string& folder : wanted)
        loaded->loadFolder(folder);
    types = std::move(loaded);
    folders = std::move(wanted);
    stamps = std::move(now);
    return types;
}

}  // namespace webenv
}  // namespace omnetpp
