// The runner of long work: jobs run on its worker, one at a time and in
// order; results reach the runner's thread only while their job is the
// current one; a cancel reaches the job; the runner can go while a job runs.
// Jobs here wait on gates the test opens, never on the clock; a gate that
// never opened would show in the checks that follow it.
#include "app/jobs/JobRunner.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A one-way gate a job waits at until the test opens it.
struct TGate {
    std::promise<void> Opened;
    std::shared_future<void> Passage = Opened.get_future().share();
    void Open() { Opened.set_value(); }
    /// Whether the gate opened within a bound far beyond any wait here.
    bool Wait() const { return Passage.wait_for(std::chrono::seconds(60)) == std::future_status::ready; }
};

/// Waits until \p job's cancel flag is set; false after the same bound.
bool AwaitCancel(const TJobRunner::TJob &job)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!job.Cancelled()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

class TestJobRunner : public QObject {
    Q_OBJECT

private slots:
    void resultsArriveOnTheRunnersThread();
    void lateResultsOfSupersededJobsAreDropped_data();
    void lateResultsOfSupersededJobsAreDropped();
    void cancelReachesTheJobAndItsResultStillArrives();
    void jobsRunOneAtATimeInOrder();
    void aJobSupersededBeforeItStartsNeverRuns();
    void busyUntilItsResultsHaveRun();
    void progressIsTheCurrentJobs();
    void destructionWhileAJobRunsIsSafe();
};

void TestJobRunner::resultsArriveOnTheRunnersThread()
{
    TJobRunner runner;
    QThread *const ui = QThread::currentThread();
    auto jobThread = std::make_shared<QThread *>(nullptr);
    std::vector<QThread *> deliveredOn;
    runner.Submit([jobThread, &deliveredOn](TJobRunner::TJob &job) {
        *jobThread = QThread::currentThread();
        job.Deliver([&deliveredOn] { deliveredOn.push_back(QThread::currentThread()); });
    });
    QTRY_VERIFY_WITH_TIMEOUT(!runner.Busy(), 60000);
    QVERIFY(*jobThread != nullptr);
    QVERIFY(*jobThread != ui);
    QCOMPARE(deliveredOn, std::vector<QThread *>{ui});
}

void TestJobRunner::lateResultsOfSupersededJobsAreDropped_data()
{
    QTest::addColumn<bool>("bySubmit"); // else by Drop
    QTest::newRow("a new job") << true;
    QTest::newRow("a drop") << false;
}

void TestJobRunner::lateResultsOfSupersededJobsAreDropped()
{
    QFETCH(bool, bySubmit);
    TJobRunner runner;
    auto gate = std::make_shared<TGate>();
    auto sawCancel = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::string> shown;
    const TJobRunner::TGeneration first = runner.Submit([gate, sawCancel, &shown](TJobRunner::TJob &job) {
        job.Deliver([&shown] { shown.push_back("first, early"); });
        gate->Wait();
        sawCancel->store(job.Cancelled());
        job.Deliver([&shown] { shown.push_back("first, late"); });
    });
    // The early result arrives while the job is still the current one.
    QTRY_COMPARE_WITH_TIMEOUT(shown, std::vector<std::string>{"first, early"}, 60000);
    if (bySubmit) {
        const TJobRunner::TGeneration second =
            runner.Submit([&shown](TJobRunner::TJob &job) { job.Deliver([&shown] { shown.push_back("second"); }); });
        QVERIFY(second != first);
        QCOMPARE(runner.Current(), second);
    } else {
        runner.Drop();
        QVERIFY(runner.Current() != first);
    }
    gate->Open();
    runner.WaitForIdle();
    QVERIFY(sawCancel->load());
    const std::vector<std::string> expected =
        bySubmit ? std::vector<std::string>{"first, early", "second"} : std::vector<std::string>{"first, early"};
    QCOMPARE(shown, expected);
    QVERIFY(!runner.Busy());
}

