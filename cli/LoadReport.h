#pragma once
// kestrane-cli --verbose: what each file's load gave, on standard error. One line per file, from
// its first structure measured; a later structure gets a line of its own only where its line
// differs from the one before (models of other atoms), so that a trajectory says it once.

#include <string>

#include "run/SigmaRequest.h"
#include "run/StructureRecord.h"

namespace kestrane::cli {

class LoadReport {
  public:
    explicit LoadReport(const SigmaRequest& request) : request_(request) {}

    // The lines for a record taken in the order of the work; empty without --verbose or when
    // there is nothing new to say.
    std::string Take(const SigmaRecord& record);

  private:
    const SigmaRequest& request_;
    int file_ = -1;
    std::string last_;  // the file's last line said
};

}  // namespace kestrane::cli
