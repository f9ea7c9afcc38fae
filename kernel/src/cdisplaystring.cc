// Reading tags out of display strings; their texts are pooled.
#include "omnetpp/cdisplaystring.h"

#include <cstring>
#include <string_view>

#include "internal/stringpool.h"

namespace omnetpp {

using internal::StringPool;

cDisplayString::cDisplayString(const cDisplayString& other) : text(StringPool::share(other.text)) {}

cDisplayString& cDisplayString::operator=(const cDisplayString& other)
{
    const char *given = StringPool::share(other.text);
    StringPool::release(text);
    text = given;
    return *this;
}

cDisplayString::~cDisplayString() { StringPool::release(text); }

void cDisplayString::set(const char *s)
{
    const char *given = StringPool::acquire(s);  // before the old text goes: s may be in it
    StringPool::release(text);
    text = given;
}

namespace {
// The arguments part of the tag ("100,200" for p in "p=100,200;i=x"), or
// false when the tag is absent.
bool findTagArgs(std::string_view text, const char *tagName, std::string& args)
{
    size_t start = 0;
    size_t nameLength = std::strlen(tagName);
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view tag = text.substr(start, end - start);
        size_t equals = tag.find('=');
        std::string_view name = tag.substr(0, equals);
        if (name.size() == nameLength && name == tagName) {
            args = equals == std::string_view::npos ? std::string() : std::string(tag.substr(equals + 1));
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
    return findTagArgs(str(), tagName, args);
}

std::string cDisplayString::getTagArg(const char *tagName, int k) const
{
    std::string args;
    if (!findTagArgs(str(), tagName, args))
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
