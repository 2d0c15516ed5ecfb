// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cAppUpdate.h"

#include "core/cAppWindow.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

TAppUpdate::TAppUpdate(QWidget *aOwner)
    : TModalBox(aOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TAppUpdate"));
    onBeforeHide = [this](TModal *) { beforeHide(); };
    setCaption(App::msg(Msg::UpdateDownloading));

    auto *area = new QVBoxLayout(WorkingArea());
    area->setContentsMargins(0, 0, 0, 0);
    FContainer = new QScrollArea(WorkingArea());
    FContainer->setFrameShape(QFrame::NoFrame);
    FContainer->setWidgetResizable(true);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(20, 50, 20, 10);
    FProgressBar = new QProgressBar(form);
    FProgressBar->setObjectName(QStringLiteral("FProgressBar"));
    FProgressBar->setAccessibleName(App::msg(Msg::UpdateDownloading));
    FProgressBar->setRange(0, 1);
    FProgressBar->setValue(0);
    FProgressBar->setTextVisible(false);
    column->addWidget(FProgressBar);
    FStatus = new QLabel(form);
    FStatus->setObjectName(QStringLiteral("FStatus"));
    FStatus->setWordWrap(true);
    column->addWidget(FStatus);
    column->addStretch();
    FContainer->setWidget(form);
    area->addWidget(FContainer);

    showNewContent();
    Box()->resize(MyWidth, MyHeight);

    FDownload = new TUpdateDownload(this);
    // QProgressBar keeps int values: the bar counts kibibytes.
    connect(FDownload, &TUpdateDownload::started, FProgressBar,
            [this](qint64 total) { FProgressBar->setRange(0, int(total / 1024)); });
    connect(FDownload, &TUpdateDownload::progress, FProgressBar,
            [this](qint64 received) { FProgressBar->setValue(int(received / 1024)); });
    connect(FDownload, &TUpdateDownload::finished, this, &TAppUpdate::downloadFinished);
    // After the panel has painted once.
    QMetaObject::invokeMethod(this, &TAppUpdate::DownloadSetup, Qt::QueuedConnection);
}

TAppUpdate::~TAppUpdate() = default;

QString TAppUpdate::Status() const { return FStatus->text(); }

void TAppUpdate::DownloadSetup()
{
    if (FDownload)
        FDownload->start();
}

void TAppUpdate::downloadFinished(TUpdateDownload::Outcome aOutcome)
{
    switch (aOutcome) {
    case TUpdateDownload::Outcome::NotStarted:
        FStatus->setText(App::msg(Msg::UpdateNotFetched));
        return;
    case TUpdateDownload::Outcome::Failed:
        CloseMe(QString());
        Tx::boxAlert(App::msg(Msg::UpdateFailed));
        return;
    case TUpdateDownload::Outcome::DigestMismatch:
        CloseMe(QString());
        Tx::boxAlert(App::msg(Msg::UpdateDigestMismatch));
        return;
    case TUpdateDownload::Outcome::Ready:
        break;
    }
    FProgressBar->setValue(FProgressBar->maximum());
    const QString package = FDownload->PackagePath();
    if (!TUpdateDownload::StartPackage(package)) {
        CloseMe(QString());
        Tx::boxAlert(App::msg(Msg::UpdateNotStarted)
                         .replace(QStringLiteral("[p1]"), package.toHtmlEscaped()));
        return;
    }
    FRunSetup = true;
    if (QObject *window = App::MainForm())
        Tx::CommandExecute(window->objectName(), QStringLiteral("exitapp"), QString(), QString());
}

void TAppUpdate::beforeHide()
{
    // Nothing of the transfer may reach the panel once it is closing; going, the download
    // cancels the transfer.
    if (FDownload) {
        FDownload->disconnect();
        FDownload->deleteLater();
        FDownload = nullptr;
    }
    if (!FRunSetup)
        App::MapViewRefresh();
}
