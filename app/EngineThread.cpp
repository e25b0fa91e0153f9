#include "EngineThread.h"

#include <QMetaObject>
#include <QRunnable>

TEngineThread::TEngineThread()
{
    FPool.setMaxThreadCount(1);
    FPool.setExpiryTimeout(-1); // one thread for the whole run
}

TEngineThread::~TEngineThread()
{
    FPool.waitForDone();
}

void TEngineThread::Run(std::function<void()> job)
{
    FPool.start(QRunnable::create(std::move(job)));
}

void TEngineThread::WaitForDone()
{
    FPool.waitForDone();
}

void TEngineThread::Post(QObject *context, std::function<void()> action)
{
    QMetaObject::invokeMethod(context, std::move(action), Qt::QueuedConnection);
}
