#include "reference/all_pairs_removal.hpp"

#include <cmath>
#include <cstdlib>

namespace tbres {

void all_pairs_removal(ResonanceList& list) {
    for (std::int32_t i = 1; i <= list.count(); ++i) {
        for (std::int32_t j = i + 1; j <= list.count(); ++j) {
            if (list.npla1(i) == list.npla1(j) && list.npla2(i) == list.npla2(j) &&
                std::abs(list.aast(j) - list.aast(i)) < 1e-6) {
                if (std::abs(list.kast(j)) > std::abs(list.kast(i))) {
                    list.flag(j);
                }
                if (std::abs(list.kast(j)) < std::abs(list.kast(i))) {
                    list.flag(i);
                }
            }
        }
    }
}

}  // namespace tbres
