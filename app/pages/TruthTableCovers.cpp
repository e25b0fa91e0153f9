// The Truth Table page's other covers: every minimal cover of the shown
// output, stepped through, and its hazard-free sum. Each is found on the
// page's job runner once the minimal forms are solved, and shown in place
// of the output's minimal cover, so that the loops, the forms, the terms,
// printing and "Export Minimised Cover" follow it.
#include "app/pages/TruthTablePage.h"

#include "app/widgets/ElidedLabel.h"
#include "app/pages/KarnaughMap.h"

#include "components/TopLevel.h"
#include "minimal/AllMinimal.h"
#include "minimal/HazardFree.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

/// Seconds the covers' search may take: the listing shares them with the
/// minimisation that proves the number of products.
constexpr double CoversSeconds = 10.0;

} // namespace

/// What the covers' search found for one output.
struct TTruthTablePage::CoversFound {
    // The output the search was started for. ShowCover replaces the cubes of this output and
    // HazardFreeShown compares with it, so neither depends on what the combo box says by then.
    std::size_t output = 0;
    // Tells which of the two searches filled this record: it decides whether the covers can be
    // stepped through and whether the added flags mean anything.
    bool hazardFree = false;
    std::vector<Minimal::Result> covers; ///< every minimal cover listed, or the one hazard-free sum
    std::vector<char> added;             ///< hazard-free: per cube of covers[0], added for adjacent pairs
    bool more = false;                   ///< more minimal covers exist than are listed
    bool complete = false;               ///< the listing or the search ran to its end
    bool cancelled = false;
    // The text of an exception caught on the job, empty if none was thrown. CoversReady takes the
    // covers only when this is empty and at least one cover came back.
    std::string failure;
};

// Fills two rows of the grid, row and row + 1, in the given column, so the caller must leave both
// free. The closing call of ShowCoverLine reads the boxes and sets the arrows, the button and the
// label, so it has to stay after the creation of them all.
void TTruthTablePage::CreateCoverControls(QGridLayout *grid, int row, int column)
{
    ckAllCovers = new QCheckBox(QStringLiteral("Every minimal cover"), this);
    ckAllCovers->setObjectName(QStringLiteral("ckAllCovers"));
    ckAllCovers->setToolTip(QStringLiteral("List the shown output's covers of the fewest products (up to %1), "
                                           "fewest literals first, and step through them")
                                .arg(Minimal::MostMinimalCovers));
    btPrevCover = new QToolButton(this);
    btPrevCover->setObjectName(QStringLiteral("btPrevCover"));
    btPrevCover->setArrowType(Qt::LeftArrow);
    btPrevCover->setToolTip(QStringLiteral("Previous cover"));
    btNextCover = new QToolButton(this);
    btNextCover->setObjectName(QStringLiteral("btNextCover"));
    btNextCover->setArrowType(Qt::RightArrow);
    btNextCover->setToolTip(QStringLiteral("Next cover"));
    lbCover = new TElidedLabel(this); // never widens the forms' column
    lbCover->setObjectName(QStringLiteral("lbCover"));
    ckHazardFree = new QCheckBox(QStringLiteral("Hazard-free"), this);
    ckHazardFree->setObjectName(QStringLiteral("ckHazardFree"));
    ckHazardFree->setToolTip(QStringLiteral("The smallest sum in which every two adjacent 1s share a product, so "
                                            "that no change of one input can glitch the output; the products "
                                            "added for that are drawn dashed"));
    btCancelCovers = new QPushButton(QStringLiteral("Cancel"), this);
    btCancelCovers->setObjectName(QStringLiteral("btCancelCovers"));
    btCancelCovers->setToolTip(QStringLiteral("Stop the search; what it found so far is shown"));
    btCancelCovers->hide();

    auto *covers = new QHBoxLayout;
    covers->addWidget(ckAllCovers);
    covers->addWidget(btPrevCover);
    covers->addWidget(btNextCover);
    covers->addWidget(ckHazardFree);
    covers->addStretch(1);
    grid->addLayout(covers, row, column);
    // The line of text has a row of its own, where the label takes all the stretch and the Cancel
    // button keeps its place at the right end.
    auto *line = new QHBoxLayout;
    line->addWidget(lbCover, 1);
    line->addWidget(btCancelCovers);
    grid->addLayout(line, row + 1, column);

    // The signal is toggled, not clicked, so a change of the box made by code starts a search as
    // well. CheckCoverBox blocks it while it sets the boxes itself.
    connect(ckAllCovers, &QCheckBox::toggled, this, [this](bool on) { TopLevel::Guard([&] { SetAllCovers(on); }); });
    connect(ckHazardFree, &QCheckBox::toggled, this, [this](bool on) { TopLevel::Guard([&] { SetHazardFree(on); }); });
    connect(btPrevCover, &QToolButton::clicked, this, [this] { TopLevel::Guard([&] { StepCover(-1); }); });
    connect(btNextCover, &QToolButton::clicked, this, [this] { TopLevel::Guard([&] { StepCover(1); }); });
    connect(btCancelCovers, &QPushButton::clicked, this, [this] { TopLevel::Guard([&] { CancelCovers(); }); });
    ShowCoverLine();
}

