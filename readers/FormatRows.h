#pragma once
// The row of each format, defined in its reader's file beside the reader it names; FormatTable.cpp
// lists them in the order the file dialog shows them.

#include "readers/FormatTable.h"

namespace kestrane {

FormatEntry GaussianOutputRow();  // readers/BlockReaders.cpp
FormatEntry SpartanRow();         // readers/BlockReaders.cpp
FormatEntry XyzRow();             // readers/XyzReaders.cpp
FormatEntry MfjRow();             // readers/MfjReader.cpp
FormatEntry PdbRow();             // readers/MacromoleculeReader.cpp
FormatEntry MmcifRow();           // readers/MacromoleculeReader.cpp
FormatEntry PqrRow();             // readers/PqrReader.cpp

}  // namespace kestrane
