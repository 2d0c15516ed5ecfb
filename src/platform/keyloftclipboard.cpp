// SPDX-License-Identifier: GPL-3.0-or-later
// keyloft-clipboard: keeps a text on the clipboard after Keyloft has quit, since X11 and
// Wayland serve a clipboard only while the program that set it runs. Its one argument is a
// file holding the text in UTF-8; it deletes the file, owns the clipboard and exits as soon
// as another program takes the clipboard over.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    const bool read = file.error() == QFileDevice::NoError;
    file.close();
    file.remove();
    if (!read || bytes.isEmpty())
        return 1;

    // Closing the terminal Keyloft was started from must not take the text along.
    setsid();
    // A Wayland client without a focused window cannot take the selection, while Wayland
    // compositors mirror XWayland's clipboard to their own.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QGuiApplication application(argc, argv);
    // Elsewhere it could not learn that another program took the clipboard and would
    // linger forever.
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return 1;
    QClipboard *board = QGuiApplication::clipboard();
    board->setText(QString::fromUtf8(bytes));
    if (!board->ownsClipboard())
        return 1;
    const auto quitWhenTakenOver = [board] {
        if (!board->ownsClipboard())
            QCoreApplication::quit();
    };
    QObject::connect(board, &QClipboard::dataChanged, &application, quitWhenTakenOver);
    // The change notice may come before the loss of ownership is known: look again now
    // and then.
    QTimer recheck;
    QObject::connect(&recheck, &QTimer::timeout, &application, quitWhenTakenOver);
    recheck.start(500);
    return application.exec();
}
