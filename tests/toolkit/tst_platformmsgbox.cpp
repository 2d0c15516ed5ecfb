// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cTxMsgBox.h"
#include "toolkit/cPlatformMsgBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QtTest>

// Tx::msgBox shows the desktop's dialog and blocks until it is dismissed, also when
// called from a worker thread.
class TestPlatformMsgBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Tx::installPlatformMsgBox(); }
    void cleanupTestCase() { Tx::setMsgBoxHandler(nullptr); }

    void showsAndBlocks()
    {
        QString shown;
        answerNextBox(&shown);
        Tx::msgBox(QStringLiteral("Disk <b>full</b>"));
        QCOMPARE(shown, QStringLiteral("Disk <b>full</b>"));
    }

    void fromWorkerThread()
    {
        QString shown;
        answerNextBox(&shown);
        bool returned = false;
        QThread *worker = QThread::create([&] {
            Tx::msgBox(QStringLiteral("From a worker"));
            returned = true;
        });
        worker->start();
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        QVERIFY(returned);
        QCOMPARE(shown, QStringLiteral("From a worker"));
    }

private:
    // Reads and accepts the next message box once it is up.
    void answerNextBox(QString *text)
    {
        QTimer::singleShot(50, this, [this, text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                answerNextBox(text);
                return;
            }
            *text = box->text();
            box->accept();
        });
    }
};

QTEST_MAIN(TestPlatformMsgBox)
#include "tst_platformmsgbox.moc"
