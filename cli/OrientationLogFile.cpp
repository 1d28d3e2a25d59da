/*
 * Rebuilds the log of a finished averaging, one row per measured area with the mean up to that
 * row, and writes it in a single call. Binary mode keeps the CR LF endings exactly as the text has
 * them.
 */
#include "cli/OrientationLogFile.h"

#include <cstdio>

#include "engine/ScanTexts.h"

namespace kestrane::cli {

void WriteOrientationLog(const std::string& path, const CrossSectionResult& result) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::string text = std::string(OrientationLogHeader) + "\r\n";
    double sum = 0.0;
    for (std::size_t i = 0; i < result.Areas.size(); ++i) {
        // The running mean exactly as the scan forms it.
        sum = static_cast<double>(static_cast<long double>(sum) + result.Areas[i]);
        // Areas of 100, 110 and 120 give means of 100, 105 and 110.
        const int count = static_cast<int>(i + 1);
        const double mean = static_cast<double>(static_cast<long double>(sum) / count);
        text += OrientationLogRow(count, result.Orientations[i].Alpha, result.Orientations[i].Beta,
                                  result.Areas[i], mean) +
                "\r\n";
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

}  // namespace kestrane::cli