void TestJobRunner::cancelReachesTheJobAndItsResultStillArrives()
{
    TJobRunner runner;
    auto started = std::make_shared<TGate>();
    std::vector<std::string> shown;
    runner.Submit([started, &shown](TJobRunner::TJob &job) {
        started->Open();
        const bool cancelled = AwaitCancel(job) && job.CancelFlag()->load();
        job.Deliver([&shown, cancelled] { shown.push_back(cancelled ? "best so far" : "never cancelled"); });
    });
    QVERIFY(started->Wait());
    QVERIFY(runner.Busy());
    runner.Cancel();
    runner.WaitForIdle();
    QCOMPARE(shown, std::vector<std::string>{"best so far"});
    QVERIFY(!runner.Busy());
}

void TestJobRunner::jobsRunOneAtATimeInOrder()
{
    TJobRunner runner;
    auto gate = std::make_shared<TGate>();
    auto inside = std::make_shared<std::atomic<int>>(0);
    auto overlapped = std::make_shared<std::atomic<bool>>(false);
    auto order = std::make_shared<std::vector<int>>(); // written by the worker only
    auto started = std::make_shared<TGate>();
    const auto job = [inside, overlapped, order](int number, std::shared_ptr<TGate> entered, std::shared_ptr<TGate> wait) {
        return [=](TJobRunner::TJob &) {
            if (inside->fetch_add(1) != 0)
                overlapped->store(true);
            order->push_back(number);
            if (entered)
                entered->Open();
            if (wait)
                wait->Wait();
            inside->fetch_sub(1);
        };
    };
    runner.Submit(job(1, started, gate));
    QVERIFY(started->Wait());
    // The second supersedes the first but starts only after the first has ended.
    runner.Submit(job(2, nullptr, nullptr));
    gate->Open();
    runner.WaitForIdle();
    QVERIFY(!overlapped->load());
    QCOMPARE(*order, (std::vector<int>{1, 2}));
}

void TestJobRunner::aJobSupersededBeforeItStartsNeverRuns()
{
    TJobRunner runner;
    auto gate = std::make_shared<TGate>();
    auto started = std::make_shared<TGate>();
    auto ran = std::make_shared<std::vector<int>>(); // written by the worker only
    runner.Submit([gate, started, ran](TJobRunner::TJob &) {
        ran->push_back(1);
        started->Open();
        gate->Wait();
    });
    QVERIFY(started->Wait());
    runner.Submit([ran](TJobRunner::TJob &) { ran->push_back(2); });
    runner.Submit([ran](TJobRunner::TJob &) { ran->push_back(3); });
    gate->Open();
    runner.WaitForIdle();
    QCOMPARE(*ran, (std::vector<int>{1, 3}));
}

void TestJobRunner::busyUntilItsResultsHaveRun()
{
    TJobRunner runner;
    QVERIFY(!runner.Busy());
    bool shown = false;
    runner.Submit([&shown](TJobRunner::TJob &job) { job.Deliver([&shown] { shown = true; }); });
    QVERIFY(runner.Busy());
    // Once the runner is no longer busy, its result has been shown: no extra turn of the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!runner.Busy(), 60000);
    QVERIFY(shown);
}

void TestJobRunner::progressIsTheCurrentJobs()
{
    TJobRunner runner;
    QCOMPARE(runner.Progress(), 1);
    auto gate = std::make_shared<TGate>();
    auto set = std::make_shared<TGate>();
    runner.Submit([gate, set](TJobRunner::TJob &job) {
        job.SetProgress(42);
        set->Open();
        gate->Wait();
    });
    QVERIFY(set->Wait());
    QCOMPARE(runner.Progress(), 42);
    runner.Drop();
    QCOMPARE(runner.Progress(), 1);
    gate->Open();
    runner.WaitForIdle();
}

void TestJobRunner::destructionWhileAJobRunsIsSafe()
{
    auto runner = std::make_unique<TJobRunner>();
    auto started = std::make_shared<TGate>();
    auto sawCancel = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::string> shown;
    runner->Submit([started, sawCancel, &shown](TJobRunner::TJob &job) {
        // Delivered before the runner goes, not yet run: dropped with it.
        job.Deliver([&shown] { shown.push_back("early"); });
        started->Open();
        sawCancel->store(AwaitCancel(job));
        job.Deliver([&shown] { shown.push_back("late"); });
    });
    QVERIFY(started->Wait());
    runner.reset(); // cancels the job and waits for it
    QVERIFY(sawCancel->load());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(shown, std::vector<std::string>{});
}

QTEST_GUILESS_MAIN(TestJobRunner)
#include "tst_jobrunner.moc"
