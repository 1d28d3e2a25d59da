/*
 * Scores each candidate name against the word with an edit-distance table built afresh for that
 * pair, and keeps the lowest score within a cutoff that grows with the word's length.
 */
#include "cli/NearestName.h"

#include <algorithm>
#include <vector>

namespace kestrane::cli {

namespace {

// Optimal string alignment distance: Levenshtein with swaps of neighbours, the commonest typo.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i letters of a and the first j of b; row and
    // column 0 stand for the empty prefix.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // "ab" to "ba" costs 2 by the line above, but d[0][0] + 1 = 1 here.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> NearestName(std::string_view word, std::span<const std::string> names) {
    // Integer division: 8 letters allow 2 edits, 2 letters still 1.
    const std::size_t limit = std::max<std::size_t>(1, word.size() / 3);
    std::optional<std::string> nearest;
    // One past the limit, so the strict comparison below also rejects names too far away.
    std::size_t best = limit + 1;
    for (const std::string& name : names) {
        const std::size_t distance = EditDistance(word, name);
        if (distance < best) {
            best = distance;
            nearest = name;
        }
    }
    return nearest;
}

}  // namespace kestrane::cli
