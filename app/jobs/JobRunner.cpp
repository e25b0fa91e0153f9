// The window's runner of long work: its worker thread, the generations
// and the hand-over of results to the user-interface thread.
#include "app/jobs/JobRunner.h"

#include <cassert>
#include <utility>

TJobRunner::TJob::TJob(TJobRunner &runner, TGeneration generation, std::shared_ptr<TJobControl> control)
    : FRunner(runner), FGeneration(generation), FControl(std::move(control))
{
}

void TJobRunner::TJob::Deliver(std::function<void()> action)
{
    assert(action);
    FRunner.Post(TDelivery{FGeneration, std::move(action)});
}

TJobRunner::TJobRunner(QObject *parent)
    : QObject(parent), FThread([this] { Work(); })
{
    // Only the wake-up crosses through Qt; what it delivers is taken under the mutex.
    connect(this, &TJobRunner::Delivered, this, &TJobRunner::RunDelivered, Qt::QueuedConnection);
}

TJobRunner::~TJobRunner()
{
    if (FControl)
        FControl->Cancel = true;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
        FQueue.clear();
    }
    FChanged.notify_all();
    FThread.join();
}

TJobRunner::TGeneration TJobRunner::Submit(TWork work)
{
    assert(work);
    if (FControl)
        FControl->Cancel = true;
    FControl = std::make_shared<TJobControl>();
    const TGeneration generation = ++FGeneration;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FLatest = generation;
        FQueue.push_back(TQueued{generation, FControl, std::move(work)});
    }
    FChanged.notify_all();
    return generation;
}

void TJobRunner::Cancel()
{
    if (FControl)
        FControl->Cancel = true;
}

void TJobRunner::Drop()
{
    Cancel();
    FControl.reset();
    FEnded = ++FGeneration; // nothing is current now
    std::lock_guard<std::mutex> lock(FMutex);
    FLatest = FGeneration;
}

bool TJobRunner::Busy() const
{
    return FEnded != FGeneration;
}

int TJobRunner::Progress() const
{
    return FControl ? FControl->Progress.load() : 1;
}

void TJobRunner::WaitForIdle()
{
    {
        std::unique_lock<std::mutex> lock(FMutex);
        FChanged.wait(lock, [this] { return FQueue.empty() && !FRunning; });
    }
    RunDelivered();
}

void TJobRunner::Post(TDelivery delivery)
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FDelivered.push_back(std::move(delivery));
    }
    emit Delivered();
}

void TJobRunner::RunDelivered()
{
    // An action may open a dialog whose event loop comes back here: each
    // delivery is taken out under the mutex before it runs.
    for (;;) {
        TDelivery delivery;
        {
            std::lock_guard<std::mutex> lock(FMutex);
            if (FDelivered.empty())
                return;
            delivery = std::move(FDelivered.front());
            FDelivered.pop_front();
        }
        if (delivery.Generation != FGeneration)
            continue; // a late result of a job superseded since
        if (delivery.Ended)
            FEnded = delivery.Generation;
        else
            delivery.Action();
    }
}

void TJobRunner::Work()
{
    for (;;) {
        TQueued queued;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            FChanged.wait(lock, [this] { return FStopping || !FQueue.empty(); });
            if (FStopping)
                return;
            queued = std::move(FQueue.front());
            FQueue.pop_front();
            if (queued.Generation != FLatest) {
                // Superseded before it began: its results would be dropped.
                lock.unlock();
                FChanged.notify_all();
                continue;
            }
            FRunning = true;
        }
        TJob job(*this, queued.Generation, queued.Control);
        try {
            queued.Work(job);
        } catch (...) {
            // A job hands its failures over itself; this one ends here.
        }
        queued.Work = nullptr; // what the job captured goes on this thread
        Post(TDelivery{queued.Generation, {}, true});
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FRunning = false;
        }
        FChanged.notify_all();
    }
}
