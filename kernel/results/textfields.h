// Fields of the line-oriented result and event log formats. A field is
// written bare unless it would not survive whitespace splitting: empty
// fields and fields with blanks, control characters, quotes or backslashes
// are put in double quotes with C-style backslash escapes, as the framework
// writes them and the usual analysis tools read them.
#ifndef OMNETPP_RESULTS_TEXTFIELDS_H
#define OMNETPP_RESULTS_TEXTFIELDS_H

#include <string>
#include <string_view>

namespace omnetpp {
namespace results {

void appendField(std::string& out, std::string_view text);
std::string quoteField(std::string_view text);

// A field quoted once for the many lines that carry it: a module's path for
// all its results, a result's name for all modules. Not explicit, so that a
// writer given plain text quotes it on the spot.
class QuotedField
{
  public:
    QuotedField() = default;  // none yet: not even the empty field's quotes
    QuotedField(std::string_view text) : quoted(quoteField(text)) {}
    QuotedField(const char *text) : QuotedField(std::string_view(text)) {}
    QuotedField(const std::string& text) : QuotedField(std::string_view(text)) {}

    std::string_view text() const { return quoted; }

  private:
    std::string quoted;
};

// "<keyword> <name> <value>\n", e.g. "attr unit s", "itervar numHosts 10".
void appendNameValueLine(std::string& out, std::string_view keyword, std::string_view name, std::string_view value);

}  // namespace results
}  // namespace omnetpp

#endif
