/*
 * Splits and minimises equation text on a pool thread and brings the outcome back through the
 * future watcher, whose finished signal leads to Done. Each run has its own cancel flag, shared by
 * the worker and the running task, so a new run can stop the old one without touching its own.
 */
#include <Design.h>

#include "DesignWorker.h"

#include <QtConcurrent/QtConcurrentRun>

TDesignWorker::TDesignWorker(QObject *parent)
    : QObject(parent)
{
    connect(&FWatcher, &QFutureWatcher<Outcome>::finished, this, &TDesignWorker::Done);
}

TDesignWorker::~TDesignWorker()
{
    if (FCancel)
        FCancel->store(true);
}

void TDesignWorker::Start(const std::string &text)
{
    if (FCancel)
        FCancel->store(true);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    FCancel = cancel;
    // The task copies the text and the flag's pointer and uses no member, so it may outlive this
    // object.
    FWatcher.setFuture(QtConcurrent::run([text, cancel] {
        Outcome outcome;
        try {
            outcome.cover = Design::MinimiseEquations(Design::SplitEquations(text), cancel.get());
        } catch (const std::exception &failure) {
            outcome.error = failure.what();
        }
        return outcome;
    }));
}

bool TDesignWorker::Busy() const
{
    return FWatcher.isRunning();
}

void TDesignWorker::Done()
{
    if (FWatcher.isCanceled() || FCancel->load())
        return;
    const Outcome outcome = FWatcher.result();
    if (outcome.error.empty())
        emit Finished(outcome.cover);
    else
        emit Failed(QString::fromUtf8(outcome.error.data(), static_cast<qsizetype>(outcome.error.size())));
}
