// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Everything that asks the user through the desktop's own choosers. Tests queue the
// answers instead, and no dialog is shown then.
namespace Choosers {

QString openFile(QWidget *parent, const QString &title, const QString &folder,
                 const QString &filter);
// Several existing files; an empty list is a cancel.
QStringList openFiles(QWidget *parent, const QString &title, const QString &folder,
                      const QString &filter);
QString saveFile(QWidget *parent, const QString &title, const QString &folder,
                 const QString &filter);
QString folder(QWidget *parent, const QString &title, const QString &startFolder);

// The answer the next chooser gives without showing itself; an empty text is a cancel.
void setNextFileName(const QString &answer);
// The answer the next chooser of several files gives.
void setNextFileNames(const QStringList &answer);
// Drops the answers no chooser took.
void clearNextFileNames();

} // namespace Choosers
