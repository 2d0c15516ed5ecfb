// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cAppWindow.h"

#include <QPointer>

namespace App {

namespace {

QPointer<QObject> mainForm;

} // namespace

QObject *MainForm() { return mainForm; }

QObject *setMainForm(QObject *aMainForm)
{
    QObject *before = mainForm;
    mainForm = aMainForm;
    return before;
}

} // namespace App
