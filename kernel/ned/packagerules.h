// The rules that tie packages to folders and imports to types.
#ifndef OMNETPP_NED_PACKAGERULES_H
#define OMNETPP_NED_PACKAGERULES_H

#include <string>

namespace omnetpp {
namespace ned {

// The package a file must declare: `rootPackage` (declared by the
// package.ned at the root, may be empty) followed by the folders from the
// root to the file. "a/b" under a root without package.ned gives "a.b".
std::string expectedPackage(const std::string& rootPackage, const std::string& relativeFolder);

// Whether an import names this type: "a.b.T" exactly, "a.b.*" any type
// directly in a.b, "a.**" any type in a or below.
bool importMatches(const std::string& pattern, const std::string& qualifiedName);

bool isWildcardImport(const std::string& pattern);

// "a.b.T" -> "T"
std::string simpleName(const std::string& qualifiedName);

}  // namespace ned
}  // namespace omnetpp

#endif
