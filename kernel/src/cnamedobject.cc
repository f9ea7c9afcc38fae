// Packing of the name, the only state a named object adds.
#include "cnamedobject.h"

#include <string>

#include "ccommbuffer.h"

namespace omnetpp {

void cNamedObject::parsimPack(cCommBuffer *buffer) const
{
    cObject::parsimPack(buffer);
    buffer->pack(std::string(getName()));
}

void cNamedObject::parsimUnpack(cCommBuffer *buffer)
{
    cObject::parsimUnpack(buffer);
    std::string text;
    buffer->unpack(text);
    assignName(text.c_str());
}

}  // namespace omnetpp
