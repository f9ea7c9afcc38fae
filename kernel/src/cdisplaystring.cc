// Reading tags out of display strings, and their shared texts.
#include "omnetpp/cdisplaystring.h"

#include <atomic>
#include <cstring>

namespace omnetpp {

// Counted atomically: the browser environment's server reads display
// strings while the simulation runs.
class cDisplayString::Text
{
  public:
    std::atomic<int> refs{1};
    std::string value;

    explicit Text(const char *s) : value(s) {}
};

cDisplayString::cDisplayString(const cDisplayString& other) : text(other.text)
{
    if (text)
        text->refs.fetch_add(1, std::memory_order_relaxed);
}

cDisplayString& cDisplayString::operator=(const cDisplayString& other)
{
    if (other.text)
        other.text->refs.fetch_add(1, std::memory_order_relaxed);
    release();
    text = other.text;
    return *this;
}

cDisplayString::~cDisplayString() { release(); }

void cDisplayString::release()
{
    if (text && text->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete text;
    text = nullptr;
}

const std::string& cDisplayString::value() const
{
    static const std::string none;
    return text ? text->value : none;
}

void cDisplayString::set(const char *s)
{
    Text *given = s && *s ? new Text(s) : nullptr;  // before the old text goes: s may be in it
    release();
    text = given;
}

namespace {
// The arguments part of the tag ("100,200" for p in "p=100,200;i=x"), or
// false when the tag is absent.
bool findTagArgs(const std::string& text, const char *tagName, std::string& args)
{
    size_t start = 0;
    size_t nameLength = std::strlen(tagName);
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string tag = text.substr(start, end - start);
        size_t equals = tag.find('=');
        std::string name = tag.substr(0, equals);
        if (name.size() == nameLength && name == tagName) {
            args = equals == std::string::npos ? std::string() : tag.substr(equals + 1);
            return true;
        }
        start = end + 1;
    }
    return false;
}
}  // namespace

bool cDisplayString::containsTag(const char *tagName) const
{
    std::string args;
    return findTagArgs(value(), tagName, args);
}

std::string cDisplayString::getTagArg(const char *tagName, int k) const
{
    std::string args;
    if (!findTagArgs(value(), tagName, args))
        return std::string();
    size_t start = 0;
    for (int i = 0; i < k; ++i) {
        start = args.find(',', start);
        if (start == std::string::npos)
            return std::string();
        ++start;
    }
    size_t end = args.find(',', start);
    return args.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace omnetpp
