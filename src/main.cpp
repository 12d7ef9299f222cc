#include "textio/startup.hpp"

int main() { tbres::run_program(); }
