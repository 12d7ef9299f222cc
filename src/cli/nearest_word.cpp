#include "cli/nearest_word.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace tbres::cli {

namespace {

// The fewest letters replaced, left out, added or swapped with their
// neighbour that turn one word into the other.
std::size_t changes_between(std::string_view x, std::string_view y) {
    std::vector<std::vector<std::size_t>> d(x.size() + 1, std::vector<std::size_t>(y.size() + 1));
    for (std::size_t i = 0; i <= x.size(); ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= y.size(); ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= x.size(); ++i) {
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t replaced = d[i - 1][j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, replaced});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[x.size()][y.size()];
}

bool begins(std::string_view word, std::string_view start) {
    return !start.empty() && word.substr(0, start.size()) == start;
}

}  // namespace

std::optional<std::string> nearest_word(std::string_view typed,
                                        const std::vector<std::string>& known) {
    std::string word(typed);
    std::replace(word.begin(), word.end(), '_', '-');
    // Changes allowed: a third of the word, at least two.
    const std::size_t allowed = std::max<std::size_t>(2, word.size() / 3);
    std::optional<std::string> best;
    std::size_t best_changes = std::numeric_limits<std::size_t>::max();
    bool best_begins = false;
    for (const std::string& candidate : known) {
        const std::size_t changes = changes_between(word, candidate);
        const bool prefix = begins(word, candidate) || begins(candidate, word);
        if (!prefix && changes > allowed) {
            continue;
        }
        // A word that begins the other is nearer than any that does not.
        const bool better = (prefix && !best_begins) ||
                            (prefix == best_begins && changes < best_changes);
        if (!best || better) {
            best = candidate;
            best_changes = changes;
            best_begins = prefix;
        }
    }
    return best;
}

}  // namespace tbres::cli
