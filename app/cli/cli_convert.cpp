/*
 * Converts a logic function from one file format to another, or into a Verilog gate netlist.
 * Control runs in one pass: arguments are parsed, both formats are settled, the input is read into
 * a Minimal::Function, and that function is either written directly or minimised, verified and
 * written as gates. Usage mistakes return 2 before any input is read, while failures in reading,
 * verifying or writing return 1. Converted text goes to the output stream or file; warnings,
 * errors and netlist figures go to the error stream, so piped output stays parseable.
 */
#include "app/cli/cli_convert.h"
#include "app/cli/cli_netlist.h"

#include "exchange/Exchange.h"

#include <exception>
#include <istream>
#include <iterator>
#include <ostream>
#include <string>

namespace {

// Printed to out for --help, but to err after an argument error. The exit codes it promises are
// the literal return values in RunConvert, so the two must change together.
const char *const ConvertHelp =
    "Usage: karnova convert [--from FORMAT] [--to FORMAT] IN OUT\n"
    "       karnova convert [--from FORMAT] [--to verilog] --gates STYLE [--fan-in K]\n"
    "                       [--tied-inverters] IN OUT\n"
    "\n"
    "Reads the function in IN and writes it to OUT. The formats follow the\n"
    "file extensions: .csv (truth table), .pla (Berkeley PLA), .blif, .v\n"
    "(Verilog). IN or OUT may be - for standard input or output, whose\n"
    "format the options name. OUT is written whole or not at all.\n"
    "\n"
    "  --from FORMAT  the format of IN: csv, pla, blif or verilog\n"
    "  --to FORMAT    the format of OUT\n"
    "  --gates STYLE  write OUT, a Verilog module, as a gate netlist of the\n"
    "                 minimised function: and-or, nand, nor, nand2, nor2 or\n"
    "                 factored\n"
    "  --fan-in K     with --gates: at most K inputs per gate (2, 3 or 4)\n"
    "  --tied-inverters  with --gates nand2 or nor2: inverters as gates with\n"
    "                 both inputs tied\n"
    "  -h, --help     show this help\n"
    "\n"
    "Formats:\n"
    "  csv      a truth table: a header of input names, a | column and output\n"
    "           names (without |, the last column is the one output), then\n"
    "           rows of 0/1 inputs and 0/1/X outputs; rows left out are 0; at\n"
    "           most 20 inputs\n"
    "  pla      Berkeley PLA: .i .o .ilb .ob .type (f, fd, fr, fdr) .p, rows\n"
    "           of input cubes (0 1 -) and outputs (0 1 - ~), .e\n"
    "  blif     .model, .inputs, .outputs, one .names per output over the\n"
    "           inputs, don't-cares in an .exdc section, .end\n"
    "  verilog  one module of input, output and assign statements\n"
    "           (assign F = (A & ~B) | (C);), don't-cares written as\n"
    "           ON ? 1'b1 : DC ? 1'bx : 1'b0\n"
    "\n"
    "With --gates, the function is minimised first (as karnova minimize does,\n"
    "10 s at most) and its figures go to standard error.\n"
    "\n"
    "A file that cannot be read is refused with its name and line, and\n"
    "nothing is written.\n"
    "\n"
    "Exit status: 0 when converted, 1 when IN cannot be read or OUT cannot\n"
    "be written, 2 on a usage error.\n";

} // namespace

