// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cChoosers.h"

#include <QFileDialog>
#include <QStringList>

namespace Choosers {

namespace {

QList<QStringList> &queued()
{
    static QList<QStringList> answers;
    return answers;
}

bool takeQueued(QStringList *answer)
{
    if (queued().isEmpty())
        return false;
    *answer = queued().takeFirst();
    answer->removeAll(QString());
    return true;
}

bool takeQueued(QString *answer)
{
    QStringList answers;
    if (!takeQueued(&answers))
        return false;
    *answer = answers.value(0);
    return true;
}

// Hidden files show, as on the desktop Keyloft came from.
constexpr QFileDialog::Options options = {};

} // namespace

QString openFile(QWidget *parent, const QString &title, const QString &folder,
                 const QString &filter)
{
    QString answer;
    if (takeQueued(&answer))
        return answer;
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr, options);
}

QStringList openFiles(QWidget *parent, const QString &title, const QString &folder,
                      const QString &filter)
{
    QStringList answer;
    if (takeQueued(&answer))
        return answer;
    return QFileDialog::getOpenFileNames(parent, title, folder, filter, nullptr, options);
}

QString saveFile(QWidget *parent, const QString &title, const QString &folder,
                 const QString &filter)
{
    QString answer;
    if (takeQueued(&answer))
        return answer;
    return QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr,
                                        options | QFileDialog::DontConfirmOverwrite);
}

QString folder(QWidget *parent, const QString &title, const QString &startFolder)
{
    QString answer;
    if (takeQueued(&answer))
        return answer;
    return QFileDialog::getExistingDirectory(parent, title, startFolder);
}

void setNextFileName(const QString &answer) { queued().append(QStringList { answer }); }

void setNextFileNames(const QStringList &answer) { queued().append(answer); }

void clearNextFileNames() { queued().clear(); }

} // namespace Choosers
