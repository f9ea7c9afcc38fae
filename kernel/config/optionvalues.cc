// Value parsers. Times are added up in exact decimal arithmetic on digit
// strings: going through a double would turn 0.1s into 0.1000000000000000055.
#include "config/optionvalues.h"

#include "config/textutils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace omnetpp::config {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// value = digits * 10^exponent, digits without sign.
struct Decimal
{
    std::string digits;
    int exponent = 0;
};

struct TimeUnit
{
    const char *name;
    int factor;    // integer multiplier...
    int exponent;  // ...times this power of ten
};

const TimeUnit timeUnits[] = {
    {"d", 86400, 0}, {"h", 3600, 0}, {"min", 60, 0}, {"s", 1, 0},    {"ms", 1, -3},
    {"us", 1, -6},   {"ns", 1, -9},  {"ps", 1, -12}, {"fs", 1, -15}, {"as", 1, -18},
};

std::string multiplyDigits(const std::string& digits, int factor)
{
    std::string result;
    int carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int product = (*it - '0') * factor + carry;
        result += char('0' + product % 10);
        carry = product / 10;
    }
    for (; carry > 0; carry /= 10)
        result += char('0' + carry % 10);
    std::reverse(result.begin(), result.end());
    return result;
}

Decimal withExponent(Decimal d, int exponent)
{
    d.digits.append(d.exponent - exponent, '0');
    d.exponent = exponent;
    return d;
}

Decimal add(Decimal a, Decimal b)
{
    int exponent = std::min(a.exponent, b.exponent);
    a = withExponent(a, exponent);
    b = withExponent(b, exponent);
    if (a.digits.size() < b.digits.size())
        std::swap(a, b);
    b.digits.insert(0, a.digits.size() - b.digits.size(), '0');
    std::string sum(a.digits.size(), '0');
    int carry = 0;
    for (size_t i = a.digits.size(); i-- > 0;) {
        int digit = (a.digits[i] - '0') + (b.digits[i] - '0') + carry;
        sum[i] = char('0' + digit % 10);
        carry = digit / 10;
    }
    if (carry)
        sum.insert(0, "1");
    return Decimal{sum, exponent};
}

std::string formatDecimal(const Decimal& d)
{
    std::string digits = d.digits;
    int exponent = d.exponent;
    while (exponent < 0 && digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (exponent >= 0)
        digits.append(exponent, '0');
    else if (digits.size() <= size_t(-exponent))
        digits.insert(0, size_t(-exponent) - digits.size() + 1, '0');
    if (exponent < 0)
        digits.insert(digits.size() - size_t(-exponent), ".");
    size_t nonZero = digits.find_first_not_of('0');
    if (nonZero == std::string::npos)
        return "0";
    size_t keep = digits[nonZero] == '.' ? nonZero - 1 : nonZero;
    return digits.substr(keep);
}

// Reads an unsigned decimal number ("2.5", "1e-3") at `pos`, advancing it.
Decimal readNumber(std::string_view text, size_t& pos)
{
    Decimal d;
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
        d.digits += text[pos];
    if (pos < text.size() && text[pos] == '.') {
        for (++pos; pos < text.size() && isDigit(text[pos]); ++pos, --d.exponent)
            d.digits += text[pos];
    }
    if (d.digits.empty())
        throw std::invalid_argument("");
    if (pos + 1 < text.size() && (text[pos] == 'e' || text[pos] == 'E') &&
        (isDigit(text[pos + 1]) || text[pos + 1] == '-' || text[pos + 1] == '+')) {
        size_t used = 0;
        d.exponent += std::stoi(std::string(text.substr(pos + 1)), &used);
        pos += 1 + used;
    }
    // Beyond this no time is meaningful, and the digit strings would explode.
    if (d.exponent > 30 || d.exponent < -40)
        throw std::invalid_argument("");
    return d;
}

const TimeUnit *readUnit(std::string_view text, size_t& pos)
{
    size_t start = pos;
    while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos])))
        ++pos;
    std::string_view name = text.substr(start, pos - start);
    for (const TimeUnit& unit : timeUnits)
        if (name == unit.name)
            return &unit;
    return nullptr;
}

void skipBlanks(std::string_view text, size_t& pos)
{
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
}

