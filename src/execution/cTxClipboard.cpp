#include "execution/cTxClipboard.h"

#include "core/cApp.h"
#include "core/cTx.h"

#include <QClipboard>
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

} // namespace

void copyString(const QString &AStr)
{
    if (QClipboard *board = clipboard())
        board->setText(AStr);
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

    QString helper = qEnvironmentVariable("KEYLOFT_CLIPBOARD_HELPER");
    if (helper.isEmpty())
        helper = QCoreApplication::applicationDirPath() + QStringLiteral("/keyloft-clipboard");
    if (!written || !QProcess::startDetached(helper, { file.fileName() }))
        file.remove();
}

} // namespace Tx
