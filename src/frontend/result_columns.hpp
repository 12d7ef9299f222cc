#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/planets.hpp"
#include "core/resonance.hpp"
#include "frontend/columns.hpp"
#include "frontend/result_row.hpp"
#include "frontend/run_settings.hpp"

namespace tbres::frontend {

// The units of the columns. rho and its strength drho are those of the
// method's formula, 1/2 a a1 a2 (2 pi / k)^2 / 180^2 m1 m2 <S>: au^3 day^2
// times the masses in Jupiter masses times S's au^-4, so (Jupiter mass)^2
// day^2 / au (docs/manual/method.md); one of them is 5.17e-9 au^2/day^2 of energy
// per unit mass.
inline constexpr std::string_view au = "au";
inline constexpr std::string_view degrees = "deg";
inline constexpr std::string_view method_units = "MJ^2 day^2/au";

// The planet table (the json's "planets", Python's tbres.planets()):
//   number      1 (Mercury) to 8 (Neptune), by distance from the Sun
//   name        "Mercury" ... "Neptune"
//   a           semi-major axis (orbit radius), au
//   mass        mass, Jupiter masses
//   mean_motion from n^2 a^3 = 1 + m (m in solar masses), in units of
//               k = 0.01720209895 rad/day, so that a massless body at a au
//               has a^-1.5
const std::vector<Column<Planet>>& planet_columns();

// The resonances of a search (Python's tbres.search()), and the same
// columns of every computed row: k0, k1, p1, k2, p2, p = |k0| + |k1| + |k2|,
// q = |k0 + k1 + k2| and a, the nominal location (au).
const std::vector<Column<Resonance>>& resonance_columns();

// The columns of every computed resonance, in order:
//   n,a,k0,k1,p1,k2,p2,label,p1_name,p2_name,p,q,e,inc,argper,drho,rho_mean,
//   sigma_min,sigma_max,minima_count,moid1,moid2,reliable
// with kinds (two-body rows possible) kind, with convergence
// drho_2n,convergence, then the extremes minima and maxima
// (json only) and with rho the samples rho. n is the resonance's number in
// the search order; a is the semi-major axis the strength was evaluated at
// (au); label the resonance in the literature's notation (resonance_label.hpp:
// 4J-2S-1), p1_name and p2_name its planets' names in `planets`; e, inc and argper the orbit as given (degrees); drho the strength and
// rho_mean the samples' mean; sigma_min and sigma_max the sigma (degrees) of
// the global minimum and maximum of rho(sigma), refined between the samples
// (NaN when no sample is finite); minima_count the number of local minima;
// moid1 and moid2 the minimum distances (au) between the orbit and the
// planets' orbits; reliable whether the grid resolves them; drho_2n drho with
// twice the samples and convergence |drho_2n - drho| / |drho_2n|; rho the
// samples at sigma = 0, step, 2 step, ... degrees, one csv column each
// (rho_column_names()); kind "three-body" or "two-body". A two-body row has
// k2 = 0, p2 = 0, p2_name "" and moid2 NaN, its label is "3:2 Jupiter", and
// its rho is in the same unit as a three-body row's (two_body_rho_scale()).
// A new column is one more entry in result_columns.cpp.
std::vector<Column<ResultRow>> result_columns(const Computation& computation,
                                              const RowChoice& rows, const PlanetTable& planets);

// The columns of `bodies`: body,body_a,body_e,body_inc,body_argper, with
// `mean_a` body_mean_a, the columns above and delta_a. body is the body's
// name, body_a its semi-major axis (au), body_e, body_inc and body_argper its
// orbit (the strength's orbit), body_mean_a its mean a over the short
// integration its window was about (au), and delta_a the a its window was
// about less the resonance's location (au); when `verified` (bodies
// --verify), then body_verdict_columns(); with rows.neighbours, then
// neighbour_columns().
std::vector<Column<ResultRow>> body_columns(const Computation& computation,
                                            const RowChoice& rows, const PlanetTable& planets,
                                            bool verified, bool mean_a = false);

// The columns of `map`: grid_e,grid_inc,grid_argper, the grid point the row
// was computed at, then the columns above.
std::vector<Column<ResultRow>> grid_columns(const Computation& computation,
                                            const RowChoice& rows, const PlanetTable& planets);

// "rho_0", "rho_10", ..., "rho_350": the csv's names of the rho samples of a
// grid of `sigma_samples` samples (rho_0, rho_2.5, ... for 144).
std::vector<std::string> rho_column_names(std::int32_t sigma_samples);

}  // namespace tbres::frontend
