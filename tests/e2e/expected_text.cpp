#include "expected_text.hpp"

#include <array>

namespace tbres::e2e {

namespace {

const std::string rule(54, '-');

const std::array<std::string, 5> questions = {
    "max p = |k0| + |k1| + |k2| (less than 50)? ",
    "max order q = |k0 + k1 + k2| (less than 30)? ",
    "initial and final planet (Merc=1, Nep=8)? (ex: 2,7) ",
    "interval to be analyzed: a_min,a_max? (ex: 3.1,3.3)",
    "e,i,argper for the test particle? (ex: 0.3,35,127)",
};

}  // namespace

std::string banner_text() {
    return " " + rule + "\n" +
           "  This program calculates the locations and strengths  \n"
           "   corresponding to all three-body resonances in the \n"
           "  Solar System between (a_min,a_max) involving all the\n"
           "      planets, by numerically averaging the forces.\n"
           "           method: README.md, section Method\n" +
           " " + rule + "\n" + "  \n" + "  \n";
}

std::string question_text(int number) { return " " + questions.at(number - 1) + "\n"; }

std::string dialogue_text() {
    std::string text = banner_text();
    for (int n = 1; n <= 5; ++n) {
        text += question_text(n);
    }
    return text;
}

std::string count_line(int kept) {
    return " CALCULATING  " + std::to_string(kept) + " RESONANCES\n";
}

std::string header_line() {
    return "         n      a (au)  k0    k1 P1   k2 P2    p     q    e       i     w     Delta rho \n";
}

}  // namespace tbres::e2e
