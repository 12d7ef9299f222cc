#include "textio/startup.hpp"

namespace tbres {

int run_program() { return 0; }

}  // namespace tbres
