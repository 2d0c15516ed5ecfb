// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Who raised it, "openFile", "deepLink" or "runShortcut", the path or the link, and an
// option (the shortcut's title for a run, else empty).
using TExternalEventHandler = std::function<void(QObject *Sender, const QString &EventType,
                                                 const QString &Data, const QString &Option)>;

// Where maps and links handed to Keyloft from outside come in: the desktop's file type and
// link scheme, and later starts of the program. Each system has its own implementation.
class TApplicationExternalEvent : public QObject
{
    Q_OBJECT

public:
    // The implementation for this system; aWindow is the one it brings to the front.
    static std::unique_ptr<TApplicationExternalEvent> create(QWidget *aWindow);

    // Takes down the names of the file type, keeps the handler and starts taking requests.
    void RegisterFile(const QString &aCompanyName, const QString &aProductName,
                      const QString &aFileExtension, const QString &aFileComment,
                      TExternalEventHandler aExternalEvent);
    void FireNewExternalEvent(QObject *Sender, const QString &EventType, const QString &Data,
                              const QString &Option);
    // A request from outside now asks the user something: the window comes to the front,
    // with the permission the request brought.
    virtual void BringWindowForward() = 0;

    QString FFileComment;
    QString FProduct;
    QString FCompany;
    QString FFileProductExtension;
    // The command the desktop runs for a file or a link.
    QString FCommandLine;
    QString FExeName;
    QString FIcoRessourcePath;
    bool FOnlyForCurrentUser = true;
    TExternalEventHandler FOnExternalEvent;

protected:
    TApplicationExternalEvent() = default;
    virtual void InternalRegister() = 0;
};
