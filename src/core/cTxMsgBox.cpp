// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cTxMsgBox.h"

#include "core/cMainThread.h"
#include "core/cTx.h"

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

void msgBox(const QString &aText)
{
    runOnMainThread([&aText] {
        // Without an interface the text still reaches the debug output.
        if (handler())
            handler()(aText);
        else
            d(aText);
    });
}

} // namespace Tx
