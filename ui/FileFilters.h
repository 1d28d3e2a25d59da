#pragma once
// The open dialog's filter list is written as "label|pattern|label|pattern"; Qt wants one
// "label (pattern pattern)" entry per pair.

#include <QStringList>

namespace kestrane {

inline constexpr const char* GeometryFileFilter =
    "Any file (*.*)|*.*|Gaussian output file (*.log;*.out)|*.log;*.out|"
    "Spartan export file (*.txt)|*.txt|Cartesian file (*.xyz)|*.xyz";

// Each label loses its own "(...)" and gets the pair's patterns; ';' separates patterns in the
// list and ' ' in Qt. "*.*" means every file only on Windows, so elsewhere it becomes "*".
QStringList QtNameFilters(const QString& filterList);

}  // namespace kestrane
