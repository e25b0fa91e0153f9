// GateSet: appends gates to a netlist, each distinct gate once (structural
// hashing). Internal to the netlist library.
#pragma once

#include "netlist/Netlist.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace Netlist::detail {

class GateSet {
public:
    explicit GateSet(Netlist &netlist) : FNet(netlist) {}

    /// \brief The signal of a gate of \p kind over \p inputs: an equal gate
    /// already there, else a new one. An AND or OR of one signal is that signal.
    int Add(Kind kind, std::vector<int> inputs)
    {
        if (kind == Kind::And || kind == Kind::Or || kind == Kind::Nand || kind == Kind::Nor) {
            /* tied inputs stay as they are: they are the user's inverter */
            const bool tied = inputs.size() == 2 && inputs[0] == inputs[1];
            if (!tied) {
                std::sort(inputs.begin(), inputs.end());
                inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
            }
            if (inputs.size() == 1 && (kind == Kind::And || kind == Kind::Or))
                return inputs[0];
        }
        auto key = std::make_pair(static_cast<int>(kind), inputs);
        const auto found = FKnown.find(key);
        if (found != FKnown.end())
            return found->second;
        FNet.gates.push_back({kind, std::move(inputs)});
        const int signal = FNet.SignalOf(FNet.gates.size() - 1);
        FKnown.emplace(std::move(key), signal);
        return signal;
    }

    /// \brief A gate of \p kind (And or Or) over \p inputs; one input stands
    /// for itself, none for the constant (And: 1, Or: 0).
    int Join(Kind kind, std::vector<int> inputs)
    {
        if (inputs.empty())
            return Add(kind == Kind::And ? Kind::One : Kind::Zero, {});
        return Add(kind, std::move(inputs));
    }

private:
    Netlist &FNet;
    std::map<std::pair<int, std::vector<int>>, int> FKnown;
};

} // namespace Netlist::detail
