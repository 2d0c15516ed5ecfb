// SPDX-License-Identifier: GPL-3.0-or-later
#include "execution/cTxClipboard.h"

#include "core/cApp.h"
#include "core/cTx.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryFile>

namespace Tx {

namespace {

QClipboard *clipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
}

// Installed, the helper lies in Keyloft's libexec folder; in the build tree, beside Keyloft.
QString helperPath()
{
    const QString chosen = qEnvironmentVariable("KEYLOFT_CLIPBOARD_HELPER");
    if (!chosen.isEmpty())
        return chosen;
    const QString name = QStringLiteral("keyloft-clipboard");
    const QString programs = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const QString installed = QDir::cleanPath(
        programs + QStringLiteral(KEYLOFT_HELPERS_FROM_PROGRAMS) + QLatin1Char('/') + name);
    return QFileInfo(installed).isExecutable() ? installed : programs + name;
}

} // namespace

void copyString(const QString &aStr)
{
    if (QClipboard *board = clipboard())
        board->setText(aStr);
}

QString ClipboardRead()
{
    QClipboard *board = clipboard();
    return board ? board->text() : QString();
}

void ClipboardHandOver()
{
    QClipboard *board = clipboard();
    if (!board || !board->ownsClipboard())
        return;
    const QByteArray text = board->text().toUtf8();
    if (text.isEmpty())
        return;

    // The text goes through a file only its owner can read (QTemporaryFile creates it
    // 0600): any user can read a command line.
    const QString folder = App::TempPath();
    Tx::mkpathPrivate(folder);
    QTemporaryFile file(folder + QStringLiteral("clipboard-XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return;
    const bool written = file.write(text) == text.size() && file.flush();
    file.close();

    if (!written || !QProcess::startDetached(helperPath(), { file.fileName() }))
        file.remove();
}

} // namespace Tx
