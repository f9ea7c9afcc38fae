// An object with a name. Copying a named object copies the name; assigning
// one keeps the target's name, as users of the framework expect.
#ifndef OMNETPP_CNAMEDOBJECT_H
#define OMNETPP_CNAMEDOBJECT_H

#include <string>

#include "cobject.h"

namespace omnetpp {

class cNamedObject : public cObject
{
  private:
    std::string name;

  public:
    explicit cNamedObject(const char *name = nullptr) : name(name ? name : "") {}
    cNamedObject(const cNamedObject& other) : cObject(other), name(other.name) {}
    cNamedObject& operator=(const cNamedObject& other)
    {
        cObject::operator=(other);
        return *this;
    }

    virtual void setName(const char *newName) { name = newName ? newName : ""; }
    const char *getName() const override { return name.c_str(); }

    void parsimPack(cCommBuffer *buffer) const override;
    void parsimUnpack(cCommBuffer *buffer) override;
};

}  // namespace omnetpp

#endif
