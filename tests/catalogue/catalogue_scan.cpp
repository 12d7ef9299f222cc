// catalogue_scan FILE: reads a catalogue once, as the check before a run
// does, and prints its format, the bodies it holds and how long the pass
// took. Exit status 2 with "FILE:LINE: what is wrong" for a bad catalogue.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "catalogue/catalogue_error.hpp"
#include "catalogue/catalogue_reader.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: catalogue_scan FILE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const tbres::catalogue::CatalogueSummary summary = tbres::catalogue::check_catalogue(in, argv[1]);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        std::cout << "format: " << tbres::catalogue::describe(summary.format) << "\nbodies: " << summary.bodies
                  << "\noutside the domain: " << summary.outside << "\nseconds: " << elapsed.count()
                  << '\n';
    } catch (const tbres::catalogue::CatalogueError& error) {
        std::cerr << error.what() << '\n';
        return 2;
    }
    return 0;
}