Decimal parseTimeSum(std::string_view text)
{
    size_t pos = 0;
    Decimal total{"0", 0};
    for (int parts = 0; pos < text.size(); ++parts) {
        Decimal amount = readNumber(text, pos);
        const TimeUnit *unit = readUnit(text, pos);
        skipBlanks(text, pos);
        if (!unit && (parts > 0 || pos < text.size()))
            throw std::invalid_argument("");
        if (unit)
            amount = Decimal{multiplyDigits(amount.digits, unit->factor), amount.exponent + unit->exponent};
        total = add(total, amount);
    }
    return total;
}

}  // namespace

bool parseBool(std::string_view text)
{
    if (text == "true" || text == "yes" || text == "on")
        return true;
    if (text == "false" || text == "no" || text == "off")
        return false;
    throw std::invalid_argument("expected a boolean (true or false), got \"" + std::string(text) + "\"");
}

long long parseInt(std::string_view text)
{
    std::string s(text);
    char *end = nullptr;
    errno = 0;
    long long value = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) || *end != '\0')
        throw std::invalid_argument("expected an integer, got \"" + s + "\"");
    if (errno == ERANGE)
        throw std::invalid_argument("integer \"" + s + "\" is out of range");
    return value;
}

double parseDouble(std::string_view text)
{
    std::string s(text);
    char *end = nullptr;
    double value = std::strtod(s.c_str(), &end);
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) || *end != '\0')
        throw std::invalid_argument("expected a number, got \"" + s + "\"");
    return value;
}

TimeValue parseTime(std::string_view text)
{
    try {
        if (text.empty())
            throw std::invalid_argument("");
        std::string seconds = formatDecimal(parseTimeSum(text));
        return TimeValue{seconds, std::strtod(seconds.c_str(), nullptr)};
    }
    catch (const std::exception&) {
        throw std::invalid_argument("expected a time such as 100s, 2.5min or 1h 30min, got \"" + std::string(text) + "\"");
    }
}

std::string parseString(std::string_view text) { return unquote(text); }

std::vector<std::string> parseStringList(std::string_view text)
{
    std::string body = unquote(text);
    if (trim(body).empty())
        return {};
    std::vector<std::string> items;
    for (const std::string& item : splitOutsideQuotes(body, ','))
        items.push_back(unquote(item));
    return items;
}

static const char *const logLevelNames[] = {"off", "fatal", "error", "warn", "info", "detail", "debug", "trace"};

LogLevel parseLogLevel(std::string_view text)
{
    std::string lower = unquote(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (size_t i = 0; i < std::size(logLevelNames); ++i)
        if (lower == logLevelNames[i])
            return LogLevel(i);
    throw std::invalid_argument("expected a log level (off, fatal, error, warn, info, detail, debug, trace), got \"" + std::string(text) +
                                "\"");
}

const char *logLevelName(LogLevel level) { return logLevelNames[int(level)]; }

std::vector<TimeInterval> parseTimeIntervals(std::string_view text)
{
    std::vector<TimeInterval> intervals;
    for (const std::string& item : splitOutsideQuotes(parseString(text), ',')) {
        std::string interval = trim(item);
        size_t dots = interval.find("..");
        if (dots == std::string::npos)
            throw std::invalid_argument("expected an interval such as 10s..20s, got \"" + interval + "\"");
        std::string from = trim(interval.substr(0, dots));
        std::string to = trim(interval.substr(dots + 2));
        TimeInterval parsed;
        if (!from.empty())
            parsed.from = parseTime(from);
        if (!to.empty())
            parsed.to = parseTime(to);
        if (parsed.from && parsed.to && parsed.to->seconds < parsed.from->seconds)
            throw std::invalid_argument("interval \"" + interval + "\" ends before it begins");
        intervals.push_back(parsed);
    }
    return intervals;
}

void validateOptionValue(const OptionInfo& option, std::string_view text)
{
    switch (option.type) {
        case OptionType::Bool: parseBool(text); return;
        case OptionType::Int: parseInt(text); return;
        case OptionType::Double: parseDouble(text); return;
        case OptionType::Time: parseTime(text); return;
        case OptionType::LogLevel: parseLogLevel(text); return;
        case OptionType::StringList: parseStringList(text); return;
        case OptionType::TimeIntervals: parseTimeIntervals(text); return;
        case OptionType::String:
        case OptionType::Filename:
            if (!text.empty() && text[0] == '"' && !isQuoted(text))
                throw std::invalid_argument("malformed string constant " + std::string(text));
            return;
        case OptionType::Expression:
        case OptionType::ConfigNames:
            if (trim(text).empty())
                throw std::invalid_argument("value must not be empty");
            return;
    }
}

}  // namespace omnetpp::config
