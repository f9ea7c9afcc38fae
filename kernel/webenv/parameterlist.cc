// The parameter list of an inspector.
#include "webenv/parameterlist.h"

#include "omnetpp/ccomponent.h"
#include "webenv/jsonwriter.h"

namespace omnetpp {
namespace webenv {

void writeParameters(cComponent *component, JsonWriter& out)
{
    out.key("parameters").beginArray();
    for (int i = 0; i < component->getNumParams(); i++)
        out.beginObject().field("name", component->par(i).getName()).field("value", component->par(i).str()).endObject();
    out.endArray();
}

}  // namespace webenv
}  // namespace omnetpp
