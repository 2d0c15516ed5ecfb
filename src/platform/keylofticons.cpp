// SPDX-License-Identifier: GPL-3.0-or-later
// keyloft-icons SVG FOLDER NAME SIZE...: draws the picture as FOLDER/SIZExSIZE/apps/NAME.png
// for each size, the layout of an icon theme. Run by the build.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Each size is drawn and written before the next is parsed, so a bad size or failed write ends the
// run with the earlier sizes already on disk.
int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // The program name plus SVG, FOLDER, NAME and at least one SIZE make five entries at the
    // least.
    if (arguments.size() < 5) {
        std::fprintf(stderr, "usage: keyloft-icons SVG FOLDER NAME SIZE...\n");
        return 2;
    }
    QSvgRenderer picture(arguments.at(1));
    if (!picture.isValid()) {
        std::fprintf(stderr, "keyloft-icons: no picture in %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    for (const QString &sizeText : arguments.mid(4)) {
        // toInt gives 0 for text that is not a whole number, so "abc", "0" and "-16" all fail the
        // check below.
        const int size = sizeText.toInt();
        if (size <= 0) {
            std::fprintf(stderr, "keyloft-icons: not a size: %s\n", qPrintable(sizeText));
            return 2;
        }
        // A transparent start keeps whatever the picture leaves uncovered clear in the PNG.
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        // The size fills both %1 places: FOLDER "out", size 48 and NAME "app" give
        // out/48x48/apps/app.png.
        const QString folder = arguments.at(2) + QStringLiteral("/%1x%1/apps").arg(size);
        const QString file = folder + QLatin1Char('/') + arguments.at(3) + QStringLiteral(".png");
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder) || !icon.save(file, "PNG")) {
            std::fprintf(stderr, "keyloft-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
