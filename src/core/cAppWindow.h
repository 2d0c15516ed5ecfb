#pragma once

class QObject;

// The main window, root of command dispatch; null until it exists.
namespace App {

QObject *MainForm();
void setMainForm(QObject *aMainForm);

} // namespace App
