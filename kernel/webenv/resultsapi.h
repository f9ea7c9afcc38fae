// The routes of the page's results view, under the run's token like every
// other route (the server's guard has checked the request before any of
// them runs). They read the result files of the results folder
// (resultfolder.h), this run's and earlier runs', with the reader that
// quibrix-results uses:
//
//   GET api/results/files    the folder and its .sca and .vec files
//   api/results/query        the runs of the files named by `file` (any
//                            number) and `every` (sca, vec: every such
//                            file; neither: every file) and the results
//                            that `filter` selects, the first 20,000 of them
//   api/results/summary      one result (`name`) of those selected, summed
//                            over each run's modules, over the repetitions
//                            of each measurement: count, mean, standard
//                            deviation, 95 % confidence half width
//   api/results/lines        those means as quibrix-results plot line
//                            shows them: a line per value of `series`,
//                            its points (x, mean, half width) in the
//                            order of `x`
//   api/results/bars         those means as quibrix-results plot bar shows
//                            them: a cluster per value of `x`, a bar per
//                            value of `series`, with the half widths
//   api/results/export       the selected results as quibrix-results
//                            export writes them (`format`: csv, the
//                            default, csv-wide or json), as a download,
//                            sent as it is read
//   GET api/results/vector   the values of one vector (`file`, a .vec file,
//                            `run`, `module`, `name`), the first 200,000
//
// The routes without a method read GET and POST alike: a POST names its
// files in its body too (text/plain, one name a line), for a choice too
// long for an address.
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
