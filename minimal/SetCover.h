// SetCover: the covering table (rows that must be covered, columns that
// cover them, a cost per column), its reduction to a cyclic core, and the
// covers that need no proof: the greedy cover, the subgradient steps on
// the rows' Lagrangian prices with the covers those prices suggest, and a
// local search. The exact search and both heuristics use these same steps,
// each with its CoverParams. The branch and bound over the core is
// BranchAndBound.h. Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/Stop.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace Minimal::detail {

/// The covering table: per row the columns (cubes) that cover it, in
/// ascending order; per column its cost, TermWeight per product (one, for
/// a cube) plus its literals.
struct CoveringTable {
    std::vector<std::vector<std::uint32_t>> rows;
    std::vector<std::uint64_t> cost;
};

/// Per column of \p t the rows it holds, in order.
std::vector<std::vector<std::uint32_t>> RowsOfColumns(const CoveringTable &t);

/// Essentials, row dominance and column dominance until nothing changes.
/// Returns the columns taken; \p t keeps the rows left (the cyclic core).
std::vector<std::uint32_t> ReduceTable(CoveringTable &t, const Stop &stop);

/// What a column weighs in a greedy score, a price or a cover's cost:
/// `term` per product of its table cost plus `literal` per literal.
struct CostWeights {
    double term = 1;
    double literal = 0;

    double Of(std::uint64_t cost) const
    {
        /* both parts are below 2^32: converted as such, exactly */
        return term * static_cast<double>(static_cast<std::uint32_t>(cost / TermWeight)) +
               literal * static_cast<double>(static_cast<std::uint32_t>(cost % TermWeight));
    }
};

/// The table's own costs, exactly while they stay below 2^53 (a cover of
/// fewer than two million products).
constexpr CostWeights TableCosts{static_cast<double>(TermWeight), 1};

/// The branch and bound's prices: the step factor starts at
/// SearchFirstStepFactor and shrinks by SearchStepShrink each step, so the
/// prices settle within a few hundred steps; the prices carry over from
/// one node to its children.
constexpr double SearchFirstStepFactor = 1;
constexpr double SearchStepShrink = 0.97;
/// The smallest gap a step of the branch and bound's prices is sized by:
/// near the bound, steps stay large enough to move the prices at all.
constexpr double SearchLeastStepGap = 0.05;
/// A row's first price in products: at the best prices no row is worth
/// more than a column holding it, one product, so half of one starts in
/// the middle of where the prices end.
constexpr double SearchStartPrice = 0.5;
/// A row's first price in literals, and that of each column taken beyond
/// the cap on products, with the products capped: one literal each. The
/// steps move them from there, and the prices carry over from node to
/// node, so a start far from the best prices costs only the first steps.
constexpr double SearchStartLiteralPrice = 1;
constexpr double SearchStartCapPrice = 1;
/// A bound from prices is a sum of floating steps: it is rounded up to
/// whole products or literals only beyond this much, far above its error.
constexpr double PriceRoundOff = 1e-6;

/// How a cover begins from the prices: with which columns of negative
/// reduced cost.
enum class FromNegatives {
    All,          ///< every one
    NewByPrice,   ///< the least reduced cost first, each while it holds a row not yet covered
};

/// For each row the columns from the prices leave uncovered, the column
/// that covers it.
enum class RowRepair {
    MostRows,     ///< the one holding most uncovered rows; of equals the cheaper, then the first
    LeastReduced, ///< the one of least reduced cost; of equals the first
};

/// The row prices the steps start from, when none are given.
enum class StartPrices {
    Constant,   ///< CoverParams::startPrice on every row
    LeastShare, ///< the least share of a row in the price of a column holding it
};

/// How the set-cover steps run: the greedy cover, the subgradient steps on
/// the row prices (whose values are the Lagrangian bounds) and the covers
/// built from the prices. The defaults are the branch and bound's, from
/// its root (prices in products) to its nodes; LiteralPriceParams() and
/// PricedCoverParams() hold the others.
struct CoverParams {
    /* a cover's cost: the greedy's scores, and which of two covers is cheaper */
    CostWeights cost = TableCosts;

    /* the greedy cover: the column holding most uncovered rows per cost, in turn */
    bool greedyLaterOnTies = false;    ///< of columns of equal score the later one (else the earlier)
    bool greedyDropsRedundant = false; ///< then the columns the others make redundant go, dearest first

    /* the subgradient steps */
    CostWeights prices{1, 0}; ///< a column's price: one per product
    StartPrices start = StartPrices::Constant;
    double startPrice = SearchStartPrice;
    double firstStepFactor = SearchFirstStepFactor;
    double stepShrink = SearchStepShrink; ///< the step factor's shrink each step
    int stallsBeforeHalving = 0;          ///< steps without a better bound before the factor halves (0: never)
    double leastStepFactor = 0;           ///< the steps end once the factor is below this
    double leastGap = SearchLeastStepGap; ///< a step is sized by the gap to the upper bound, at least this
    /// the steps end once the gap to the upper bound is below this (never, by default)
    double closeGap = -std::numeric_limits<double>::infinity();
    /// At the deadline: throw Stop::StopSearch (from the steps, the greedy
    /// cover and the covers built alike), else end the steps with the best
    /// bound met, as every step's value is a bound.
    bool stopThrows = false;