void TTruthTablePage::SetAllCovers(bool on)
{
    CheckCoverBox(ckAllCovers, ckHazardFree, on);
}

void TTruthTablePage::SetHazardFree(bool on)
{
    CheckCoverBox(ckHazardFree, ckAllCovers, on);
}

// The common path of both boxes. It works from the toggled signal, where the box already has the
// state, and from a direct call, where setChecked gives it. The boxes must be settled before
// StartCovers, which reads them to choose the search; with both off it returns at once and
// DropCovers has already brought the minimal cover back.
void TTruthTablePage::CheckCoverBox(QCheckBox *box, QCheckBox *other, bool on)
{
    {
        // Without the blockers, clearing the other box would emit its toggled signal and enter
        // this method again, dropping and starting a search in the middle of this one.
        const QSignalBlocker blockBox(box), blockOther(other);
        box->setChecked(on);
        if (on) // the two boxes exclude each other
            other->setChecked(false);
    }
    // Dropping comes first: it clears FSolving if a covers' search was running, and StartCovers
    // refuses to start while that flag is set.
    DropCovers();
    StartCovers();
}

// Starts the search that the checked box asks for, or does nothing if neither is checked. A call
// that comes too early, before FSolved is set or while the runner is busy, only refreshes the line
// of text; SolutionReady calls again once the minimal forms are there, so the request is not lost.
void TTruthTablePage::StartCovers()
{
    const bool hazard = ckHazardFree->isChecked();
    if (!hazard && !ckAllCovers->isChecked())
        return;
    /* after the minimal forms: their solving is the runner's job until then */
    if (!FHasTable || !FSolved || FSolving || FTable.Inputs() > Minimal::MostInputsForAllCovers) {
        ShowCoverLine();
        return;
    }
    const std::size_t output = ShownOutput();
    // Both flags go up together. FSolving makes ExportCoverClick refuse and keeps a second search
    // from starting; FCoversRunning tells this search from the minimiser's, so that DropCovers and
    // CancelCovers touch only their own. CoversReady, DropCovers and Rebuild take them down.
    FSolving = FCoversRunning = true;
    const QString what = hazard ? QStringLiteral("Looking for the hazard-free sum...")
                                : QStringLiteral("Listing the minimal covers...");
    emit WorkStarted(what);
    ShowCoverLine();
    // The function is built from the table here, before the job runs, and captured by value: the
    // job must not read FTable, which the user can edit meanwhile. The output is captured for the
    // same reason, as the combo box can move on.
    FSolver.Submit([this, function = FTable.Output(output).ToFunction(), output, hazard](TJobRunner::TJob &job) {
        auto found = std::make_shared<CoversFound>();
        found->output = output;
        found->hazardFree = hazard;
        // An exception is turned into text within the job, so that CoversReady still runs, clears
        // the flags and can name the failure.
        try {
            Minimal::Options options;
            options.timeLimitSeconds = CoversSeconds;
            options.threads = 1;
            options.cancel = job.CancelFlag();
            // Maps the fraction onto 1 to 100: 0 gives 1, 0.5 gives 1 + 49 = 50 and 1 gives 100.
            // The clamp holds a fraction outside 0 to 1 within the same range.
            options.progress = [&job](const std::string &, double fraction) {
                job.SetProgress(std::clamp(1 + static_cast<int>(99 * fraction), 1, 100));
            };
            if (hazard) {
                const Minimal::HazardFreeResult h = Minimal::MinimizeHazardFree(function, options);
                // The single sum is stored as a list of one, so that ShowCover can treat both
                // kinds of search alike, with FCoverIndex at 0.
                found->covers = {h.result};
                found->added = h.added;
                found->complete = h.result.proven;
                found->cancelled = h.result.cancelled;
            } else {
                const Minimal::MinimalCovers listed = Minimal::ListMinimalCovers(function, options);
                found->covers = listed.covers;
                found->more = listed.more;
                found->complete = listed.complete;
                found->cancelled = listed.cancelled;
            }
        } catch (const std::exception &e) {
            found->failure = e.what();
        }
        // CoversReady changes widgets, which Qt allows only on the GUI thread, so the job hands
        // the result over instead of showing it. The shared pointer keeps the record alive until
        // then.
        job.Deliver([this, found] { CoversReady(found); });
    });
}

