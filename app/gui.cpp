/*
 * Runs the window application from set-up to exit and shows failures that reach the top-level
 * handler as messages, putting the former handler back at the end.
 */
#include "app/gui.h"

#include "app/window/AppIcon.h"
#include "app/window/AppInfo.h"
#include "app/window/Dialogs.h"
#include "app/window/Unit1.h"
#include "app/window/about.h"

#include "components/TopLevel.h"

#include <QApplication>
#include <QString>

#include <utility>

TopLevel::Handler InstallFailureHandler(TDialogs &dialogs)
{
    // The lambda holds dialogs by reference, so dialogs must outlive the installed handler.
    return TopLevel::SetHandler([&dialogs](const std::string &text) {
        QWidget *parent = QApplication::activeModalWidget();
        if (!parent)
            parent = QApplication::activeWindow();
        dialogs.Message(parent, QString::fromStdString(text));
    });
}

int RunGui(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(AppInfo::Title));
    QApplication::setDesktopFileName(QString::fromLatin1(AppInfo::DesktopId));
    QApplication::setWindowIcon(ProgramIcon());

    TQtDialogs dialogs;
    TopLevel::Handler previousHandler = InstallFailureHandler(dialogs);

    int exitCode = 0;
    {
        // The inner scope destroys both forms while the handler, dialogs and app still exist.
        TForm1 Form1(dialogs);
        TAboutBox AboutBox; // stays hidden: the about command shows a box of its own
        Form1.showMaximized();
        exitCode = QApplication::exec();
    }
    TopLevel::SetHandler(std::move(previousHandler));
    return exitCode;
}
