// The files of the browser page, embedded in the program at build time.
#ifndef OMNETPP_WEBENV_PAGEASSETS_H
#define OMNETPP_WEBENV_PAGEASSETS_H

#include <cstddef>
#include <vector>

namespace omnetpp {
namespace webenv {

struct PageAsset
{
    const char *name;  // file name in the page folder, e.g. "app.js"
    const char *data;
    std::size_t size;
};

const std::vector<PageAsset>& pageAssets();

}  // namespace webenv
}  // namespace omnetpp

#endif
