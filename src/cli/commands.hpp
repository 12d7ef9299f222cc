#pragma once

#include "cli/command_line.hpp"
#include "cli/run_context.hpp"

namespace tbres::cli {

// Runs a subcommand, its rows written as its output settings say. survey,
// strength and map write each row once it and every row before it are
// computed (with --sort or --top, all at the end); with --resume they
// compute the rows the file lacks (a survey with --sort or --top all of
// them, whose rows are only known at the end).
void run_command(const BatchRun& run, const RunContext& context);

// bodies (bodies_command.cpp).
void run_bodies(const frontend::BodiesSettings& settings, const OutputSettings& output,
                const RunContext& context);

// verify (verify_command.cpp): the particles' rows written part by part as
// they are done, the summary after the last; with --resume the rows the
// file lacks are computed (its last row again, compared) and the summary
// made from all of them, those the file holds read back.
void run_verify(const frontend::VerifySettings& settings, const OutputSettings& output,
                const RunContext& context);

}  // namespace tbres::cli
