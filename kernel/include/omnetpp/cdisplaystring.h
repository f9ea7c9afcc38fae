// Display strings ("p=100,200;i=block/routing"): how the graphical
// environment draws a module. Tags are separated by ';', a tag's arguments
// by ','. Equal texts share one pooled copy (the modules of a type mostly
// have their type's), which a display string set anew lets go.
#ifndef OMNETPP_CDISPLAYSTRING_H
#define OMNETPP_CDISPLAYSTRING_H

#include <string>

namespace omnetpp {

class cDisplayString
{
  private:
    const char *text = nullptr;  // pooled (shared with equal display strings); none when empty

  public:
    cDisplayString() = default;
    explicit cDisplayString(const char *s) { set(s); }
    cDisplayString(const cDisplayString& other);
    cDisplayString& operator=(const cDisplayString& other);
    ~cDisplayString();

    const char *str() const { return text ? text : ""; }
    bool empty() const { return !text; }
    void set(const char *s);
    bool containsTag(const char *tagName) const;
    // The k-th argument of a tag; "" when the tag or the argument is absent.
    std::string getTagArg(const char *tagName, int k) const;
};

}  // namespace omnetpp

#endif
