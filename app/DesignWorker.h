// Reads and minimises the chip's functions on a worker thread: the window
// starts a run with the text of its expression field and hears of its cover,
// or of the report that refused it, on the user-interface thread. A new run
// cancels the one before; only the last run reports.
#pragma once

#include <Circuit.h>

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <string>

class TDesignWorker : public QObject {
    Q_OBJECT

public:
    /// What one run gives: the cover, or the report that refused the text.
    struct Outcome {
        Circuit::Cover cover;
        std::string error;
    };

    explicit TDesignWorker(QObject *parent = nullptr);
    /// \brief Cancels a run still going; its result is dropped.
    ~TDesignWorker() override;

    /// \brief Starts reading and minimising \p text; cancels the run before.
    void Start(const std::string &text);
    /// \brief Whether a run is going.
    bool Busy() const;

signals:
    void Finished(const Circuit::Cover &cover);
    void Failed(const QString &report);

private:
    void Done();

    QFutureWatcher<Outcome> FWatcher;
    std::shared_ptr<std::atomic<bool>> FCancel;
};
