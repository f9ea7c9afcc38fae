// Loading files and resolving type names. Flattening lives in
// typeflattener.cc; this file decides which declaration a name means.
#include "ned/nedtyperegistry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ned/builtintypes.h"
#include "ned/nederror.h"
#include "ned/nedparser.h"
#include "ned/packagerules.h"
#include "ned/typeflattener.h"

namespace omnetpp {
namespace ned {

namespace fs = std::filesystem;

namespace {

const char *const PACKAGE_FILE = "package.ned";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        throw NedError(SourceLoc{path.string(), 1}, "cannot read file");
    return text.str();
}

void checkPackage(const NedFile& file, const std::string& expected)
{
    if (file.package == expected)
        return;
    if (file.package.empty())
        throw NedError(file.packageLoc, "missing package declaration: expected 'package " + expected + ";'");
    std::string wanted = expected.empty() ? "the default package (no package declaration)" : "'" + expected + "'";
    throw NedError(file.packageLoc, "declared package '" + file.package + "' does not match folder: expected " + wanted);
}

}  // namespace

std::vector<fs::path> nedFilesBelow(const fs::path& root)
{
    std::vector<fs::path> paths;
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ned" && it->is_regular_file(ec))
            paths.push_back(it->path());
    std::sort(paths.begin(), paths.end());
    return paths;
}

NedTypeRegistry::NedTypeRegistry() { loadText(builtinTypesText(), BUILTIN_FILE_NAME); }

NedTypeRegistry::~NedTypeRegistry() = default;

int NedTypeRegistry::loadFolder(const std::string& root)
{
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        throw NedError("cannot load network descriptions from '" + root + "': not a folder");
    std::vector<fs::path> paths = nedFilesBelow(root);
    std::vector<std::shared_ptr<NedFile>> parsed;
    std::string rootPackage;
    fs::path packageFile = fs::path(root) / PACKAGE_FILE;
    for (const fs::path& path : paths) {
        parsed.push_back(parseNedText(readFile(path), path.string()));
        if (path == packageFile)
            rootPackage = parsed.back()->package;
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] != packageFile)
            checkPackage(*parsed[i], expectedPackage(rootPackage, paths[i].parent_path().lexically_relative(root).generic_string()));
        addFile(parsed[i]);
    }
    return static_cast<int>(paths.size());
}

void NedTypeRegistry::loadText(const std::string& text, const std::string& fileName) { addFile(parseNedText(text, fileName)); }

void NedTypeRegistry::addFile(const std::shared_ptr<NedFile>& file)
{
    std::map<std::string, const TypeDecl *> inThisFile;
    for (const auto& type : file->types) {
        std::string qname = type->qualifiedName();
        auto existing = declarations.find(qname);
        const TypeDecl *earlier = existing != declarations.end() ? existing->second.decl.get() : inThisFile[qname];
        if (earlier)
            throw NedError(type->loc, "type '" + qname + "' already defined at " + earlier->loc.str());
        inThisFile[qname] = type.get();
    }
    for (const auto& type : file->types) {
        std::string qname = type->qualifiedName();
        declarations[qname] = Entry{type, file};
        bySimpleName[type->name].push_back(qname);
    }
    files.push_back(file);
}

void NedTypeRegistry::resolveAll() const
{
    for (const auto& entry : declarations)
        findType(entry.first);
}

const NedType *NedTypeRegistry::findType(const std::string& qualifiedName) const
{
    auto done = resolved.find(qualifiedName);
    const NedType *type = done != resolved.end() ? done->second.get() : nullptr;
    if (!type) {
        auto entry = declarations.find(qualifiedName);
        if (entry == declarations.end())
            return nullptr;
        type = &flatten(qualifiedName, entry->second);
    }
    if (!flattening.empty())
        flattening.back().deepestUsed = std::max(flattening.back().deepestUsed, nestingDepth[qualifiedName]);
    return type;
}

const NedType& NedTypeRegistry::getType(const std::string& qualifiedName) const
{
    const NedType *type = findType(qualifiedName);
    if (!type)
        throw NedError("unknown type '" + qualifiedName + "'");
    return *type;
}

