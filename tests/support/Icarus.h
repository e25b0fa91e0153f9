// Icarus Verilog for the tests: a scratch folder, and a module of n inputs
// and m outputs simulated over every input point.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace Icarus {

/// Runs \p command with its standard error joined to its output.
inline std::string RunCommand(const std::string &command, int &status)
{
    std::string output;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    status = pclose(pipe);
    return output;
}

/// A test with a scratch folder and iverilog at hand.
class Simulation : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/karnova-verilog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        FFolder = pattern;
        int status = 0;
        RunCommand("iverilog -V", status);
        ASSERT_EQ(status, 0) << "iverilog is missing: scripts/setup.sh --tests installs it";
    }

    void TearDown() override
    {
        if (!FFolder.empty())
            std::system(("rm -rf '" + FFolder + "'").c_str());
    }

    /// Simulates \p design, a module \p module of \p n inputs then \p m
    /// outputs, on every input point; one line of output levels (the last
    /// output first, as %b prints) per point, point 0 first.
    std::vector<std::string> Simulate(const std::string &design, std::size_t n, std::size_t m,
                                      const std::string &module = "circuit")
    {
        std::ofstream(FFolder + "/design.v") << design;
        std::ostringstream bench;
        bench << "module bench;\n  reg [" << n - 1 << ":0] x;\n  wire [" << m - 1 << ":0] y;\n  " << module << " dut(";
        for (std::size_t i = 0; i < n; ++i)
            bench << "x[" << i << "], ";
        for (std::size_t j = 0; j < m; ++j)
            bench << "y[" << j << "]" << (j + 1 < m ? ", " : "");
        bench << ");\n  integer i;\n  initial begin\n    for (i = 0; i < " << (1u << n)
              << "; i = i + 1) begin\n      x = i;\n      #1 $display(\"%b\", y);\n    end\n    $finish;\n  end\nendmodule\n";
        std::ofstream(FFolder + "/bench.v") << bench.str();
        int status = 0;
        const std::string compiled = RunCommand("iverilog -o '" + FFolder + "/sim' '" + FFolder + "/design.v' '" + FFolder + "/bench.v'", status);
        EXPECT_EQ(status, 0) << compiled << design;
        const std::string out = RunCommand("vvp -n '" + FFolder + "/sim'", status);
        EXPECT_EQ(status, 0) << out;
        std::vector<std::string> lines;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);)
            if (line.size() == m && line.find_first_not_of("01") == std::string::npos)
                lines.push_back(line);
        return lines;
    }

    std::string FFolder;
};

} // namespace Icarus
