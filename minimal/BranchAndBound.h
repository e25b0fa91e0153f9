// BranchAndBound: the search for a cheapest cover of a cyclic core, with
// independent-set and Lagrangian lower bounds, on several threads that hand
// each other the children of a node. Internal to the minimiser.
#pragma once

#include "minimal/Cube.h"
#include "minimal/SetCover.h"
#include "minimal/Stop.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace Minimal::detail {

/// Branch and bound over a cyclic core.
class Search {
public:
    Search(const CoveringTable &t, const Stop &stop, const std::atomic<std::uint64_t> &shared, std::uint64_t fixedCost);

    /// The independent-set bound at the root: rows count and cost.
    std::pair<std::size_t, std::uint64_t> RootBound();

    /// Searches the tree on \p threads threads, the others joining once the
    /// search has run for a few milliseconds. A thread out of work is
    /// handed the children left at a node of a busy one; each prunes with
    /// the best cover any of them has found. Throws Stop::StopSearch when
    /// any thread stops.
    void Run(unsigned threads = 1);

    /// The cost below which a cover of the core beats the shared one: with
    /// \p termsOnly, fewer products than it has beyond the \p fixedTerms.
    std::uint64_t SharedLimit() const;

    /// A proven least number of columns in any cover of the core.
    std::uint64_t leastTerms = 0;
    bool termsOnly = false;
    std::uint64_t fixedTerms = 0;
    std::uint64_t bestCost = UINT64_MAX;
    std::vector<std::uint32_t> best;
    /// A cover costing this much or less ends the search.
    std::uint64_t enough = 0;
    /// Set, the search gives up (throws Stop::StopSearch and sets gaveUp)
    /// once the share of the tree it has closed shows it would take many
    /// times the time left: its tree cannot be searched within the limit.
    bool mayGiveUp = false;
    bool gaveUp = false;

    /// The Lagrangian bound on the number of products still needed: for any
    /// row prices u >= 0, sum of u over the uncovered rows plus, over the free
    /// columns, min(0, 1 - the prices of the uncovered rows they hold).
    /// \p rounds subgradient steps improve the prices, kept for the next call.
    /// With \p covers (at the root), the covers the prices suggest at each
    /// step are offered to it.
    double Lagrangian(int rounds, double upper, BestCover *covers = nullptr);

    /// A bound on the literals of the columns still needed when at most
    /// \p most of them may be taken: prices u >= 0 on the uncovered rows and
    /// mu >= 0 on the number of columns give sum u - mu * most plus, over
    /// the free columns, min(0, literals + mu - the prices of the rows held).
    /// Kept between calls, as the product prices are.
    double LiteralBound(int rounds, double most, double upper);

    /// \brief At the root: the cheaper of the greedy cover and the covers the
    /// prices of \p rounds steps suggest; \p bound, if given, receives the
    /// Lagrangian bound those steps reached. The prices stay for the nodes.
    std::vector<std::uint32_t> GreedyOrPriced(int rounds, double *bound = nullptr);

private:
    /// The table as the price steps read it, at this node, with the
    /// columns' \p prices.
    PricedTable Priced(const std::vector<double> &prices) const
    {
        return PricedTable{T, colRows, live, covered, colState, &prices};
    }

    /// The uncovered rows into \p order, and how many free columns each has.
    void CountFree();

    /// The independent-set bound over the rows CountFree found, the rows
    /// with the fewest free columns first.
    std::uint64_t Bound(std::size_t &count);

    /// A node: the free columns another free column makes needless are
    /// set aside for the node's subtree. Below the root only the columns
    /// sharing a row with those just \p taken can have become needless:
    /// the uncovered rows of the others are as they were, and no column
    /// freed since.
    /// \p share is the node's part of the whole tree: each child of a
    /// node holds an equal part of it.
    void Node(std::uint64_t cost, const std::vector<std::uint32_t> *taken, double share);

    /// Gives up where the tree closed so far, at the rate it was closed,
    /// leaves more than ten times the time left; never in the first
    /// fiftieth of the time the search had.
    void GiveUpIfHopeless();

    /// Sets aside each free column whose uncovered rows a no dearer free
    /// column also holds (of two equal ones, the later), and the columns
    /// holding no uncovered row: all columns, or those sharing a row with
    /// \p taken.
    void SetAsideDominated(const std::vector<std::uint32_t> *taken);

    void Branch(std::uint64_t cost, double share);

    /// The children of a node from \p branch[from] on, each column taken
    /// in turn and then left out for the next (those before \p from are left
    /// out already). Another thread waiting for work is handed the children
    /// after the current one.
    void Children(const std::vector<std::uint32_t> &branch, std::size_t from, std::uint64_t cost, double part);

    /// Hands the children after branch[i] to a waiting thread, as a copy
    /// of this search with branch[0..i] left out.
    bool Hand(const std::vector<std::uint32_t> &branch, std::size_t i, std::uint64_t cost, double part);

    std::uint64_t CrewBest() const;

    /// The threads searching one tree: the best cover any has found, the
    /// children one has handed over and not yet taken, and how many are busy.
    struct Crew;

    /// The columns' rows, which every copy of a search reads.
    struct Columns {
        std::vector<std::vector<std::uint32_t>> rows;
        std::vector<std::uint32_t> live; // the columns holding a row: the others never count
        std::size_t rowWords = 0;
        std::vector<Word> bits;
        /* each column's price in products and in literals, for every node */
        std::vector<double> productPrices, literalPrices;
    };
    static std::shared_ptr<const Columns> ColumnsOf(const CoveringTable &t);

    const CoveringTable &T;
    Stop FStop; // a copy: each thread polls its own
    const std::atomic<std::uint64_t> &FShared;
    std::uint64_t FFixed;
    std::shared_ptr<const Columns> FColumns;
    const std::vector<std::vector<std::uint32_t>> &colRows;
    const std::vector<std::uint32_t> &live;
    std::size_t rowWords;
    const std::vector<Word> &colBits;
    std::chrono::steady_clock::time_point startedAt;
    double done = 0; // the part of the tree searched
    Crew *crew = nullptr;
    bool leads = false; // the search Run was called on, which starts the crew's other threads
    /* handed-over children: the node's columns, the first of them to take,
       the node's cost and each child's part of the tree */
    std::vector<std::uint32_t> taskBranch;
    std::size_t taskFrom = 0;
    std::uint64_t taskCost = 0;
    double taskPart = 0;
    std::vector<std::uint32_t> covered;
    std::vector<std::uint8_t> colState; // 0 free, 1 chosen, 2 excluded
    std::vector<std::uint64_t> stamp;
    std::uint64_t stampNow = 0;
    std::vector<std::uint32_t> order, sorted, start, freeCount, holdsScratch;
    std::vector<std::uint32_t> chosen;
    std::vector<double> u;
    std::vector<double> uLit;
    double mu = SearchStartCapPrice;
    /* the reduced costs of the free columns at the best prices of the last
       bound on products and on literals, and those bounds */
    ReducedCosts fixProducts, fixLiterals;
    /* the uncovered rows as bits; the columns set aside */
    std::vector<Word> open;
    std::vector<std::uint32_t> aside, check;
};

} // namespace Minimal::detail
