// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class TFmainform;

// Follows the open map's file on disk: what another program writes there (a sync tool, a
// version-control pull, keyloft-map) shows within a second, the view kept where it was
// scrolled. Keyloft's own saves read as unchanged through the map's own note of its file.
// Conflict copies a sync tool leaves beside the map are named to the user once each.
class TMapWatcher : public QObject
{
    Q_OBJECT

public:
    explicit TMapWatcher(TFmainform *aWindow);

    // The file of the open map; the empty text follows none.
    void follow(const QString &aFullFilePath);

private:
    void check();
    void reload();
    void reportConflicts();

    TFmainform *FWindow;
    QFileSystemWatcher FWatcher;
    // Writers touch a file several times in a row: one look once they are done.
    QTimer FSettle;
    QString FPath;
    // The file itself changed or came back since the last look (not merely its folder).
    bool FTouched = false;
    bool FGone = false;
    QSet<QString> FReported;
};
