#include "manual/manual_page.hpp"

#include "cli/columns_help.hpp"
#include "cli/command_options.hpp"
#include "manual/option_words.hpp"
#include "systems/builtin_systems.hpp"

namespace tbres::manual {

namespace {

// Text in a font, and back to the roman one.
std::string in_font(char font, std::string_view text) {
    std::string roff = {'\\', 'f', font};
    roff += roff_text(text);
    roff += "\\fR";
    return roff;
}
std::string bold(std::string_view text) { return in_font('B', text); }
std::string italic(std::string_view text) { return in_font('I', text); }

// An option as the page shows it: its name in bold, its value in italics.
std::string option_heading(const frontend::Parameter& parameter) {
    if (parameter.positional) {
        return italic(parameter.value_name);
    }
    const std::string name = bold(typed_name(parameter));
    return parameter.value_name.empty() ? name : name + " " + italic(parameter.value_name);
}

// "tbres survey --max-p N ... [OPTIONS]", its required options as headings.
std::string usage_line(const cli::CommandOptions& command) {
    std::string line = bold("tbres " + command.name);
    for (const frontend::Parameter& parameter : command.parameters) {
        if (parameter.required || parameter.positional) {
            line += ' ';
            line += option_heading(parameter);
        }
    }
    return line + " [" + italic("OPTIONS") + "]\n";
}

std::string options_section(const cli::CommandOptions& command) {
    std::string text = ".SS " + roff_text("tbres " + command.name) + "\n" +
                       roff_text(capitalised(command.summary)) + ".\n.PP\n" +
                       usage_line(command);
    for (const frontend::Parameter& parameter : command.parameters) {
        text += ".TP\n" + option_heading(parameter) + "\n" + roff_text(described(parameter)) +
                "\n";
    }
    if (command.subcommand != nullptr) {
        text += ".PP\n" + roff_text(cli::columns_text(*command.subcommand)) + "\n";
    }
    return text;
}

std::string system_list() {
    std::string text;
    for (const BuiltinSystem& system : builtin_systems()) {
        text += ".TP\n" + bold(system.name) + "\n" + roff_text(system.summary) + "\n";
    }
    return text;
}

// The paragraphs of the description, plain text escaped as the page is made.
const char* const what_it_computes =
    "A three-body mean-motion resonance is a relation k0 n + k1 n1 + k2 n2 = 0 between the mean "
    "motion n of a small body and the mean motions n1, n2 of two planets P1 < P2, with whole "
    "numbers k0 >= 1, k1 and k2 not 0. For a small body of given eccentricity, inclination and "
    "argument of perihelion, tbres lists every such resonance whose nominal semi-major axis lies "
    "in an interval, within bounds on p = |k0| + |k1| + |k2| and on the order "
    "q = |k0 + k1 + k2|, and computes each one's strength by numerically averaging the planets' "
    "forces on the body's orbit.";
const char* const how_it_runs =
    "Started without arguments, tbres asks five questions on standard input (max p, max q, the "
    "range of planets, the interval of semi-major axis, and e, i, argper) and appends its "
    "results to tbrstrength.dat in the current directory. With a subcommand it runs from the "
    "command line alone and writes csv, json or the dialogue's fixed-column records to standard "
    "output or to the file --output names.";
const char* const option_syntax =
    "An option is written --name VALUE or --name=VALUE; an option the subcommand does not have "
    "is refused before anything else is checked.";

// Each status with what it means.
const char* const exit_statuses[][2] = {
    {"0", "done (and --help, --version)."},
    {"1",
     "the output cannot be created or written, the computation failed, or the system refused "
     "memory or a thread; the output holds only whole rows."},
    {"2",
     "a usage error, or a catalogue line that cannot be read: one line on standard error names "
     "the option, the value and what is allowed; nothing is computed."},
    {"130, 143",
     "an interrupt or a termination request; the output holds the rows completed so far."},
};

const char* const dialogue_statuses =
    "The dialogue ends with 0; with 1 for unusable answers, an interrupt or a termination "
    "request; a malformed answer, the end of its input or a results file that cannot be "
    "written abort it with a four-line report on standard error.";

const char* const see_also =
    "tbres-mpi: the subcommands on the processes of an MPI job (mpirun -np N tbres-mpi "
    "SUBCOMMAND OPTIONS), when built with MPI. python3 -m tbres and the console script of the "
    "Python package tbres are this program; the package gives the same computation to numpy and "
    "matplotlib, with the keywords of these options (--max-p is max_p).";

std::string head(std::string_view version) {
    // Lines filled but not justified, and no word broken across lines.
    return ".TH TBRES 1 \"\" \"tbres " + std::string(version) + "\" \"User Commands\"\n" +
           ".ad l\n.nh\n.SH NAME\n" +
           roff_text("tbres - three-body mean-motion resonances with two planets and their "
                     "strengths") +
           "\n.SH SYNOPSIS\n"
           ".B tbres\n.br\n"
           ".B tbres\n.I subcommand\n[\\fIoptions\\fR]\n.br\n"
           ".B tbres\n" +
           bold("--help") + " | " + bold("--version") + "\n";
}

std::string description_section() {
    return ".SH DESCRIPTION\n" + roff_text(what_it_computes) + "\n.PP\n" +
           roff_text(how_it_runs) + "\n.PP\n" + roff_text(option_syntax) + "\n";
}

std::string program_options() {
    return ".SH OPTIONS\n.TP\n" + bold("-h") + ", " + bold("--help") + "\n" +
           roff_text(std::string(cli::help_option_help) +
                     "; after a subcommand, its options, the planets of the system its --system "
                     "gives and the columns of its csv.") +
           "\n.TP\n" + bold("--version") + "\n" +
           roff_text(std::string(cli::version_option_help) + ".") + "\n";
}

std::string ending_sections() {
    std::string text = ".SH EXIT STATUS\n" + roff_text("Of a subcommand:") + "\n";
    for (const auto& status : exit_statuses) {
        text += ".TP\n" + roff_text(status[0]) + "\n" + roff_text(status[1]) + "\n";
    }
    return text + ".PP\n" + roff_text(dialogue_statuses) + "\n" +
           ".SH FILES\n.TP\n" + italic("tbrstrength.dat") + "\n" +
           roff_text("the dialogue's results, appended to in the current directory.") + "\n" +
           ".SH SEE ALSO\n" + roff_text(see_also) + "\n";
}

}  // namespace

std::string roff_text(std::string_view text) {
    std::string roff;
    for (const char c : text) {
        if (c == '\\') {
            roff += "\\e";
            continue;
        }
        if (c == '-') {
            roff += '\\';
        }
        if ((c == '.' || c == '\'') && (roff.empty() || roff.back() == '\n')) {
            roff += "\\&";
        }
        roff += c;
    }
    return roff;
}

std::string manual_page(std::string_view version) {
    std::string page = head(version) + description_section() + program_options();
    page += ".SH SUBCOMMANDS\n";
    for (const cli::CommandOptions& command : cli::command_options()) {
        page += options_section(command);
    }
    page += ".SH PLANETARY SYSTEMS\n" +
            roff_text("The systems --system takes by name (tbres systems lists their bodies); a "
                      "system description file (JSON) gives any other.") +
            "\n" + system_list();
    return page + ending_sections();
}

}  // namespace tbres::manual
