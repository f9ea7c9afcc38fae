// The ini syntax reader; see the header for the treatment of includes.
#include "config/inireader.h"

#include "config/textutils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace omnetpp::config {

static bool readWholeFile(const std::string& path, std::string& contents)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    contents = buffer.str();
    return true;
}

static std::string canonicalName(const std::string& path)
{
    std::error_code ignored;
    return fs::weakly_canonical(fs::absolute(path), ignored).string();
}

void IniReader::readFile(IniDocument& document, const std::string& path)
{
    std::string text;
    if (fs::is_directory(path) || !readWholeFile(path, text))
        throw ConfigError({path, 0}, "cannot open ini file");
    readText(document, text, path);
}

void IniReader::readText(IniDocument& document, const std::string& text, const std::string& fileName)
{
    IniReader reader(document);
    reader.readTextInto(text, fileName, GENERAL_SECTION);
}

void IniReader::readTextInto(const std::string& text, const std::string& fileName, std::string section)
{
    openFiles.push_back(canonicalName(fileName));
    headingLines.emplace_back();
    for (const Line& line : logicalLines(text, fileName))
        handleLine(line, fileName, section);
    headingLines.pop_back();
    openFiles.pop_back();
}

// Joins continued lines (trailing backslash); each logical line keeps the
// number of its first physical line.
std::vector<IniReader::Line> IniReader::logicalLines(const std::string& text, const std::string& fileName)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string physical;
    bool continuing = false;
    for (int number = 1; std::getline(in, physical); ++number) {
        if (!physical.empty() && physical.back() == '\r')
            physical.pop_back();
        if (!continuing)
            lines.push_back(Line{"", number});
        continuing = !physical.empty() && physical.back() == '\\';
        if (continuing)
            physical.pop_back();
        lines.back().text += physical;
    }
    if (continuing)
        throw ConfigError({fileName, lines.back().number}, "line continuation at end of file");
    return lines;
}

// A comment line starts with '#'. A line starting with ';' (a comment line
// in other ini dialects) is refused, so that a file written for one of them
// fails plainly instead of being half read; after a value, ';' still ends it.
static std::string stripComment(const std::string& text, const SourceLocation& where)
{
    if (trim(text).rfind(';', 0) == 0)
        throw ConfigError(where, "';' does not start a comment line in ini files, use '#'");
    try {
        size_t hash = findOutsideQuotes(text, '#');
        size_t semicolon = findOutsideQuotes(text, ';');
        return text.substr(0, std::min(hash, semicolon));
    }
    catch (const std::invalid_argument& e) {
        throw ConfigError(where, e.what());
    }
}

static std::string headingText(const std::string& section) { return section == GENERAL_SECTION ? "[General]" : "[Config " + section + "]"; }

static bool isIncludeLine(const std::string& text)
{
    return startsWith(text, "include") && text.size() > 7 && (text[7] == ' ' || text[7] == '\t');
}

void IniReader::handleLine(const Line& line, const std::string& fileName, std::string& section)
{
    SourceLocation where{fileName, line.number};
    std::string text = trim(stripComment(line.text, where));
    if (text.empty())
        return;
    if (text[0] == '[') {
        section = parseHeading(text, where);
        auto [earlier, first] = headingLines.back().emplace(section, where.line);
        if (!first)
            throw ConfigError(where, "section " + headingText(section) + " is given twice in this file, first at line " +
                                         std::to_string(earlier->second));
        document.findOrAdd(section, where);
        return;
    }
    if (isIncludeLine(text)) {
        includeFile(unquote(trim(text.substr(8))), where, section);
        return;
    }
    addEntry(text, where, section);
}

static bool isValidConfigName(const std::string& name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

std::string IniReader::parseHeading(const std::string& text, const SourceLocation& where)
{
    if (text.back() != ']')
        throw ConfigError(where, "section heading must end with ']'");
    std::string name = trim(text.substr(1, text.size() - 2));
    if (name == GENERAL_SECTION)
        return name;
    if (!startsWith(name, "Config ") && !startsWith(name, "Config\t"))
        throw ConfigError(where, "invalid section heading [" + name + "], expected [General] or [Config <name>]");
    std::string configName = trim(name.substr(7));
    if (configName == GENERAL_SECTION)
        throw ConfigError(where, "write [General] instead of [Config General]");
    if (!isValidConfigName(configName))
        throw ConfigError(where, "invalid config name \"" + configName + "\", use letters, digits, '_', '-' and '.'");
    return configName;
}

void IniReader::addEntry(const std::string& text, const SourceLocation& where, std::string& section)
{
    size_t equals = text.find('=');
    if (equals == std::string::npos)
        throw ConfigError(where, "syntax error: expected a section heading, 'key = value' or 'include <file>'");
    std::string key = trim(text.substr(0, equals));
    if (key.empty())
        throw ConfigError(where, "missing key before '='");
    if (key.find_first_of(" \t") != std::string::npos)
        throw ConfigError(where, "key \"" + key + "\" must not contain whitespace");
    IniSection& target = document.findOrAdd(section, where);
    // Users' files rely on the first value winning, as it always has.
    if (const IniEntry *earlier = target.find(key)) {
        document.warnings.push_back(where.file + ":" + std::to_string(where.line) + ": duplicate key \"" + key + "\" in section " +
                                    headingText(section) + " is ignored, the value given at " + earlier->where.file + ":" +
                                    std::to_string(earlier->where.line) + " is used");
        return;
    }
    target.entries.push_back(IniEntry{key, trim(text.substr(equals + 1)), where});
}

void IniReader::includeFile(const std::string& target, const SourceLocation& where, const std::string& section)
{
    if (target.empty())
        throw ConfigError(where, "include needs a file name");
    fs::path path = fs::path(target).is_absolute() ? fs::path(target) : (fs::path(where.file).parent_path() / target).lexically_normal();
    std::string name = path.string();
    if (std::find(openFiles.begin(), openFiles.end(), canonicalName(name)) != openFiles.end())
        throw ConfigError(where, "include cycle: \"" + name + "\" is already being read");
    std::string text;
    if (fs::is_directory(path) || !readWholeFile(name, text))
        throw ConfigError(where, "cannot open included file \"" + name + "\"");
    readTextInto(text, name, section);
}

}  // namespace omnetpp::config
