// The fixture of the window's tests: a window over a scratch folder whose
// dialogs a script answers, and helpers that find and press its controls.
// A test class derives from it and calls its four steps from initTestCase,
// cleanupTestCase, init and cleanup.
#pragma once

#include "ScriptedDialogs.h"

#include "components/TopLevel.h"
#include "app/window/Unit1.h"
#include "app/gui.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TFormFixture {
protected:
    void InstallHandler() { FPreviousHandler = InstallFailureHandler(FDialogs); }
    void RestoreHandler() { TopLevel::SetHandler(FPreviousHandler); }

    void NewCase()
    {
        FDialogs.Reset();
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
    }

    void EndCase()
    {
        FForm.reset();
        FDir.reset();
    }

    /// A window of \p size, shown, over the scratch folder (no template there).
    void CreateForm(const QSize &size = QSize(1000, 700))
    {
        FForm = std::make_unique<TForm1>(FDialogs, FDir->path());
        FForm->resize(size);
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
    }

    /// Clicks the button \p name, then waits for the command it started.
    void Press(const char *name)
    {
        QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton);
        Settle();
    }

    /// Waits until no engine command runs: they run on their own thread and
    /// their results arrive as events. The ceiling only catches a command
    /// that never ends: under ThreadSanitizer on a busy machine the largest
    /// questions take more than a minute.
    void Settle(int milliseconds = 300000)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!FForm->CommandRunning(), milliseconds);
    }

    QLineEdit *Edit(const char *name) const { return Find<QLineEdit>(name); }

    /// Types \p text into the Logic Design page's field, presses Enter and waits for the minimiser.
    void Design(const QString &text)
    {
        auto *field = Edit("edBoolEq");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!FForm->DesignBusy());
        QCoreApplication::processEvents();
    }

    template <class T = QWidget>
    T *Find(const char *name) const
    {
        T *child = FForm->findChild<T *>(QString::fromLatin1(name));
        if (!child)
            qFatal("no control named %s", name);
        return child;
    }

    TScriptedDialogs FDialogs;
    TopLevel::Handler FPreviousHandler;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TForm1> FForm;
};
