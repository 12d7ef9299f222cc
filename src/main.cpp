#include "textio/startup.hpp"

int main() { return tbres::run_program(); }
