// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cAppUpdate.h"

#include "core/cApp.h"
#include "core/cAppWindow.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "execution/cTxKeyName.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "online/cProductNotice.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Parameter = QStringLiteral("[p1]");

QLabel *addLine(QVBoxLayout *aColumn, const QString &aName, Qt::TextFormat aFormat)
{
    auto *line = new QLabel(aColumn->parentWidget());
    line->setObjectName(aName);
    line->setTextFormat(aFormat);
    line->setWordWrap(true);
    aColumn->addWidget(line);
    return line;
}

// A size as the desktop's file manager writes it, in the interface language: "3.1 MB".
QString sizeText(qint64 aBytes)
{
    return QLocale(App::msg(Msg::LanguageCode))
        .formattedDataSize(aBytes, 1, QLocale::DataSizeSIFormat);
}

} // namespace

TAppUpdate::TAppUpdate(QWidget *aOwner)
    : TModalBox(aOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TAppUpdate"));
    onBeforeHide = [this](TModal *) { beforeHide(); };
    setCaption(App::msg(Msg::NewVersion));

    auto *area = new QVBoxLayout(WorkingArea());
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    FContainer = new QScrollArea(WorkingArea());
    FContainer->setFrameShape(QFrame::NoFrame);
    FContainer->setWidgetResizable(true);
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(20, 20, 20, 10);
    column->setSpacing(10);
    FVersion = addLine(column, QStringLiteral("FVersion"), Qt::RichText);
    FVersion->setText(App::msg(Msg::UpdateAvailable)
                          .replace(Parameter, App::LastVersionAvailable().toHtmlEscaped()));
    // Known once the service has answered the HEAD request.
    FSize = addLine(column, QStringLiteral("FSize"), Qt::PlainText);
    FSize->setText(App::msg(Msg::UpdateSize).replace(Parameter, QStringLiteral("…")));
    FProgressBar = new QProgressBar(form);
    FProgressBar->setObjectName(QStringLiteral("FProgressBar"));
    FProgressBar->setAccessibleName(App::msg(Msg::UpdateDownloading));
    FProgressBar->setRange(0, 1);
    FProgressBar->setValue(0);
    FProgressBar->setTextVisible(false);
    FProgressBar->hide();
    column->addWidget(FProgressBar);
    FStatus = addLine(column, QStringLiteral("FStatus"), Qt::AutoText);
    column->addStretch();
    FContainer->setWidget(form);
    area->addWidget(FContainer, 1);
    buildAnswers(area);

    showNewContent();
    Box()->resize(MyWidth, MyHeight);

    FDownload = new TUpdateDownload(this);
    connect(FDownload, &TUpdateDownload::measured, this, &TAppUpdate::measured);
    // QProgressBar keeps int values: the bar counts kibibytes.
    connect(FDownload, &TUpdateDownload::started, FProgressBar,
            [this](qint64 total) { FProgressBar->setRange(0, int(total / 1024)); });
    connect(FDownload, &TUpdateDownload::progress, FProgressBar,
            [this](qint64 received) { FProgressBar->setValue(int(received / 1024)); });
    connect(FDownload, &TUpdateDownload::finished, this, &TAppUpdate::downloadFinished);
    // After the panel has painted once.
    QMetaObject::invokeMethod(FDownload, &TUpdateDownload::measure, Qt::QueuedConnection);
}

TAppUpdate::~TAppUpdate() = default;

void TAppUpdate::buildAnswers(QBoxLayout *aArea)
{
    QWidget *bar = addRecordButtons(aArea);
    const auto addAnswer = [bar](const QString &name, int caption, const QString &key) {
        auto *button = new TMyButtonStd(bar);
        button->setObjectName(name);
        button->setText(App::msg(caption));
        button->setShortcut(key);
        button->setFixedWidth(std::max(App::BtnStdWidth, button->sizeHint().width() + 20));
        return button;
    };
    FNotNow = addAnswer(QStringLiteral("FNotNow"), Msg::UpdateNotNow, KeyName::Escape);
    FNotNow->onSimpleClick = [this](QObject *) { CloseMe(QString()); };
    FDownloadInstall =
        addAnswer(QStringLiteral("FDownloadInstall"), Msg::UpdateDownloadInstall, KeyName::Return);
    FDownloadInstall->onSimpleClick = [this](QObject *) { Download(); };
    // Nothing to fetch until the size is known.
    FDownloadInstall->setEnabled(false);
    auto *strip = new QHBoxLayout(bar);
    strip->setContentsMargins(0, 9, 10, 10);
    strip->setSpacing(10);
    strip->addStretch();
    strip->addWidget(FNotNow);
    strip->addWidget(FDownloadInstall);
}

QString TAppUpdate::Offer() const { return FVersion->text() + QLatin1Char('\n') + FSize->text(); }

qint64 TAppUpdate::DownloadSize() const { return FDownload ? FDownload->Size() : -1; }

QString TAppUpdate::Status() const { return FStatus->text(); }

void TAppUpdate::Shortcut(const QString &aShortcutStr)
{
    if (!RecordButtons()->isHidden())
        TModalBox::Shortcut(aShortcutStr);
}

void TAppUpdate::measured(qint64 aTotal)
{
    FSize->setText(App::msg(Msg::UpdateSize).replace(Parameter, sizeText(aTotal)));
    FDownloadInstall->setEnabled(true);
}

void TAppUpdate::Download()
{
    if (!FDownload || DownloadSize() < 0 || RecordButtons()->isHidden())
        return;
    RecordButtons()->hide();
    setCaption(App::msg(Msg::UpdateDownloading));
    FProgressBar->show();
    FDownload->fetch();
}

void TAppUpdate::downloadFinished(TUpdateDownload::Outcome aOutcome)
{
    switch (aOutcome) {
    case TUpdateDownload::Outcome::NotStarted:
        FStatus->setText(App::msg(Msg::UpdateNotFetched));
        FDownloadInstall->setEnabled(false);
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
        Tx::boxAlert(App::msg(Msg::UpdateNotStarted).replace(Parameter, package.toHtmlEscaped()));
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
