// The set of known types: loads network description files (from folders or
// from memory), registers their types by qualified name, resolves names as
// written in a file (qualified, imported, same package, default package,
// built-in), and flattens and checks types on first use.
//
// Typical use by the builder:
//     NedTypeRegistry registry;
//     registry.loadFolder("networks");        // or loadText(text, "test.ned")
//     registry.resolveAll();                  // optional: check everything now
//     const NedType& net = registry.getNetwork("networks.demo.Demo");
//     for (const SubmoduleDecl& sub : net.submodules)
//         const NedType& subType = registry.getType(sub.qualifiedTypeName);
#ifndef OMNETPP_NED_NEDTYPEREGISTRY_H
#define OMNETPP_NED_NEDTYPEREGISTRY_H

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ned/nedast.h"
#include "ned/nedtype.h"

namespace omnetpp {
namespace ned {

// How many types may be built into each other (through `extends`, submodule
// and channel types); a network is never deeper than its type.
constexpr int MAX_TYPE_NESTING = 1000;

class NedTypeRegistry
{
  public:
    NedTypeRegistry();  // knows the built-in channel types already
    ~NedTypeRegistry();
    NedTypeRegistry(const NedTypeRegistry&) = delete;
    NedTypeRegistry& operator=(const NedTypeRegistry&) = delete;

    // Loads every .ned file below `root`, in a stable order. A file's
    // package must match its folder below the root, prefixed by the package
    // that root/package.ned declares, if there is one.
    // Returns how many files it read.
    int loadFolder(const std::string& root);
    // Loads one text, as if read from `fileName`; no folder rule applies
    void loadText(const std::string& text, const std::string& fileName);

    // Flattens and checks every loaded type; throws at the first error
    void resolveAll() const;

    // The flattened type, nullptr if no such type was loaded. Flattening
    // happens on first use and throws NedError if the type is faulty.
    const NedType *findType(const std::string& qualifiedName) const;
    const NedType& getType(const std::string& qualifiedName) const;  // throws if unknown
    // A network by qualified name, or by simple name if that is unambiguous
    const NedType& getNetwork(const std::string& name) const;

    // The qualified name that `name`, written in `file`, refers to; "" if
    // none. Throws NedError (located at `where`) when imports make it ambiguous.
    std::string resolveTypeName(const std::string& name, const NedFile& file, const SourceLoc& where) const;

    std::vector<std::string> typeNames() const;  // qualified, sorted
    const NedFile *fileOf(const std::string& qualifiedName) const;

  private:
    struct Entry
    {
        std::shared_ptr<TypeDecl> decl;
        std::shared_ptr<NedFile> file;
    };

    std::vector<std::shared_ptr<NedFile>> files;
    std::map<std::string, Entry> declarations;
    std::map<std::string, std::vector<std::string>> bySimpleName;
    // Flattened types, made on demand; mutable because lookups are logically const
    mutable std::map<std::string, std::unique_ptr<NedType>> resolved;
    mutable std::set<std::string> inProgress;
    // How deep each flattened type reaches through the types it is made of
    // (base, submodule and channel types), and, for each type being
    // flattened, outermost first, the deepest of the types it has used so far.
    struct Flattening
    {
        const TypeDecl *decl;
        int deepestUsed;
    };
    mutable std::map<std::string, int> nestingDepth;
    mutable std::vector<Flattening> flattening;
    mutable std::set<const NedFile *> checkedFiles;

    void addFile(const std::shared_ptr<NedFile>& file);
    void checkImports(const NedFile& file) const;
    std::string resolveByImports(const std::string& name, const NedFile& file, const SourceLoc& where) const;
    const NedType& flatten(const std::string& qualifiedName, const Entry& entry) const;
    [[noreturn]] void failTooDeep(const TypeDecl& decl) const;

    friend class TypeFlattener;
};

// The .ned files below `root`, in the order loadFolder() reads them.
std::vector<std::filesystem::path> nedFilesBelow(const std::filesystem::path& root);

}  // namespace ned
}  // namespace omnetpp

#endif
