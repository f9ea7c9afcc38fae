// What an output file failure tells the user.
#include "results/resultfileerror.h"

namespace omnetpp {
namespace results {

ResultFileError::ResultFileError(const std::string& action, const std::string& path, std::error_code reason)
    : std::runtime_error(action + " '" + path + "': " + reason.message()), filePath(path), cause(reason)
{}

}  // namespace results
}  // namespace omnetpp
