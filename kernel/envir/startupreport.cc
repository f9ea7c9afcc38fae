#include "envir/startupreport.h"

namespace omnetpp {
namespace envir {

void StartupReport::print(FILE *stream, std::string text)
{
    std::fputs(text.c_str(), stream);
    texts.emplace_back(stream, std::move(text));
}

void StartupReport::repeat() const
{
    for (const auto& [stream, text] : texts)
        std::fputs(text.c_str(), stream);
}

}  // namespace envir
}  // namespace omnetpp
