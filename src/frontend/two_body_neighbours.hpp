#pragma once

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "core/strength.hpp"
#include "frontend/columns.hpp"

namespace tbres::frontend {

struct ResultRow;

// The two-body neighbour of a three-body row: the strongest two-body
// resonance with either of its planets, within the run's max p and max q,
// whose zone holds the row's semi-major axis; empty when none does.
struct TwoBodyNeighbour {
    std::string label;  // resonance_label() of it, "" when none
    bool inside = false;
};

// The zones of the two-body resonances about a row, found and remembered
// per planet and orbit, so that the rows of a survey (one orbit) share them.
//
// A zone is the resonance's nominal location a2 plus and minus half the
// width of its libration zone at the row's orbit, as its forecast gives it
// (forecast_two_body_libration(), on neighbour_sigmas critical angles): a
// row at a lies inside when |a - a2| <= width / 2. The candidates are the
// two-body resonances of each of the row's planets with p <= max_p and
// q <= max_q located within a factor neighbour_reach of a; the strongest
// is the one of largest drho at the row's orbit (the first in the search
// order on a tie). Safe to use from several threads at once.
class TwoBodyZones {
public:
    TwoBodyZones(double max_p, double max_q) : max_p_(max_p), max_q_(max_q) {}

    // The neighbour of a three-body row's input; a two-body row has none.
    TwoBodyNeighbour neighbour(const PlanetTable& planets, const StrengthInput& input);

private:
    struct Zone {
        double drho;
        double half_width;  // au
    };
    // The resonance (planet, k0, k1) and the orbit (e, inc, argper).
    using Key = std::tuple<std::int32_t, std::int32_t, std::int32_t, double, double, double>;

    Zone zone_of(const PlanetTable& planets, const Resonance& resonance, const Orbit& orbit);

    double max_p_;
    double max_q_;
    std::mutex mutex_;
    std::map<Key, Zone> zones_;
};

// The sigma samples of a neighbour's forecast: every degree.
inline constexpr std::int32_t neighbour_sigmas = 360;

// The reach of the candidates: located within [a / 1.3, 1.3 a] of the row.
inline constexpr double neighbour_reach = 1.3;

// The columns of a row's neighbour: two_body (its label, empty when none)
// and inside_two_body (true or false).
std::vector<Column<ResultRow>> neighbour_columns();

}  // namespace tbres::frontend
