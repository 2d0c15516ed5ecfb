#include "execution/cTxClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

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

} // namespace Tx
