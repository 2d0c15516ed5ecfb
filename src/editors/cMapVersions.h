// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/cMapHistory.h"
#include "editors/cRecordEditor.h"
#include "toolkit/ICommandExecute.h"

class QListWidget;
class TMyButtonStd;

// The earlier versions kept of the open map, newest first, with their time and how many
// shortcuts each holds: one opens to be looked at (after its password, when it has one), or
// becomes the map again, the map as it is kept as a version first.
class TMapVersions : public TRecordEditor, public TiCommandExecute
{
    Q_OBJECT

public:
    explicit TMapVersions(QWidget *aOwner);
    ~TMapVersions() override;

    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;

    void OpenSelected();
    void RestoreSelected();
    QListWidget *List() const { return FList; }

private:
    // The version of the list's current row, or null.
    const MapHistory::Version *selected() const;
    void view(const MapHistory::Version &aVersion, const QString &aTypedMatches,
              const QString &aCheckedAgainst);

    QList<MapHistory::Version> FVersions;
    QListWidget *FList = nullptr;
    TMyButtonStd *FBtnOpen = nullptr;
    TMyButtonStd *FBtnRestore = nullptr;
};
