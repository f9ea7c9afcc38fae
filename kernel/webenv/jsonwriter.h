// JSON text as the page reads it, written in one pass: objects, arrays,
// keys and values, with the commas placed by the writer.
#ifndef OMNETPP_WEBENV_JSONWRITER_H
#define OMNETPP_WEBENV_JSONWRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace omnetpp {
namespace webenv {

class JsonWriter
{
  public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(const char *name);
    JsonWriter& value(const std::string& text);
    JsonWriter& value(const char *text);
    JsonWriter& value(int64_t number);
    JsonWriter& value(int number) { return value(static_cast<int64_t>(number)); }
    JsonWriter& value(double number);
    JsonWriter& value(bool flag);
    JsonWriter& null();
    // A key and its value.
    template<typename T>
    JsonWriter& field(const char *name, const T& v)
    {
        key(name);
        return value(v);
    }

    const std::string& str() const { return out; }

  private:
    void beforeValue();
    void open(char bracket);
    void close(char bracket);

    std::string out;
    std::vector<bool> empty;  // per open container: nothing written in it yet
    bool afterKey = false;
};

// `text` as a JSON string literal, quotes included.
std::string jsonQuoted(const std::string& text);

}  // namespace webenv
}  // namespace omnetpp

#endif
