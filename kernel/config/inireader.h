// Turns ini text into an IniDocument: section headings, `key = value` lines,
// comments, line continuation and `include`. Only the syntax is checked
// here; what keys and values mean is the business of the layers above.
//
// An included file starts in the section that was current at the include
// line, and after it the including file carries on in its own section, so an
// include never changes the section of the lines that follow it.
#ifndef OMNETPP_CONFIG_INIREADER_H
#define OMNETPP_CONFIG_INIREADER_H

#include "config/inidocument.h"

#include <map>
#include <string>
#include <vector>

namespace omnetpp::config {

class IniReader
{
  public:
    // Adds the file's sections and entries to `document`; a section already
    // there is continued. A key given twice in a section (even across files)
    // keeps its first value, with a warning in the document. Throws
    // ConfigError naming the file and line of the first problem.
    static void readFile(IniDocument& document, const std::string& path);
    // `fileName` is used in messages and to resolve relative includes.
    static void readText(IniDocument& document, const std::string& text, const std::string& fileName);

  private:
    explicit IniReader(IniDocument& target) : document(target) {}

    struct Line
    {
        std::string text;
        int number;
    };

    void readTextInto(const std::string& text, const std::string& fileName, std::string section);
    void includeFile(const std::string& target, const SourceLocation& where, const std::string& section);
    void handleLine(const Line& line, const std::string& fileName, std::string& section);
    void addEntry(const std::string& text, const SourceLocation& where, std::string& section);
    static std::string parseHeading(const std::string& text, const SourceLocation& where);
    static std::vector<Line> logicalLines(const std::string& text, const std::string& fileName);

    IniDocument& document;
    std::vector<std::string> openFiles;  // canonical paths, to catch include cycles
    // Per open file, the line of each section heading it has given.
    std::vector<std::map<std::string, int>> headingLines;
};

}  // namespace omnetpp::config

#endif