// Takes the result of either search. A search that was cancelled or ran out of time is shown like
// a finished one if it found at least one cover; ShowCoverLine then says that more may exist.
void TTruthTablePage::CoversReady(const std::shared_ptr<CoversFound> &found)
{
    TopLevel::Guard([&] {
        // The flags are cleared before ShowCover, because the status it refreshes says that a
        // search is still going on for as long as FSolving is set.
        FSolving = FCoversRunning = false;
        emit WorkEnded();
        if (found->failure.empty() && !found->covers.empty()) {
            FCovers = found;
            FCoverIndex = 0;
            ShowCover();
        } else {
            FCovers.reset();
            // The line is refreshed before the failure is written into the label; in the other
            // order ShowCoverLine would overwrite the message.
            ShowCoverLine();
            if (!found->failure.empty())
                lbCover->setText(QStringLiteral("Not found: ") + QString::fromStdString(found->failure));
        }
        emit Solved();
    });
}

// Builds the solution shown from a copy of FSolved with one output's cover exchanged. It starts
// from FSolved and not from FSolution, so stepping through covers never piles one exchange on
// another, and DropCovers can go back by pointing FSolution at FSolved. The other outputs keep
// their cubes, and the results for the complements stay as they were solved.
void TTruthTablePage::ShowCover()
{
    if (!FCovers || !FSolved || !FHasTable)
        return;
    const std::size_t output = FCovers->output, outputs = FTable.Outputs();
    const Minimal::Result &chosen = FCovers->covers[FCoverIndex];
    auto shown = std::make_shared<TruthTable::Solution>(*FSolved);
    /* the output's own cubes (each names one output) give way to the chosen cover's */
    std::vector<Minimal::Cube> &cover = shown->sop.cover;
    cover.erase(std::remove_if(cover.begin(), cover.end(),
                               [&](const Minimal::Cube &c) { return c.outputs[output] == '1'; }),
                cover.end());
    // Each chosen cube is rewritten to name this output alone among all the table's outputs: for
    // output 1 of 3 the column string is "010". The cubes are appended in their own order, which
    // AddedOf relies on to match its flags to the terms.
    for (const Minimal::Cube &c : chosen.cover) {
        std::string columns(outputs, '0');
        columns[output] = '1';
        cover.push_back({c.inputs, columns});
    }
    // The totals over all outputs lose the old cover's share and gain the new one's: 10 terms in
    // all, 4 of them this output's, become 11 when the chosen cover has 5.
    const Minimal::Result &before = FSolved->sopOf[output];
    shown->sop.terms = shown->sop.terms - before.terms + chosen.terms;
    shown->sop.literals = shown->sop.literals - before.literals + chosen.literals;
    shown->sopOf[output] = chosen;
    // FSolution has to be replaced before the loops below, as TermsOf and AddedOf read the terms
    // from it.
    FSolution = shown;
    for (std::size_t k = 0; k < FMaps.size(); ++k) {
        FMaps[k]->SetLoops(TermsOf(k));
        FMaps[k]->SetAdded(AddedOf(k));
    }
    ShowForms();
    ShowCoverLine();
    emit CoverShown();
}

// Forgets the covers and any search for them, and puts the minimal cover back. Unlike CancelCovers
// it does not wait for CoversReady, so it clears the flags and emits WorkEnded itself to match the
// WorkStarted of StartCovers.
void TTruthTablePage::DropCovers()
{
    if (FCoversRunning) {
        FSolver.Drop();
        FSolving = FCoversRunning = false;
        emit WorkEnded();
    }
    // Noted before the reset, since only a cover that was on show calls for redrawing the maps and
    // the forms. Otherwise they already show FSolution as it should be.
    const bool shown = bool(FCovers);
    FCovers.reset();
    FCoverIndex = 0;
    if (shown && FSolved) {
        FSolution = FSolved;
        for (std::size_t k = 0; k < FMaps.size(); ++k)
            FMaps[k]->SetLoops(TermsOf(k));
        ShowForms();
        emit CoverShown();
    }
    ShowCoverLine();
}

// Steps round the list in a circle. Only the sign of step counts: a negative one goes back,
// anything else goes forward. A hazard-free sum or a single cover has nowhere to go.
void TTruthTablePage::StepCover(int step)
{
    if (!FCovers || FCovers->hazardFree || FCovers->covers.size() < 2)
        return;
    const std::size_t n = FCovers->covers.size();
    // The index is unsigned, so going back adds n - 1 instead of subtracting 1. With 3 covers,
    // back from 0 gives (0 + 3 + 2) % 3 = 2, and forward from 2 gives (2 + 3 + 1) % 3 = 0.
    FCoverIndex = (FCoverIndex + n + (step < 0 ? n - 1 : 1)) % n;
    ShowCover();
}

