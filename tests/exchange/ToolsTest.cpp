// Files written here, read by other tools: BLIF and PLA by berkeley-abc,
// Verilog by Icarus Verilog. Each tool's reading is compared with the
// function written.
#include "tests/truthtable/FunctionSupport.h"

#include "exchange/Exchange.h"
#include "truthtable/TruthTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using Exchange::Format;
using TruthTable::FunctionTable;

namespace {

/// A temporary folder removed at the end of the test.
class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X's with the name it picked, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/karnova-tools-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FDir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + FDir + "'").c_str()); }

    // The first of the names that the shell can find, tried in the order given, or an empty string
    // when none is installed, which the tests turn into a skip.
    static std::string Tool(std::initializer_list<const char *> names)
    {
        for (const char *name : names) {
            if (std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0)
                return name;
        }
        return std::string();
    }

    std::string Path(const std::string &name) const { return FDir + "/" + name; }

    /// Runs \p command in the folder; its exit status, and its output in \p output.
    int Run(const std::string &command, std::string &output) const
    {
        const std::string log = Path("log.txt");
        // The cd happens in the shell that std::system starts, so the test's own working directory
        // stays put and commands can use bare file names. The status is the raw value of
        // std::system, to be compared with 0 only.
        const int status = std::system(("cd '" + FDir + "' && " + command + " >'" + log + "' 2>&1").c_str());
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        return status;
    }

    std::string FDir;
};

// The last argument grows with the inputs: 0.4 for two, 0.5 for four, 0.65 for seven.
TruthTable::FunctionTable NoDontCares(std::mt19937 &random, std::size_t inputs, std::size_t outputs)
{
    return TestSupport::RandomTable(random, inputs, outputs, 0.0, 0.3 + 0.05 * double(inputs));
}

} // namespace

TEST_F(ToolsTest, AbcReadsTheBlifAndPlaWrittenHere)
{
    const std::string abc = Tool({"berkeley-abc", "abc"});
    if (abc.empty())
        GTEST_SKIP() << "berkeley-abc is not installed (scripts/setup.sh installs it)";
    std::mt19937 random(21);
    for (Format format : {Format::Blif, Format::Pla}) {
        for (std::size_t n : {2u, 4u, 7u}) {
            for (std::size_t outputs : {1u, 3u}) {
                const FunctionTable table = NoDontCares(random, n, outputs);
                const std::string file = std::string("f.") + Exchange::FormatName(format);
                Exchange::WriteFile(Path(file), format, table.ToFunction());
                std::string output;
                const std::string read = format == Format::Blif ? "read_blif " : "read_pla ";
                // The single quotes keep the semicolons for abc instead of the shell. collapse
                // turns the network into one two-level node per output, the form write_pla can
                // write as a table.
                ASSERT_EQ(Run(abc + " -c '" + read + file + "; collapse; write_pla abc.pla'", output), 0) << output;
                const FunctionTable seen = FunctionTable::FromFunction(Exchange::ReadFile(Path("abc.pla"), Format::Pla).function);
                EXPECT_EQ(seen, table) << Exchange::FormatName(format) << ", " << n << " inputs\n" << output;
            }
        }
    }
}

// Unlike the round trip above, this looks only at what abc reports about the don't-cares, not at
// their points.
TEST_F(ToolsTest, AbcReadsTheDontCaresOfABlif)
{
    const std::string abc = Tool({"berkeley-abc", "abc"});
    if (abc.empty())
        GTEST_SKIP() << "berkeley-abc is not installed (scripts/setup.sh installs it)";
    std::mt19937 random(4);
    const FunctionTable table = TestSupport::RandomTable(random, 4, 2, 0.3, 0.3);
    Exchange::WriteFile(Path("dc.blif"), Format::Blif, table.ToFunction());
    std::string output;
    ASSERT_EQ(Run(abc + " -c 'read_blif dc.blif; print_exdc'", output), 0) << output;
    EXPECT_NE(output.find("EXDC"), std::string::npos) << output;
    EXPECT_EQ(output.find("failed"), std::string::npos) << output;
}

TEST_F(ToolsTest, IcarusSimulatesTheVerilogWrittenHere)
{
    if (Tool({"iverilog"}).empty() || Tool({"vvp"}).empty())
        GTEST_SKIP() << "iverilog is not installed (scripts/setup.sh installs it)";
    std::mt19937 random(8);
    for (std::size_t n : {1u, 3u, 6u}) {
        FunctionTable table = TestSupport::RandomTable(random, n, 3, 0.25, 0.35);
        // The brackets and the dot cannot stand in a plain identifier, and input is a keyword. The
        // values are copied into a new table that has these names.
        if (n == 3) { // names Verilog writes escaped
            FunctionTable named({"a[0]", "input", "b$"}, {"f.1", "g", "h"});
            for (std::size_t r = 0; r < table.Rows(); ++r) {
                for (std::size_t k = 0; k < 3; ++k)
                    named.Set(r, k, table.Get(r, k));
            }
            table = named;
        }
        Exchange::WriteFile(Path("dut.v"), Format::Verilog, table.ToFunction());
        /* a bench that walks every row and prints the outputs, last first */
        std::ofstream bench(Path("bench.v"));
        bench << "module bench;\n  reg [" << n - 1 << ":0] i;\n  wire [2:0] o;\n  dut d(";
        // The highest bit goes to the first input: for three inputs the ports get i[2], i[1],
        // i[0]. Ports are connected by position, so the bench never needs the escaped names.
        for (std::size_t b = n; b-- > 0;)
            bench << "i[" << b << "], ";
        // The counter is an integer because i, with only n bits, would wrap to 0 before reaching
        // the row count. The #1 lets the outputs settle before they are printed.
        bench << "o[0], o[1], o[2]);\n  integer r;\n  initial begin\n"
              << "    for (r = 0; r < " << table.Rows() << "; r = r + 1) begin i = r; #1 $display(\"%b\", o); end\n"
              << "    $finish;\n  end\nendmodule\n";
        // Closing flushes the bench to disk before iverilog reads it.
        bench.close();
        std::string output;
        ASSERT_EQ(Run("iverilog -o sim bench.v dut.v && vvp -n sim", output), 0) << output;
        std::istringstream lines(output);
        for (std::size_t r = 0; r < table.Rows(); ++r) {
            std::string line;
            ASSERT_TRUE(std::getline(lines, line)) << output;
            std::string want;
            // %b prints o[2] first, so the expected text is built from output 2 down to 0, in
            // lower case because Verilog prints an unknown bit as x.
            for (std::size_t k = 3; k-- > 0;)
                want += char(std::tolower(TruthTable::ValueChar(table.Get(r, k))));
            EXPECT_EQ(line, want) << "row " << r << " of " << n << " inputs";
        }
    }
}