const NedType& NedTypeRegistry::getNetwork(const std::string& name) const
{
    std::vector<std::string> candidates;
    if (declarations.count(name))
        candidates.push_back(name);
    else if (bySimpleName.count(name))
        candidates = bySimpleName.at(name);
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [this](const std::string& q) { return declarations.at(q).decl->kind != TypeKind::Network; }),
                     candidates.end());
    if (candidates.empty())
        throw NedError("network '" + name + "' not found");
    if (candidates.size() > 1)
        throw NedError("network name '" + name + "' is ambiguous: " + candidates[0] + ", " + candidates[1]);
    return getType(candidates[0]);
}

const NedType& NedTypeRegistry::flatten(const std::string& qualifiedName, const Entry& entry) const
{
    // Checked on the way down as well, so that a deep nesting ends before it
    // exhausts the stack, whichever of its types is flattened first.
    if (flattening.size() >= static_cast<size_t>(MAX_TYPE_NESTING))
        failTooDeep(*flattening.front().decl);
    if (!inProgress.insert(qualifiedName).second)
        throw NedError(entry.decl->loc, "type '" + qualifiedName + "' is defined in terms of itself");
    flattening.push_back({entry.decl.get(), 0});
    try {
        checkImports(*entry.file);
        std::unique_ptr<NedType> type = TypeFlattener(*this, *entry.decl, *entry.file).run();
        int depth = flattening.back().deepestUsed + 1;
        if (depth > MAX_TYPE_NESTING)
            failTooDeep(*entry.decl);
        inProgress.erase(qualifiedName);
        flattening.pop_back();
        nestingDepth[qualifiedName] = depth;
        return *(resolved[qualifiedName] = std::move(type));
    }
    catch (...) {
        inProgress.erase(qualifiedName);
        flattening.pop_back();
        throw;
    }
}

void NedTypeRegistry::failTooDeep(const TypeDecl& decl) const
{
    throw NedError(decl.loc, "type '" + decl.qualifiedName() + "' is nested too deeply: more than " + std::to_string(MAX_TYPE_NESTING) +
                                 " levels of base, submodule and channel types");
}

void NedTypeRegistry::checkImports(const NedFile& file) const
{
    if (checkedFiles.count(&file))
        return;
    for (const ImportDecl& import : file.imports) {
        bool found = std::any_of(declarations.begin(), declarations.end(),
                                 [&](const auto& d) { return importMatches(import.pattern, d.first); });
        if (!found)
            throw NedError(import.loc, "import '" + import.pattern + "' does not match any type");
    }
    checkedFiles.insert(&file);
}

std::string NedTypeRegistry::resolveByImports(const std::string& name, const NedFile& file, const SourceLoc& where) const
{
    for (const ImportDecl& import : file.imports)
        if (!isWildcardImport(import.pattern) && simpleName(import.pattern) == name)
            return import.pattern;
    auto sameName = bySimpleName.find(name);
    if (sameName == bySimpleName.end())
        return "";
    std::set<std::string> matches;
    for (const ImportDecl& import : file.imports)
        for (const std::string& qname : sameName->second)
            if (isWildcardImport(import.pattern) && importMatches(import.pattern, qname))
                matches.insert(qname);
    if (matches.size() > 1)
        throw NedError(where,
                       "type name '" + name + "' is ambiguous: it may mean " + *matches.begin() + " or " + *std::next(matches.begin()));
    return matches.empty() ? "" : *matches.begin();
}

std::string NedTypeRegistry::resolveTypeName(const std::string& name, const NedFile& file, const SourceLoc& where) const
{
    if (name.find('.') != std::string::npos)
        return declarations.count(name) ? name : "";
    std::string imported = resolveByImports(name, file, where);
    if (!imported.empty())
        return imported;
    std::string candidates[] = {file.package.empty() ? name : file.package + "." + name, name, std::string(BUILTIN_PACKAGE) + "." + name};
    for (const std::string& qname : candidates)
        if (declarations.count(qname))
            return qname;
    return "";
}

std::vector<std::string> NedTypeRegistry::typeNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : declarations)
        names.push_back(entry.first);
    return names;
}

const NedFile *NedTypeRegistry::fileOf(const std::string& qualifiedName) const
{
    auto entry = declarations.find(qualifiedName);
    return entry == declarations.end() ? nullptr : entry->second.file.get();
}

}  // namespace ned
}  // namespace omnetpp
