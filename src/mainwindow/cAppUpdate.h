// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "online/cUpdateDownload.h"
#include "toolkit/cModalBox.h"

class QBoxLayout;
class QLabel;
class QProgressBar;
class QScrollArea;
class TMyButtonStd;

// Offers the new version the service announces, with the size of its download, and fetches
// it only when the user says so, showing the bytes as they arrive; a checked package is
// started (an AppImage runs, another package opens with the desktop's handler) and Keyloft
// ends so that it can be replaced, or says so and goes on when it did not start. Closing the
// panel cancels the transfer.
class TAppUpdate : public TModalBox
{
    Q_OBJECT

public:
    static constexpr int MyWidth = 400;
    static constexpr int MyHeight = 220;

    explicit TAppUpdate(QWidget *aOwner);
    ~TAppUpdate() override;

    QProgressBar *ProgressBar() const { return FProgressBar; }
    // The version and the size of its download, as the user reads them.
    QString Offer() const;
    // The download's size in bytes as the service announced it; -1 until known.
    qint64 DownloadSize() const;
    TMyButtonStd *DownloadButton() const { return FDownloadInstall; }
    // Why nothing could be fetched, in the user's language; empty while all goes well.
    QString Status() const;

    // The answers' keys count only while the question is asked.
    void Shortcut(const QString &aShortcutStr) override;

private:
    void buildAnswers(QBoxLayout *aArea);
    void measured(qint64 aTotal);
    void Download();
    void downloadFinished(TUpdateDownload::Outcome aOutcome);
    void beforeHide();

    QScrollArea *FContainer = nullptr;
    QLabel *FVersion = nullptr;
    QLabel *FSize = nullptr;
    QProgressBar *FProgressBar = nullptr;
    QLabel *FStatus = nullptr;
    TMyButtonStd *FNotNow = nullptr;
    TMyButtonStd *FDownloadInstall = nullptr;
    TUpdateDownload *FDownload = nullptr;
    bool FRunSetup = false;
};
