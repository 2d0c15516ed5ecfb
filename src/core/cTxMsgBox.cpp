#include "core/cTxMsgBox.h"

#include "core/cMainThread.h"
#include "core/cTx.h"

#include <QLocale>

namespace Tx {

namespace {

MsgBoxHandler &handler()
{
    static MsgBoxHandler installed;
    return installed;
}

} // namespace

MsgBoxHandler setMsgBoxHandler(MsgBoxHandler newHandler)
{
    return std::exchange(handler(), std::move(newHandler));
}

void msgBox(const QString &AText)
{
    runOnMainThread([&AText] {
        doEvents();
        // Without an interface the text still reaches the debug output.
        if (handler())
            handler()(AText);
        else
            d(AText);
    });
}

void msgBox(int AText) { msgBox(QString::number(AText)); }

void msgBox(unsigned int AText) { msgBox(QString::number(AText)); }

void msgBox(bool AText) { msgBox(AText ? QStringLiteral("True") : QStringLiteral("False")); }

void msgBox(float AText) { msgBox(QLocale::system().toString(AText)); }

} // namespace Tx
