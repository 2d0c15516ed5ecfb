// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "online/cUpdateDownload.h"
#include "toolkit/cModalBox.h"

class QLabel;
class QProgressBar;
class QScrollArea;

// Downloads the new version the service announces, showing the bytes as they arrive; a
// checked package is started (an AppImage runs, another package opens with the desktop's
// handler) and Keyloft ends so that it can be replaced, or says so and goes on when it did
// not start. Closing the panel cancels the transfer.
class TAppUpdate : public TModalBox
{
    Q_OBJECT

public:
    static constexpr int MyWidth = 300;
    static constexpr int MyHeight = 150;

    explicit TAppUpdate(QWidget *aOwner);
    ~TAppUpdate() override;

    QProgressBar *ProgressBar() const { return FProgressBar; }
    // Why nothing could be fetched, in the user's language; empty while all goes well.
    QString Status() const;

private:
    void DownloadSetup();
    void downloadFinished(TUpdateDownload::Outcome aOutcome);
    void beforeHide();

    QScrollArea *FContainer = nullptr;
    QProgressBar *FProgressBar = nullptr;
    QLabel *FStatus = nullptr;
    TUpdateDownload *FDownload = nullptr;
    bool FRunSetup = false;
};
