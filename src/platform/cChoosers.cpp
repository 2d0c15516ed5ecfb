#include "platform/cChoosers.h"

#include <QFileDialog>
#include <QStringList>

namespace Choosers {

namespace {

QStringList &queued()
{
    static QStringList answers;
    return answers;
}

bool takeQueued(QString *answer)
{
    if (queued().isEmpty())
        return false;
    *answer = queued().takeFirst();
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

void setNextFileName(const QString &answer) { queued().append(answer); }

} // namespace Choosers
