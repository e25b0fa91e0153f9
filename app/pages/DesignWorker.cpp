/*
 * Runs each equation text as a job on the runner's worker thread and turns the outcome into a
 * Finished or Failed signal on the runner's own thread.
 */
#include "diagram/Design.h"

#include "app/pages/DesignWorker.h"

TDesignWorker::TDesignWorker(QObject *parent)
    : QObject(parent)
{
}

TDesignWorker::~TDesignWorker() = default;

void TDesignWorker::Start(const std::string &text)
{
    FRunner.Submit([this, text](TJobRunner::TJob &job) {
        try {
            Minimal::Function cover = Design::MinimiseEquations(Design::SplitEquations(text), job.CancelFlag());
            if (job.Cancelled())
                return; // superseded: its cover would be dropped
            job.Deliver([this, cover = std::move(cover)] { emit Finished(cover); });
        } catch (const std::exception &failure) {
            // Copied out now, since the exception is gone by the time the action runs.
            const std::string error = failure.what();
            job.Deliver([this, error] {
                emit Failed(QString::fromUtf8(error.data(), static_cast<qsizetype>(error.size())));
            });
        }
    });
}

bool TDesignWorker::Busy() const
{
    return FRunner.Busy();
}
