// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/cPlatformMsgBox.h"

#include "core/cApp.h"
#include "core/cTxMsgBox.h"

#include <QMessageBox>

namespace Tx {

void installPlatformMsgBox()
{
    setMsgBoxHandler([](const QString &text) {
        QMessageBox box(QMessageBox::NoIcon, App::ProductName, text, QMessageBox::Ok);
        box.setTextFormat(Qt::AutoText);
        box.exec();
    });
}

} // namespace Tx
