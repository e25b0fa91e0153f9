/*
 * Runs queued jobs one after another on a thread of its own and hands their results back through
 * the receiver's event loop. One mutex guards both queues and the two flags, and one condition
 * variable serves the worker as well as those who wait for it. FThread is declared last, so
 * everything Work touches exists before the thread starts.
 */
#include "EngineThread.h"

#include <QMetaObject>

#include <utility>

TEngineThread::TEngineThread(QObject *receiver)
    : FReceiver(receiver), FThread([this] { Work(); })
{
}

TEngineThread::~TEngineThread()
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FStopping = true;
    }
    FChanged.notify_all();
    FThread.join();
}

void TEngineThread::Run(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FJobs.push_back(std::move(job));
    }
    FChanged.notify_all();
}

void TEngineThread::WaitForDone()
{
    std::unique_lock<std::mutex> lock(FMutex);
    // Must not be called from a job: FRunning stays true until that job returns, so the wait would
    // never end.
    FChanged.wait(lock, [this] { return FJobs.empty() && !FRunning; });
}

void TEngineThread::Post(std::function<void()> action)
{
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FPosted.push_back(std::move(action));
    }
    // Only a wake-up crosses through Qt; the action itself is taken under the mutex.
    QMetaObject::invokeMethod(FReceiver, [this] { RunPosted(); }, Qt::QueuedConnection);
}

void TEngineThread::RunPosted()
{
    // Takes all that is waiting, so a later wake-up may find the queue empty and simply return.
    // Each action runs with the mutex released and may itself call Run or Post.
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard<std::mutex> lock(FMutex);
            if (FPosted.empty())
                return;
            action = std::move(FPosted.front());
            FPosted.pop_front();
        }
        action();
    }
}

void TEngineThread::Work()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(FMutex);
            FChanged.wait(lock, [this] { return FStopping || !FJobs.empty(); });
            // FStopping alone does not end the loop; the jobs still queued run first.
            if (FJobs.empty())
                return; // stopping, and nothing left to run
            job = std::move(FJobs.front());
            FJobs.pop_front();
            // Set under the same lock that empties the queue, so WaitForDone cannot take the
            // moment between the two for the end of the work.
            FRunning = true;
        }
        job();
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FRunning = false;
        }
        FChanged.notify_all();
    }
}
