// The routes of the page's results view, under the run's token like every
// other route (the server's guard has checked the request before any of
// them runs). They read the result files of the results folder
// (resultfolder.h), this run's and earlier runs', with the reader that
// quibrix-results uses:
//
//   GET api/results/files    the folder and its .sca and .vec files
//   GET api/results/query    the runs of the files named by `file` (any
//                            number) and `every` (sca, vec: every such
//                            file; neither: every file) and the results
//                            that `filter` selects, the first 20,000 of them
//   GET api/results/summary  one result (`name`) of those selected, summed
//                            over each run's modules, over the repetitions
//                            of each measurement: count, mean, standard
//                            deviation, 95 % confidence half width
//   GET api/results/vector   the values of one vector (`file`, a .vec file,
//                            `run`, `module`, `name`), the first 200,000
//   GET api/results/csv      the selected results as CSV (quibrix-results
//                            export, long form), as a download
//
// Files are read on the server's threads, never the simulation's, so that
// reading a large file holds up neither the run nor its page.
#ifndef OMNETPP_WEBENV_RESULTSAPI_H
#define OMNETPP_WEBENV_RESULTSAPI_H

#include <string>

#include "webenv/shownresultfolder.h"

namespace httplib {
class Server;
}

namespace omnetpp {
namespace webenv {

// `prefix` is the routes' common beginning, "/<token>/api/results/"; each
// request reads the folder `shown` names when it comes.
void addResultRoutes(httplib::Server& server, const std::string& prefix, const ShownResultFolder& shown);

}  // namespace webenv
}  // namespace omnetpp

#endif
