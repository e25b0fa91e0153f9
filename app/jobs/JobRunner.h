// The window's runner of long work: one worker thread that runs the jobs
// submitted to it one after another, in order, off the user-interface
// thread. Each kind of long work has a runner of its own (the engine's
// commands, the Logic Design search, the Truth Table page's solving, the
// notation hint), so that the jobs of one kind never overlap: the engine,
// whose state is module-wide, sees one job at a time.
//
// Threading contract:
// - Submit, Cancel, Drop, Busy, Progress, Current and WaitForIdle are called
//   on the thread that created the runner (the user-interface thread).
// - A job runs on the worker thread. It reads its cancel flag and writes
//   its progress through TJob, and hands results over with TJob::Deliver:
//   the action given runs later on the runner's own thread, through a
//   queued signal, and only if the job is still the current one then.
// - Every job has a generation number. Submit and Drop start a new
//   generation: the job before is cancelled and what it delivers from then
//   on is dropped, however late it comes. Cancel only asks the current job
//   to stop; what it still delivers arrives.
// - A job submitted and superseded before it started never runs.
// - A job catches its own failures and delivers them as results; anything
//   that still escapes it ends that job quietly, never the worker.
// - Jobs, and the actions they deliver, pass between the threads under the
//   runner's own std::mutex, so every hand-over is visible to the thread
//   sanitizer (whose view does not reach into Qt's own locks).
// - Destroying the runner cancels the running job, drops the waiting ones
//   and what was delivered but not yet run, and waits for the worker. A job
//   therefore takes its input by value; it may name the runner's owner in
//   what it delivers (that runs only while the runner lives), but never
//   touches the owner on the worker.
#pragma once

#include "app/jobs/JobControl.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class TJobRunner : public QObject {
    Q_OBJECT

public:
    using TGeneration = unsigned;

    /// What a running job holds, on the worker thread.
    class TJob {
    public:
        /// \brief The flag a cancel sets, for searches that watch one.
        const std::atomic<bool> *CancelFlag() const { return &FControl->Cancel; }
        bool Cancelled() const { return FControl->Cancel.load(); }
        /// \brief The job's progress, 1 to 100, as the window shows it.
        void SetProgress(int percent) { FControl->Progress.store(percent); }
        /// \brief The shared control, for code that takes it whole.
        TJobControl &Control() { return *FControl; }
        /// \brief Runs \p action on the runner's thread later, unless
        /// another generation has begun by then.
        void Deliver(std::function<void()> action);

    private:
        friend class TJobRunner;
        TJob(TJobRunner &runner, TGeneration generation, std::shared_ptr<TJobControl> control);

        TJobRunner &FRunner;
        TGeneration FGeneration;
        std::shared_ptr<TJobControl> FControl;
    };
    using TWork = std::function<void(TJob &)>;

    explicit TJobRunner(QObject *parent = nullptr);
    ~TJobRunner() override;

    /// \brief Starts a new generation with \p work: the job before is
    /// cancelled and its results dropped. Returns the new generation.
    TGeneration Submit(TWork work);
    /// \brief Asks the current job to stop; what it delivers still arrives.
    void Cancel();
    /// \brief Cancels the current job and drops everything it delivers.
    void Drop();
    /// \brief Whether the current job has not ended, or what it delivered
    /// has not all run yet.
    bool Busy() const;
    /// \brief The current job's progress, 1 to 100 (1 when there is none).
    int Progress() const;
    /// \brief The current generation.
    TGeneration Current() const { return FGeneration; }
    /// \brief Waits until the worker has run every job submitted so far,
    /// then runs what they delivered. Blocks the calling thread.
    void WaitForIdle();

signals:
    /// Emitted on the worker thread; queued to the runner's thread.
    void Delivered();

private:
    struct TQueued {
        TGeneration Generation;
        std::shared_ptr<TJobControl> Control;
        TWork Work;
    };
    struct TDelivery {
        TGeneration Generation;
        std::function<void()> Action;
        bool Ended = false; ///< the job of that generation ended; no action
    };

    void Post(TDelivery delivery);
    void RunDelivered();
    void Work();

    std::shared_ptr<TJobControl> FControl; ///< of the current job
    TGeneration FGeneration = 0;           ///< the current generation (runner's thread)
    TGeneration FEnded = 0;                ///< the last generation whose end was run here

    mutable std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<TQueued> FQueue;
    std::deque<TDelivery> FDelivered;
    TGeneration FLatest = 0; ///< the current generation, as the worker sees it
    bool FRunning = false;   ///< a job is out of the queue and running
    bool FStopping = false;
    std::thread FThread;     ///< last: starts when everything above is ready
};
