#pragma once
// Prints the sigma command's results in the order of the work: one row per structure and, after
// each file of several structures, its ensemble summary, as text, JSON lines or CSV.
//
// A file's rows wait for as long as each of its structures has an energy, because their Boltzmann
// weights need the whole file; a file without energies prints each row as soon as it and the rows
// before it are done. A file's first row also waits for its second structure or its end: a file of
// one structure prints exactly as a single molecule always has.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "run/EnsembleReport.h"
#include "run/SigmaRequest.h"
#include "run/StructureRecord.h"

namespace kestrane::cli {

class SigmaPrinter {
  public:
    using Write = std::function<void(const std::string& out, const std::string& err)>;

    SigmaPrinter(const SigmaRequest& request, Write write);

    // Takes the records in the order of the work.
    void Take(SigmaRecord record);

    bool AnyFailed() const { return anyFailed_; }

  private:
    struct Member {
        int Frame = 0;
        double Sigma = 0.0;
        std::optional<double> Energy;
    };

    void EndFile();
    void Flush(const std::vector<double>& weights);
    void Print(const SigmaRecord& record, std::optional<double> weight);
    std::string Row(const SigmaResult& result, std::optional<double> weight) const;

    const SigmaRequest& request_;
    Write write_;
    bool anyFailed_ = false;

    // The file being printed.
    int file_ = -1;
    int structures_ = 0;  // structure items seen, measured or not
    bool pathPrinted_ = false;
    bool holding_ = true;  // every structure so far has an energy
    std::vector<SigmaRecord> held_;
    std::vector<Member> members_;
    EnsembleShortfall shortfall_;  // what the file's summary leaves out
};

}  // namespace kestrane::cli
