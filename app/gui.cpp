#include "gui.h"

#include <QApplication>

int RunGui(int argc, char **argv)
{
    QApplication app(argc, argv);
    return 0;
}