// Only asks the running search to stop. The flags stay up until CoversReady receives what was
// found and clears them.
void TTruthTablePage::CancelCovers()
{
    if (FCoversRunning)
        FSolver.Cancel();
}

// Counts 0 for a hazard-free sum, which keeps the arrows disabled although its list holds one
// entry.
std::size_t TTruthTablePage::CoverCount() const
{
    return FCovers && !FCovers->hazardFree ? FCovers->covers.size() : 0;
}

bool TTruthTablePage::MoreCovers() const
{
    return FCovers && FCovers->more;
}

// True only for the output the sum was found for, so the status of another output is never worded
// as hazard-free.
bool TTruthTablePage::HazardFreeShown(std::size_t output) const
{
    return FCovers && FCovers->hazardFree && FCovers->output == output;
}

// Gives one flag per term of TermsOf, in the same order. The result has that length in every case,
// because ShowForms indexes it by term number; if the stored flags do not match in number, all
// terms count as plain.
std::vector<char> TTruthTablePage::AddedOf(std::size_t output) const
{
    std::vector<char> added(TermsOf(output).size(), 0);
    if (FCovers && FCovers->hazardFree && FCovers->output == output && FCovers->added.size() == added.size())
        added = FCovers->added;
    return added;
}

// Derives the arrows, the Cancel button, the text and the tool tip from the present state, and
// must be called after each change of that state. The order of the branches matters: the limit on
// variables is tested before the missing covers, as no search would ever start for such a table
// and a promise to wait would stay for good.
void TTruthTablePage::ShowCoverLine()
{
    const bool all = ckAllCovers->isChecked(), hazard = ckHazardFree->isChecked();
    btPrevCover->setEnabled(CoverCount() > 1);
    btNextCover->setEnabled(CoverCount() > 1);
    btCancelCovers->setVisible(FCoversRunning);
    QString text;
    if (!all && !hazard) {
        text.clear();
    } else if (FHasTable && FTable.Inputs() > Minimal::MostInputsForAllCovers) {
        text = QStringLiteral("%1 for at most %2 variables")
                   .arg(all ? QStringLiteral("Minimal covers are listed") : QStringLiteral("Hazard-free sums are found"))
                   .arg(Minimal::MostInputsForAllCovers);
    } else if (FCoversRunning) {
        text = hazard ? QStringLiteral("Looking for the hazard-free sum...")
                      : QStringLiteral("Listing the minimal covers...");
    } else if (!FCovers) {
        text = FHasTable ? QStringLiteral("After the minimal forms...") : QString();
    } else if (FCovers->hazardFree) {
        const Minimal::Result &r = FCovers->covers.front();
        // Counts the flags that are set. None set means that the sum needed no product beyond
        // those of a cover without the condition on adjacent pairs.
        const auto added = std::count(FCovers->added.begin(), FCovers->added.end(), 1);
        text = added == 0 ? QStringLiteral("Hazard-free as it is")
                          : QStringLiteral("Hazard-free: %1 added (dashed)")
                                .arg(added == 1 ? QStringLiteral("1 product") : QStringLiteral("%1 products").arg(added));
        if (!r.proven)
            text += QStringLiteral("; at least %1 terms").arg(r.lowerBound);
    } else {
        const std::size_t n = FCovers->covers.size();
        // The index counts from 0 and the text from 1. A list known to be cut short is named
        // before one whose search merely ended early, and "the only one" is claimed only when the
        // listing ran to its end with one cover.
        text = QStringLiteral("Cover %1 of %2").arg(FCoverIndex + 1).arg(n);
        if (FCovers->more)
            text += QStringLiteral("; more exist");
        else if (!FCovers->complete)
            text += FCovers->cancelled ? QStringLiteral("; cancelled, more may exist")
                                       : QStringLiteral("; stopped, more may exist");
        else if (n == 1)
            text += QStringLiteral(": the only one");
    }
    lbCover->setText(text);
    /* the whole story in the tool tip */
    QString tip;
    if (FCovers && !FCovers->hazardFree && FCovers->more)
        tip = QStringLiteral("More minimal covers exist than the %1 listed").arg(FCovers->covers.size());
    else if (FCovers && FCovers->hazardFree)
        tip = QStringLiteral("Every two adjacent 1s share a product of this sum; the dashed, hatched loops are "
                             "the products added for that");
    // Without a longer explanation the tip repeats the text, which the label may have shortened to
    // fit its width.
    lbCover->setToolTip(tip.isEmpty() ? text : tip);
}
