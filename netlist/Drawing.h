// Drawing: one cover drawn in any gate style, what each style needs made
// once: the product of sums for the NOR styles, the factored form, so that
// switching styles never minimises the function again.
//
// AND-OR and NAND-NAND without a fan-in limit keep the two-level drawing of
// Circuit::LayOut (rails, product gates, a channel, output gates; the matrix
// form for large covers); every other style is the netlist's own layout.
//
// Plain C++17; no Qt. Not safe for use from two threads at once; a copy may
// be prepared on another thread.
#pragma once

#include "netlist/Factor.h"
#include "netlist/Styles.h"

#include "diagram/Circuit.h"
#include "minimal/Minimal.h"

#include <optional>
#include <string>

namespace Netlist {

class Drawing {
public:
    /// \brief The drawing of \p cover; \p form is the two-level form the
    /// AND-OR style shows (the NAND form for a result of the NAND command).
    explicit Drawing(Minimal::Function cover = {}, Circuit::Form form = Circuit::Form::AndOr);

    const Minimal::Function &Function() const { return FCover; }

    /// \brief Whether the style \p options can be laid out at once: what it
    /// is built from (the product of sums, the factored form) is made.
    bool Ready(const StyleOptions &options) const;
    /// \brief Makes what the style \p options is built from: the long part
    /// of a style change, for a worker thread (on a copy of the drawing).
    void Prepare(const StyleOptions &options);

    /// \brief The layout of the style \p options.
    Circuit::CircuitLayout LayOut(const StyleOptions &options);
    /// \brief The netlist of the style \p options.
    Netlist NetlistOf(const StyleOptions &options);
    /// \brief The Verilog module of the style: the sums of products for
    /// AND-OR without a limit, else the netlist's gates.
    std::string Verilog(const StyleOptions &options, const std::string &moduleName);
    /// \brief The factored form as FactoredText writes it.
    std::string FactoredFormText();

    /// How long the product of sums may be minimised, in seconds.
    double complementSeconds = 1.0;
    /// How long fast extraction may run for the factored form, in seconds.
    double factorSeconds = 0.5;

private:
    const Source &SourceFor(Family family);
    const Factored &FactoredForm();

    Minimal::Function FCover;
    Circuit::Form FForm;
    Source FSource;
    bool FHasComplement = false;
    std::optional<Factored> FFactored;
};

/// \brief The figures of what a layout draws: its gates (product lines and
/// output lines of the matrix form too; no tie cells), their inputs, and
/// the most gates on a path from an input to an output.
Stats MeasureLayout(const Circuit::CircuitLayout &layout);

} // namespace Netlist
