// The one error type of the network description reader. what() is exactly
// "file:line: message", the form users of the framework know from their
// tools. Code deep inside the evaluator often cannot know the location; it
// throws a located-less error and the caller that knows the expression adds
// it (see NedError::withLocation).
#ifndef OMNETPP_NED_NEDERROR_H
#define OMNETPP_NED_NEDERROR_H

#include <stdexcept>
#include <string>

#include "ned/sourceloc.h"

namespace omnetpp {

class cObject;

namespace ned {

class NedError : public std::runtime_error
{
  public:
    NedError(const SourceLoc& loc, const std::string& message);
    // An error whose location is filled in later; what() is the bare message.
    explicit NedError(const std::string& message);
    // An error about a module or channel being built, named before the
    // message as runtime errors name theirs: "(Node)Net.a: no gate named 'x'".
    NedError(const SourceLoc& loc, const cObject *about, const std::string& message);
    NedError(const cObject *about, const std::string& message);

    const SourceLoc& location() const { return loc; }
    const std::string& file() const { return loc.file; }
    int line() const { return loc.line; }
    const std::string& message() const { return msg; }
    bool hasLocation() const { return !loc.file.empty(); }

    // This error with `where` as its location, unless it already has one.
    NedError withLocation(const SourceLoc& where) const;

  private:
    SourceLoc loc;
    std::string msg;
};

}  // namespace ned
}  // namespace omnetpp

#endif
