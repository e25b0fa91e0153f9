// Reads and minimises the chip's functions on a worker thread: the window
// starts a run with the text of its expression field and hears of its cover,
// or of the report that refused it, on the user-interface thread. A new run
// cancels the one before; only the last run reports. The runs take turns on
// the worker's own runner.
#pragma once

#include "diagram/Circuit.h"

#include "app/jobs/JobRunner.h"

#include <QObject>
#include <QString>

#include <string>

class TDesignWorker : public QObject {
    Q_OBJECT

public:
    explicit TDesignWorker(QObject *parent = nullptr);
    /// \brief Cancels a run still going and waits for it; its result is dropped.
    ~TDesignWorker() override;

    /// \brief Starts reading and minimising \p text; cancels the run before.
    void Start(const std::string &text);
    /// \brief Whether a run is going, or its result is still to be heard of.
    bool Busy() const;

signals:
    void Finished(const Minimal::Function &cover);
    void Failed(const QString &report);

private:
    TJobRunner FRunner;
};
