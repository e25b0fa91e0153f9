// minimize --all-minimal [--max N] and --hazard-free: what they print,
// write and refuse.
#include "RunKarnova.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

/// Four points in a cycle: two covers of three products each.
const char *const Cycle = "!A*!B+!A*B*C+A*B*C+A*!B*!C";

// Stream buffer iterators skip no white space, so the text comes back whole; a file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

TEST(CoversOptions, AllMinimalPrintsEachCoverAndSaysWhenMoreExist)
{
    // B*C alone covers 111 and !B*!C alone covers 100, so both are in each cover. That leaves 001,
    // which !A*!B or !A*C can hold: hence two covers of three products.
    const Outcome all = Karnova({"minimize", "--all-minimal", Cycle});
    EXPECT_EQ(all.code, 0);
    EXPECT_EQ(all.out, "!A*!B+B*C+!B*!C\n!A*C+B*C+!B*!C\n");
    EXPECT_EQ(all.err, "2 covers of 3 terms, proven minimum, 6 literals; every one listed\n");

    // The limit cuts the list, not the knowledge that more exist: the first cover is unchanged and
    // the summary says another was left out.
    const Outcome one = Karnova({"minimize", "--all-minimal", "--max", "1", Cycle});
    EXPECT_EQ(one.out, "!A*!B+B*C+!B*!C\n");
    EXPECT_EQ(one.err, "1 cover of 3 terms, proven minimum, 6 literals; more minimal covers exist than the 1 listed\n");

    // B*C adds nothing here, since A*B holds its point with A at 1 and !A*C the one with A at 0;
    // the only minimal cover has two terms.
    const Outcome json = Karnova({"minimize", "--all-minimal", "--json", "A*B+!A*C+B*C"});
    // The text is cut before the seconds field, because a running time cannot be compared.
    EXPECT_EQ(json.out.substr(0, json.out.find(", \"seconds\"")),
              "{\"question\": \"A*B+!A*C+B*C\", \"covers\": [{\"result\": \"A*B+!A*C\", \"literals\": 4}], "
              "\"more\": false, \"complete\": true, \"terms\": 2, \"literals\": 4, \"proven\": true, "
              "\"lower_bound\": 2, \"verified\": true");

    /* a PLA of one output, each cover named by it; of two outputs, refused */
    const std::string dir = ::testing::TempDir();
    {
        // The four rows describe the same function as Cycle, so the same two covers are expected,
        // in lower-case names and led by the output's name.
        std::ofstream(dir + "/covers_one.pla") << ".i 3\n.o 1\n.ilb a b c\n.ob f\n00- 1\n011 1\n111 1\n100 1\n.e\n";
        std::ofstream(dir + "/covers_two.pla") << ".i 2\n.o 2\n11 11\n.e\n";
    }
    const Outcome pla = Karnova({"minimize", "--all-minimal", "--pla", dir + "/covers_one.pla"});
    EXPECT_EQ(pla.code, 0) << pla.err;
    EXPECT_EQ(pla.out, "f = !a*!b+b*c+!b*!c\nf = !a*c+b*c+!b*!c\n");
    // The file itself is well formed; its two outputs are the reason for refusal, so the status is
    // 1 and not 2.
    const Outcome two = Karnova({"minimize", "--all-minimal", "--pla", dir + "/covers_two.pla"});
    EXPECT_EQ(two.code, 1);
    EXPECT_EQ(two.out, "");
    EXPECT_EQ(two.err, "karnova minimize: every minimal cover is listed for functions of one output only\n");

    /* 17 inputs are refused with the reason */
    std::string wide;
    // Joins the letters A to Q with plus signs, 17 variables and so one more than the limit; the
    // empty check keeps a sign from leading.
    for (char v = 'A'; v < 'A' + 17; ++v)
        wide += std::string(wide.empty() ? "" : "+") + v;
    const Outcome tooWide = Karnova({"minimize", "--all-minimal", wide});
    EXPECT_EQ(tooWide.code, 1);
    EXPECT_NE(tooWide.err.find("at most 16 inputs"), std::string::npos) << tooWide.err;
}

TEST(CoversOptions, HazardFreeAddsTheProductsThatHoldAdjacentPairs)
{
    // With B and C both 1, changing A moves from A*B to !A*C, and no single product holds the sum
    // at 1 across the change. B*C covers both points, so it is added although the function does
    // not need it.
    const Outcome r = Karnova({"minimize", "--hazard-free", "A*B+!A*C"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "A*B+!A*C+B*C\n");
    EXPECT_EQ(r.err, "3 terms, 6 literals, proven minimum among hazard-free sums; added for adjacent pairs: B*C\n");

    /* one line a question; a sum that needs nothing added says so */
    const Outcome lines = Karnova({"minimize", "--hazard-free"}, "A*B+!A*C\nA*!B+!A*B\n");
    EXPECT_EQ(lines.out, "A*B+!A*C+B*C\nA*!B+!A*B\n");
    // The points 10 and 01 differ in two variables, so this function has no adjacent pair to hold.
    EXPECT_EQ(Karnova({"minimize", "--hazard-free", "A*!B+!A*B"}).err,
              "2 terms, 4 literals, proven minimum among hazard-free sums; no product added for adjacent pairs\n");

    const Outcome json = Karnova({"minimize", "--hazard-free", "--json", "A*B+!A*C"});
    EXPECT_EQ(json.out.substr(0, json.out.find(", \"seconds\"")),
              "{\"question\": \"A*B+!A*C\", \"result\": \"A*B+!A*C+B*C\", \"added\": [\"B*C\"], \"terms\": 3, "
              "\"literals\": 6, \"proven\": true, \"lower_bound\": 3, \"verified\": true");

    /* the files written hold the hazard-free sum */
    const std::string pla = ::testing::TempDir() + "/hazard_free.pla";
    // The count of 3 in the file tells the two sums apart: the plain minimum has only A*B and
    // !A*C.
    const Outcome written = Karnova({"minimize", "--hazard-free", "--write-pla", pla, "A*B+!A*C"});
    EXPECT_EQ(written.code, 0) << written.err;
    EXPECT_NE(ReadAll(pla).find(".p 3\n"), std::string::npos) << ReadAll(pla);
}

TEST(CoversOptions, UsageErrors)
{
    // The rows cover a --max of 0, of 33, not a number or without a value, --max without
    // --all-minimal, modes that exclude each other, and --all-minimal with no question or with a
    // file to write.
    const std::vector<std::vector<std::string>> refused = {
        {"--all-minimal", "--max", "0", "A"},         {"--all-minimal", "--max", "33", "A"},
        {"--all-minimal", "--max", "x", "A"},         {"--all-minimal", "--max"},
        {"--max", "3", "A"},                          {"--all-minimal", "--hazard-free", "A"},
        {"--all-minimal", "--exact", "A"},            {"--hazard-free", "--heuristic", "A"},
        {"--all-minimal"},                            {"--all-minimal", "--write-pla", "f.pla", "A"},
    };
    // Taken by value because the command's name is inserted in front, which leaves the option at
    // args[1] for the failure message.
    for (std::vector<std::string> args : refused) {
        args.insert(args.begin(), "minimize");
        // A question waits on standard input in each run, so the bare --all-minimal is refused
        // even though one could be read there.
        const Outcome r = Karnova(args, "A\n");
        EXPECT_EQ(r.code, 2) << args[1] << " " << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("karnova minimize: ", 0), 0u) << r.err;
    }
    const std::string help = Karnova({"minimize", "--help"}).out;
    for (const char *option : {"--all-minimal [--max N] | --hazard-free", "  --max N ", "  --hazard-free "})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}
