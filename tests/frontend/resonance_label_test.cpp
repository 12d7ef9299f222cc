#include "frontend/resonance_label.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/errors.hpp"
#include "systems/added_companion.hpp"
#include "systems/builtin_systems.hpp"

namespace tbres::frontend {
namespace {

struct Labelled {
    Resonance resonance;
    std::string label;
};

// Labels as the literature writes them (4 n_J - 2 n_S - 1 n = 0 is tbres's
// (1, -4, 2) with Jupiter and Saturn), read back into the same resonance.
TEST(ResonanceLabel, IsTheRelationTimesMinusOneAndReadsBack) {
    const PlanetTable solar;
    const std::vector<Labelled> cases = {
        {{5, 6, 1, -4, 2, 0.0}, "4J-2S-1"},
        {{5, 6, 1, -3, 1, 0.0}, "3J-1S-1"},
        {{5, 6, 1, -2, -1, 0.0}, "2J+1S-1"},
        {{5, 6, 2, -5, 2, 0.0}, "5J-2S-2"},
        {{7, 8, 4, -1, -1, 0.0}, "1U+1N-4"},
        {{3, 5, 1, -1, 1, 0.0}, "1E-1J-1"},
        {{1, 4, 3, 10, -20, 0.0}, "-10Me+20M-3"},
    };
    for (const Labelled& c : cases) {
        EXPECT_EQ(resonance_label(solar, c.resonance), c.label);
        const LabelledResonance read = read_resonance_label(c.label, solar);
        EXPECT_EQ((std::vector<std::int64_t>{read.p1, read.p2, read.k0, read.k1, read.k2}),
                  (std::vector<std::int64_t>{c.resonance.p1, c.resonance.p2, c.resonance.k0,
                                             c.resonance.k1, c.resonance.k2}))
            << c.label;
    }
}

// Other systems' companions go by name, in braces when not letters alone;
// symbols are read in any letter case, with blanks, in either order.
TEST(ResonanceLabel, NamesOtherCompanionsAndReadsFreely) {
    const PlanetTable jupiter(*builtin_system("jupiter"));
    EXPECT_EQ(resonance_label(jupiter, {2, 3, 1, -3, 2, 0.0}), "3Europa-2Ganymede-1");
    const PlanetTable ninth(add_companion(solar_system(), "Planet Nine", 500.0, 1.5e-5));
    EXPECT_EQ(resonance_label(ninth, {8, 9, 3, -1, -1, 0.0}), "1N+1{Planet Nine}-3");
    const LabelledResonance braced = read_resonance_label("1n + 1{planet nine} - 3", ninth);
    EXPECT_EQ((std::vector<std::int64_t>{braced.p1, braced.p2, braced.k0}),
              (std::vector<std::int64_t>{8, 9, 3}));
    const LabelledResonance swapped = read_resonance_label("-2s+4j-1", PlanetTable());
    EXPECT_EQ((std::vector<std::int64_t>{swapped.p1, swapped.p2, swapped.k0, swapped.k1,
                                         swapped.k2}),
              (std::vector<std::int64_t>{5, 6, 1, -4, 2}));
}

TEST(ResonanceLabel, RefusesWhatIsNotALabelSayingWhy) {
    const PlanetTable solar;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"4J-2X-1", "'X' is not the symbol of a planet of the system (Me, V, E, M, J, S, U, N)"},
        {"4J-2J-1", "it names Jupiter twice"},
        {"4J-2S", "it has 2 terms, not 3"},
        {"4J-2S-1-1", "it has 4 terms, not 3"},
        {"4J-2S-1S", "it has no term for the body"},
        {"4J-1-2", "it has two terms without a planet"},
        {"4J 2S-1", "the terms after the first begin with + or -"},
        {"J-2S-1", "'J-2S-1' does not begin with a term"},
        {"4{Jupiter-2S-1", "a '{' is not closed by a '}'"},
        {"99999999999999999999J-2S-1", "the coefficient 99999999999999999999 is too large"},
    };
    for (const auto& [text, reason] : cases) {
        try {
            read_resonance_label(text, solar);
            ADD_FAILURE() << text << " was read";
        } catch (const InvalidInput& refused) {
            EXPECT_NE(std::string(refused.what()).find(reason), std::string::npos)
                << text << ": " << refused.what();
        }
    }
}

}  // namespace
}  // namespace tbres::frontend