    /* the covers built from the prices, when asked for */
    int coverEvery = 1;       ///< a cover every this many steps
    bool coverAtLast = false; ///< and one at the last step
    FromNegatives negatives = FromNegatives::All;
    RowRepair repair = RowRepair::MostRows;
    bool upperFollowsCovers = false; ///< the gap that sizes the steps is to the cheapest cover met
};

/// The branch and bound's bound on literals, the products capped: a column
/// costs its literals, and the rows start at a literal each.
constexpr CoverParams LiteralPriceParams()
{
    CoverParams p;
    p.prices = CostWeights{0, 1};
    p.startPrice = SearchStartLiteralPrice;
    return p;
}

/// The heuristic's cover of the points of a truth table, among its cubes:
/// terms first, literals on a tie; a few hundred steps that halve their
/// factor when the bound stalls and end as it meets the cheapest cover.
CoverParams PricedCoverParams();

/// \brief A covering table as the steps read it, at the root or at a node
/// of the branch and bound: its rows, its columns' rows, the columns
/// holding a row, the rows covered already and the columns no longer free.
struct PricedTable {
    const CoveringTable &table;
    /// Per column its rows, in the order their prices come off its price.
    const std::vector<std::vector<std::uint32_t>> &columns;
    /// The columns holding a row, ascending.
    const std::vector<std::uint32_t> &live;
    /// Per row: not 0 once covered, and then priced no more.
    const std::vector<std::uint32_t> &covered;
    /// Per column: 0 while free; the others are not priced.
    const std::vector<std::uint8_t> &state;
    /// Per column its price in CoverParams::prices, where the caller keeps
    /// it for many runs of steps; else each run works it out.
    const std::vector<double> *prices = nullptr;
};

/// The reduced costs of the free columns at the prices of the best bound a
/// run of steps met, and that bound (-1 before any).
struct ReducedCosts {
    std::vector<double> now, best;
    double value = -1;
};

/// The cheapest cover met: its columns, its table cost and its cost in
/// CoverParams::cost, by which it is compared.
struct BestCover {
    std::vector<std::uint32_t> columns;
    std::uint64_t cost = UINT64_MAX;
    double weighed = std::numeric_limits<double>::infinity();

    /// Keeps \p cover when it is cheaper in \p weights (not on a tie).
    void Offer(const CoveringTable &t, const CostWeights &weights, std::vector<std::uint32_t> cover);
};

/// \brief The greedy cover: in turn the column holding most uncovered rows
/// per cost (in \p p.cost), until every row some column holds is covered;
/// \p columns are the table's columns' rows.
std::vector<std::uint32_t> GreedyCover(const CoveringTable &t, const std::vector<std::vector<std::uint32_t>> &columns,
                                       const CoverParams &p, const Stop &stop);
/// The branch and bound's greedy cover of \p t, whose every row a column holds.
std::vector<std::uint32_t> GreedyCover(const CoveringTable &t);

/// \brief \p rounds subgradient steps on the prices of the uncovered rows of
/// \p t (\p price, started as \p p says when empty, and kept), and on
/// \p cap, the price of taking more than \p most columns, when given: for
/// any prices u >= 0, the sum of u over the uncovered rows, less cap times
/// most, plus over the free columns min(0, price + cap - the prices of the
/// uncovered rows it holds) is a bound. Steps are sized by the gap to
/// \p upper. Returns the best bound met (0 at least). With \p keep, the
/// reduced costs at the best bound go there; with \p covers, the covers
/// the prices suggest are offered to it.
double PriceSteps(const PricedTable &t, const CoverParams &p, const Stop &stop, int rounds, double upper,
                  std::vector<double> &price, double *cap = nullptr, double most = 0, ReducedCosts *keep = nullptr,
                  BestCover *covers = nullptr);

/// \brief The cheaper of the greedy cover of \p t (where no row is covered
/// yet) and the covers the prices of \p rounds steps suggest, the greedy
/// one on a tie; \p bound, if given, receives the bound the steps reached.
/// The steps' upper bound is the greedy cover's price.
std::vector<std::uint32_t> GreedyOrPriced(const PricedTable &t, const CoverParams &p, const Stop &stop, int rounds,
                                          std::vector<double> &price, double *bound = nullptr);

/// Steps the heuristic's priced cover takes: far fewer than the exact
/// search's root, as the heuristic asks for a cover every round.
constexpr int PricedCoverRounds = 200;

/// \brief A cover of every row of \p t some column holds, of small cost: the
/// cheaper of the greedy cover and the covers from the prices, each without
/// redundant columns, with PricedCoverParams(); \p columns are the table's
/// columns' rows, in the order their prices are summed.
std::vector<std::uint32_t> PricedCover(const CoveringTable &t, const std::vector<std::vector<std::uint32_t>> &columns,
                                       const Stop &stop, int rounds = PricedCoverRounds);

/// \brief A local search for covers of \p t with fewer columns than \p cover
/// (a cover of \p t): it drops a column, then swaps columns, led by weights
/// that grow on the rows left uncovered, until the rows are covered again.
/// Calls \p better with each cover smaller than the last one, until \p stop.
void ImproveCover(const CoveringTable &t, std::vector<std::uint32_t> cover, const Stop &stop, std::uint64_t seed,
                  const std::function<void(const std::vector<std::uint32_t> &)> &better);

} // namespace Minimal::detail