int RunConvert(int argc, char **argv, std::istream &in, std::ostream &out, std::ostream &err)
{
    std::string from, to;
    NetlistRequest netlist;
    std::string files[2];
    int fileCount = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string error;
        // An option given last, with no value after it, fails this test and ends in the "missing
        // value" branch below. A repeated option overwrites the earlier value.
        if ((arg == "--from" || arg == "--to") && i + 1 < argc) {
            (arg == "--from" ? from : to) = argv[++i];
        } else if (arg != "--write-verilog" && ReadNetlistOption(argc, argv, i, netlist, error) != 0) {
            // A non-zero result with an empty error means the option was accepted, so the loop
            // simply moves on.
            if (!error.empty()) {
                err << "karnova convert: " << error << '\n' << ConvertHelp;
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            out << ConvertHelp;
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // The size test lets a lone "-" through as a file name, meaning standard input or
            // output.
            err << "karnova convert: unknown option or missing value '" << arg << "'\n" << ConvertHelp;
            return 2;
        } else if (fileCount == 2) {
            // Must come before the store below, since a third name would be written past the end
            // of files.
            err << "karnova convert: more than two files given\n" << ConvertHelp;
            return 2;
        } else {
            files[fileCount++] = arg;
        }
    }
    if (fileCount != 2) {
        err << "karnova convert: IN and OUT are needed\n" << ConvertHelp;
        return 2;
    }

    /* the two formats, by option or by extension */
    Exchange::Format formats[2];
    // Index 0 is IN and index 1 is OUT, matching files and formats.
    const std::string *named[2] = {&from, &to};
    for (int i = 0; i < 2; ++i) {
        const std::string &file = files[i];
        // A named format wins over the extension. "-" has no extension, so without an option it is
        // refused: "karnova convert - out.v" asks for --from.
        const bool ok = named[i]->empty() ? file != "-" && Exchange::FormatOfPath(file, formats[i])
                                          : Exchange::FormatOfName(*named[i], formats[i]);
        if (!ok) {
            err << "karnova convert: "
                << (named[i]->empty() ? "no format for '" + file + "': give " + (i ? "--to" : "--from")
                                      : "unknown format '" + *named[i] + "'")
                << " (csv, pla, blif, verilog)\n";
            return 2;
        }
    }

    // Checked only now because OUT's format may have come from its extension.
    if (netlist.given && formats[1] != Exchange::Format::Verilog) {
        err << "karnova convert: --gates writes a Verilog module: OUT must be .v or --to verilog\n";
        return 2;
    }

    try {
        Exchange::Reading read;
        if (files[0] == "-") {
            std::string text;
            char buffer[65536];
            // The last, partial block makes read fail, yet its bytes still count through gcount.
            // For 70000 bytes the reads give 65536, then 4464 with failure, then 0, which ends the
            // loop.
            while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
                text.append(buffer, std::size_t(in.gcount()));
                // Checked per block, so an endless stream is stopped at most one buffer past the
                // limit.
                if (text.size() > Exchange::MaxFileBytes)
                    throw Exchange::Error("<stdin>", 0, "larger than " + std::to_string(Exchange::MaxFileBytes) +
                                                            " bytes");
            }
            read = Exchange::Read(formats[0], text, "<stdin>");
        } else {
            read = Exchange::ReadFile(files[0], formats[0]);
        }
        for (const std::string &warning : read.warnings)
            err << "karnova convert: " << warning << '\n';
        const Minimal::Function &function = read.function;
        if (netlist.given) {
            Minimal::Options options;
            const Minimal::Result r = Minimal::Minimize(function, options);
            // Checks the cover against the function before anything is written; a mismatch leaves
            // OUT untouched.
            const Minimal::Verification v = Minimal::VerifyResult(function, r);
            if (!v.equal) {
                err << "karnova convert: verification failed: " << v.error << v.counterexample << '\n';
                return 1;
            }
            std::string figures;
            const std::string module = files[1] == "-" ? "karnova" : Exchange::ModelName(files[1]);
            const std::string text = NetlistVerilog(netlist, function, r.cover, module, figures);
            if (files[1] == "-") {
                out << text;
                out.flush();
            } else {
                Exchange::WriteText(files[1], text);
            }
            // Reported only after the write, so a WriteText that throws leaves just its error
            // message.
            err << figures << '\n';
        } else if (files[1] == "-") {
            out << Exchange::Write(formats[1], function, "karnova", "<stdout>");
            out.flush();
        } else {
            Exchange::WriteFile(files[1], formats[1], function);
        }
    } catch (const Exchange::Error &e) {
        err << "karnova convert: " << e.what() << '\n';
        return 1;
    } catch (const std::bad_alloc &) {
        // This handler has to precede the std::exception one, which would otherwise catch
        // bad_alloc as its base class and turn it into a return of 1.
        throw; // reported once, by the command's guard
    } catch (const std::exception &e) {
        err << "karnova convert: " << files[1] << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
