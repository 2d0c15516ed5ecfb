// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "online/cHttp.h"

#include <QObject>
#include <QString>

// Fetches the installer the service announces into the temporary folder: the headers first,
// for its length, then the file itself, which is kept only when its SHA-256 is the one the
// service announced. Destroying it cancels the transfer.
class TUpdateDownload : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        NotStarted, // no address, a refused one, a failed HEAD or no length: nothing fetched
        Failed, // the transfer broke off or did not answer 200
        DigestMismatch, // the file was not the announced one and was deleted
        Ready, // PackagePath() holds the checked package
    };

    static constexpr qint64 MaxBytes = 200LL * 1024 * 1024;
    static constexpr int IdleMs = 60 * 1000;
    static constexpr int TotalMs = 15 * 60 * 1000;

    explicit TUpdateDownload(QObject *aParent = nullptr);
    ~TUpdateDownload() override;

    // Asks for the package's length alone: answers with measured, or with finished when
    // nothing can be fetched; later, on this thread.
    void measure();
    // Once measured: fetches the package. Answers with finished.
    void fetch();
    // Both at once: measures, then fetches. Answers with finished, later, on this thread.
    void start();
    // The length the service announced; -1 until measured.
    qint64 Size() const { return FSize; }
    QString PackagePath() const { return FPackagePath; }
    QString Error() const { return FError; }

    // The file name the package is stored under: the address's last part when it is a plain
    // name, else "keyloft-update".
    static QString PackageFileName(const QUrl &aUrl);
    // Starts a checked package: an AppImage (by its extension, in any case) is made executable
    // for its owner alone and started itself, with no shell; any other package goes to the
    // desktop's handler. False, logged, when nothing started.
    static bool StartPackage(const QString &aPath);

signals:
    // The package's length is known; nothing is fetched yet.
    void measured(qint64 total);
    // The transfer began; total is the announced length.
    void started(qint64 total);
    void progress(qint64 received);
    void finished(TUpdateDownload::Outcome outcome);

private:
    void headDone(const THttp::Result &aResult);
    void getDone(const THttp::Result &aResult);
    void fail(Outcome aOutcome, const QString &aError);

    QUrl FUrl;
    QString FPackagePath;
    QString FPartPath;
    QString FError;
    THttp::Handle FTransfer;
    qint64 FSize = -1;
    bool FFetchWhenMeasured = false;
};
