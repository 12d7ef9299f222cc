#include "frontend/row_order.hpp"

#include <algorithm>
#include <cmath>

namespace tbres::frontend {

namespace {

int strength_group(const ResultRow& row) {
    if (std::isnan(row.strength.drho)) {
        return 2;
    }
    return row.assessment.reliable ? 0 : 1;
}

// Strongest first within each group.
bool stronger(const ResultRow& x, const ResultRow& y) {
    const int x_group = strength_group(x);
    const int y_group = strength_group(y);
    if (x_group != y_group) {
        return x_group < y_group;
    }
    return x_group != 2 && x.strength.drho > y.strength.drho;
}

void keep_strongest(std::vector<ResultRow>& rows, std::int64_t count) {
    if (rows.size() > static_cast<std::size_t>(count)) {
        std::stable_sort(rows.begin(), rows.end(), stronger);
        rows.resize(static_cast<std::size_t>(count));
        std::sort(rows.begin(), rows.end(),
                  [](const ResultRow& x, const ResultRow& y) { return x.n < y.n; });
    }
}

}  // namespace

void order_rows(std::vector<ResultRow>& rows, SortOrder sort, std::optional<std::int64_t> top) {
    if (top) {
        keep_strongest(rows, *top);
    }
    if (sort == SortOrder::strength) {
        std::stable_sort(rows.begin(), rows.end(), stronger);
    } else if (sort == SortOrder::location) {
        std::stable_sort(rows.begin(), rows.end(), [](const ResultRow& x, const ResultRow& y) {
            return x.input.a < y.input.a;
        });
    }
}

}  // namespace tbres::frontend
