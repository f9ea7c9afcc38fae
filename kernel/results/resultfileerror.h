// The one error an output file raises: it names the file and the system's
// reason, because "No space left on device" alone does not tell the user
// which of several result files was lost.
#ifndef OMNETPP_RESULTS_RESULTFILEERROR_H
#define OMNETPP_RESULTS_RESULTFILEERROR_H

#include <stdexcept>
#include <string>
#include <system_error>

namespace omnetpp {
namespace results {

class ResultFileError : public std::runtime_error
{
  public:
    // what() reads "<action> '<path>': <reason>", e.g.
    // "Cannot write file 'results/General-0.vec': No space left on device".
    ResultFileError(const std::string& action, const std::string& path, std::error_code reason);

    const std::string& path() const { return filePath; }
    std::error_code reason() const { return cause; }

  private:
    std::string filePath;
    std::error_code cause;
};

}  // namespace results
}  // namespace omnetpp

#endif
