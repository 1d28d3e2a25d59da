#pragma once
// kestrane-cli list: what the program knows of a kind of thing (methods, gases, potentials, radius
// sets, formats), as the rows hold it (run/ListRows.h).

#include <string>

#include "run/ListRows.h"

namespace kestrane::cli {

struct ListRequest {
    std::string Kind;  // one of ListKinds()
    bool Json = false;
};

// Throws UsageError for a kind ListKinds() lacks, naming the kinds, or a format other than text
// and json.
ListRequest ToListRequest(const std::string& kind, const std::string& format);

// One paragraph per record: its name and label, then a field a line.
std::string ListText(const ListValue& list);

// The records as one JSON array on one line.
std::string ListJson(const ListValue& list);

// Prints the list. Returns the exit status.
int RunListCommand(const ListRequest& request);

}  // namespace kestrane::cli
