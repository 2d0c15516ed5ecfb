#pragma once

#include <QString>

class QWidget;

// Everything that asks the user through the desktop's own choosers. Tests queue the
// answers instead, and no dialog is shown then.
namespace Choosers {

QString openFile(QWidget *parent, const QString &title, const QString &folder,
                 const QString &filter);
QString saveFile(QWidget *parent, const QString &title, const QString &folder,
                 const QString &filter);
QString folder(QWidget *parent, const QString &title, const QString &startFolder);

// The answer the next chooser gives without showing itself; an empty text is a cancel.
void setNextFileName(const QString &answer);

} // namespace Choosers
