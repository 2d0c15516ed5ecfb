#include "core/cAppWindow.h"

#include <QPointer>

namespace App {

namespace {

QPointer<QObject> mainForm;

} // namespace

QObject *MainForm() { return mainForm; }

void setMainForm(QObject *aMainForm) { mainForm = aMainForm; }

} // namespace App
