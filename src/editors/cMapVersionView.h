// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/cRecordEditor.h"

#include <QStringList>

class QListWidget;

// An earlier version of the map, to look at: its shortcuts listed, nothing that could write
// it anywhere.
class TMapVersionView : public TRecordEditor
{
    Q_OBJECT

public:
    // aWhen names the version; aRecords are its shortcut records in their order.
    TMapVersionView(QWidget *aOwner, const QString &aWhen, const QStringList &aRecords);
    ~TMapVersionView() override;

    QListWidget *List() const { return FList; }

private:
    QListWidget *FList = nullptr;
};
