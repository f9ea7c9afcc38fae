// The entry point of the configuration reader: load ini files, add
// command-line overrides, list configs and runs, and activate one run.
//
//   Configuration cfg;
//   cfg.loadFile("omnetpp.ini");
//   cfg.setOverride("sim-time-limit", "10s");        // from --sim-time-limit=10s
//   for (int run : RunFilter("0..3").select(cfg.runs("Study").size())) {
//       RunConfiguration rc = cfg.activate("Study", run);
//       ... rc.network(), rc.findParameter("Net.cse[0]", "alpha"), ...
//   }
//
// Every error is a ConfigError whose text starts with "file:line:".
#ifndef OMNETPP_CONFIG_CONFIGURATION_H
#define OMNETPP_CONFIG_CONFIGURATION_H

#include "config/inidocument.h"
#include "config/runconfiguration.h"
#include "config/runexpansion.h"
#include "config/sectionchain.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace omnetpp::config {

struct ConfigSummary
{
    std::string name;
    std::string description;         // the section's own, unquoted
    std::vector<std::string> bases;  // as listed in `extends`
    int runCount = 0;
};

class Configuration
{
  public:
    // Files may be loaded one after another; their sections are merged.
    void loadFile(const std::string& path);
    void loadText(const std::string& text, const std::string& fileName);

    // A `--key=value` of the command line: checked at once, and ahead of
    // every file in every config. A later override of the same key wins.
    void setOverride(const std::string& key, const std::string& value);

    bool hasConfig(const std::string& name) const;
    // What the loaded files say that is accepted but worth telling, "file:line: ...".
    const std::vector<std::string>& warnings() const { return document.warnings; }
    // General first, then the configs in the order they appear.
    std::vector<std::string> configNames() const;
    std::vector<ConfigSummary> configs() const;
    std::vector<std::string> lookupOrder(const std::string& config) const;
    std::vector<RunInfo> runs(const std::string& config) const;

    // Throws ConfigError for an unknown config or run number.
    RunConfiguration activate(const std::string& config, int runNumber, const RunStamp& stamp = RunStamp::now()) const;

    // Checks everything that can be checked before a run: inheritance, the
    // iteration variables of every config, and the values of all its runs
    // (a value may be malformed for one iteration only).
    void validate() const;

  private:
    void adopt(IniDocument merged);
    // The entries that count, in lookup order; `hidden` gets those that a
    // nearer entry of the same key hides, with the position they would take.
    std::vector<IniEntry> effectiveEntries(const std::string& config, std::vector<std::pair<size_t, IniEntry>> *hidden = nullptr) const;
    std::shared_ptr<const RunExpansion> expand(const std::string& config) const;
    void requireConfig(const std::string& config) const;
    // Computed once per loaded document: every config needs it for its runs.
    const LookupOrders& lookupOrders() const;

    IniDocument document;
    mutable std::optional<LookupOrders> lookupOrderCache;
    std::vector<IniEntry> overrides;
    std::string firstFile;
};

}  // namespace omnetpp::config

#endif
