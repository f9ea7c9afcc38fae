// The fields of one result file line: separated by blanks or tabs, quoted
// ones ("a b", with backslash escapes) unescaped, as textfields.h writes them.
#ifndef OMNETPP_RESULTS_LINEFIELDS_H
#define OMNETPP_RESULTS_LINEFIELDS_H

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace omnetpp {
namespace results {

class LineFields
{
  public:
    // Throws std::invalid_argument for an unterminated quote or a bad escape.
    // The fields are valid until the next split and while `line` lives.
    void split(std::string_view line);

    std::size_t size() const { return fields.size(); }
    std::string_view operator[](std::size_t i) const { return fields[i]; }

  private:
    std::string_view unquote(std::string_view line, std::size_t& pos);

    std::vector<std::string_view> fields;
    // Storage for unescaped fields; a deque keeps them in place as it grows.
    std::deque<std::string> unquoted;
    std::size_t unquotedUsed = 0;
};

// Parses a whole field as a number ("12", "-1.5e-3", "inf", "nan").
bool parseNumber(std::string_view text, double& value);

}  // namespace results
}  // namespace omnetpp

#endif
