// Conversions between values and their texts, as descriptors and inspectors
// use them. Parsing is strict: a text that is not entirely a value of the
// type is an error with the reason, so that an inspector can reject it.
#ifndef OMNETPP_STRINGUTIL_H
#define OMNETPP_STRINGUTIL_H

#include <string>
#include <vector>

namespace omnetpp {

long string2long(const char *s);
unsigned long string2ulong(const char *s);
double string2double(const char *s);
bool string2bool(const char *s);
std::string long2string(long l);
std::string ulong2string(unsigned long l);
std::string double2string(double d);
std::string bool2string(bool b);
inline std::string oppstring2string(const char *s) { return s ? s : ""; }

// The parts of a text between separators, empty parts included: "a,,b" gives
// "a", "", "b"; an empty text gives one empty part.
std::vector<std::string> splitString(const std::string& text, char separator);
inline std::string oppstring2string(const std::string& s) { return s; }

}  // namespace omnetpp

#endif
