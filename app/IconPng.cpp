// karnova_icon_png FOLDER: writes the program's picture as
// FOLDER/<N>x<N>/apps/karnova.png for the icon theme, at 32 pixels and at
// whole multiples of it (each cell a block of pixels, no smoothing).
#include "app/window/AppIcon.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: karnova_icon_png FOLDER\n");
        return 2;
    }
    const QImage picture = ProgramPicture();
    for (int scale : {1, 2, 4, 8}) {
        const int size = picture.width() * scale;
        const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/%1x%1/apps").arg(size);
        const QString file = folder + QStringLiteral("/karnova.png");
        if (!QDir().mkpath(folder) ||
            !picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(file, "PNG")) {
            std::fprintf(stderr, "karnova_icon_png: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
