// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cMapVersions.h"

#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "documents/cRecordKeys.h"
#include "editors/cMapVersionView.h"
#include "editors/cPasswordGet.h"
#include "editors/cPasswordKeys.h"
#include "execution/u_shortcutTrust.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cModal.h"
#include "toolkit/cMyButtonStd.h"
#include "toolkit/cTxBox.h"

#include <QListWidget>

#include <utility>

namespace {

// The procedure name under which the password prompt's answer comes back to CommandExecute.
const QString VersionPassword = QStringLiteral("versionpassword");
constexpr int MyWidth = 420;
constexpr int MyHeight = 600;
constexpr int ListHeight = 300;

// A version's bytes read as a map, as the map itself would be; false when they are none.
bool readMap(const QByteArray &aBytes, TJson &aMap)
{
    // Empty bytes, or a byte order mark alone, count as an empty map. Any other bytes must load as
    // a scrambled file.
    return aBytes.isEmpty() || aBytes == FileUTF8::ByteOrderMark
        || aMap.LoadFromScrambledFile(aBytes);
}

QStringList shortcutsOf(const TJson &aMap)
{
    QStringList records;
    // The slot count comes from ListCount; a value that is not a number gives 0 slots.
    const int count = Tx::intValue(aMap.DataGet(MapKey::ListCount), 0);
    for (int i = 0; i < count; ++i) {
        const QString record = aMap.DataGet(MapKey::Shortcut(i));
        // Blank records are skipped. ListCount 3 with slot 1 blank gives 2 records.
        if (!record.trimmed().isEmpty())
            records.append(record);
    }
    return records;
}

QString timeText(const QDateTime &aTime)
{
    // Local time, down to the second. Rows, alerts and the view's caption all use this format.
    return aTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString rowOf(const MapHistory::Version &aVersion)
{
    TJson map;
    // An unreadable version is still listed, with only its time.
    if (!readMap(MapHistory::Read(aVersion), map))
        return App::msg(Msg::VersionUnreadable)
            .replace(QStringLiteral("[p1]"), timeText(aVersion.time));
    // [p1] is replaced with the time and [p2] with the number of non-blank shortcuts.
    return App::msg(Msg::VersionRow)
        .replace(QStringLiteral("[p1]"), timeText(aVersion.time))
        .replace(QStringLiteral("[p2]"), QString::number(shortcutsOf(map).size()));
}

} // namespace

TMapVersions::TMapVersions(QWidget *aOwner)
    : TRecordEditor(aOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TMapVersions"));
    setCaption(App::msg(Msg::EarlierVersions));
    setFormIndent(5, 0);
    const TMap *map = App::CurrentMap();
    // Without a map there are no versions, the list stays empty, and both buttons are disabled.
    if (map)
        FVersions = MapHistory::Versions(map->FullFilePath());
    addLabel(FVersions.isEmpty() ? Msg::NoEarlierVersion : Msg::EarlierVersionsKept);
    FList = new QListWidget(Form());
    FList->setObjectName(QStringLiteral("FList"));
    FList->setFixedHeight(ListHeight);
    // The rows are in the same order as FVersions, so a row's index is that version's index, which
    // selected relies on.
    for (const MapHistory::Version &version : std::as_const(FVersions))
        FList->addItem(rowOf(version));
    addRow(FList, 5);
    nameByCaption(FList);
    FBtnOpen = addButton(QStringLiteral("FBtnVersionOpen"), Msg::VersionOpen,
                         [this](QObject *) { OpenSelected(); });
    FBtnRestore = addButton(QStringLiteral("FBtnVersionRestore"), Msg::VersionRestore,
                            [this](QObject *) { RestoreSelected(); });
    FBtnOpen->setEnabled(!FVersions.isEmpty());
    // A read-only map takes no change, an earlier version neither.
    FBtnRestore->setEnabled(!FVersions.isEmpty() && map && !map->ReadOnly());
    addRecordStrip(Quit);
    showNewContent();
    Box()->resize(MyWidth, MyHeight);
    setDataChange(false);
    FList->setCurrentRow(0);
    FList->setFocus();
}

TMapVersions::~TMapVersions() = default;

const MapHistory::Version *TMapVersions::selected() const
{
    const int row = FList->currentRow();
    // Returns null for no selection or a row outside FVersions.
    return row >= 0 && row < FVersions.size() ? &FVersions.at(row) : nullptr;
}

void TMapVersions::OpenSelected()
{
    if (const MapHistory::Version *version = selected())
        view(*version, QString(), QString());
}

void TMapVersions::CommandExecute(const QString &, const QString &aProcName, const QString &aParam)
{
    // Only the password prompt's answer is handled.
    if (aProcName != VersionPassword)
        return;
    const TJson answer(aParam);
    const QString file = answer.DataGet(PasswordKey::FullFilePath);
    // The answer is matched to a version by file path; if no version matches, nothing happens.
    for (const MapHistory::Version &version : std::as_const(FVersions)) {
        if (version.file == file) {
            view(version, answer.DataGet(PasswordKey::Matches), answer.DataGet(PasswordKey::Hash));
            return;
        }
    }
}

// A protected version asks for its password, as the map does; the answer comes back here
// with the verdict, which holds for the stored form it was checked against.
void TMapVersions::view(const MapHistory::Version &aVersion, const QString &aTypedMatches,
                        const QString &aCheckedAgainst)
{
    TJson map;
    if (!readMap(MapHistory::Read(aVersion), map)) {
        Tx::boxAlert(App::msg(Msg::VersionUnreadable)
                         .replace(QStringLiteral("[p1]"), timeText(aVersion.time)));
        return;
    }
    const QString password = map.DataGet(MapKey::Password);
    // The first call for a protected version opens the prompt and returns. The prompt's answer
    // comes back through CommandExecute and calls view again with the verdict.
    if (!password.isEmpty() && aTypedMatches.isEmpty()) {
        new TPasswordGet(this,
                         TJson::FromPairs({ { QStringLiteral("procname"), VersionPassword },
                                            { QStringLiteral("targetname"), objectName() },
                                            { PasswordKey::FullFilePath, aVersion.file },
                                            { PasswordKey::Hash, password } }));
        return;
    }
    // Opens only on a match against the very stored form this version holds.
    if (!password.isEmpty() && (aTypedMatches != RecordFlag::On || aCheckedAgainst != password)) {
        Tx::boxAlert(App::msg(Msg::VersionWrongPassword));
        return;
    }
    // The view gets the version's non-blank shortcuts in their order.
    new TMapVersionView(this, timeText(aVersion.time), shortcutsOf(map));
}

void TMapVersions::RestoreSelected()
{
    TMap *map = App::CurrentMap();
    const MapHistory::Version *version = selected();
    if (!map || !version)
        return;
    // Checked again here, since the map's flag may have changed after the button was enabled.
    if (map->ReadOnly()) {
        Tx::boxAlert(App::msg(Msg::VersionReadOnlyMap));
        return;
    }
    const QString when = timeText(version->time);
    const QByteArray bytes = MapHistory::Read(*version);
    TJson check;
    // The bytes must read as a map before anything is written.
    if (!readMap(bytes, check)) {
        Tx::boxAlert(App::msg(Msg::VersionUnreadable).replace(QStringLiteral("[p1]"), when));
        return;
    }
    // The map as it is now is kept among the versions by the write itself.
    if (!map->Restore(bytes)) {
        Tx::boxAlert(App::msg(Msg::MapNotSaved));
        return;
    }
    // Runs only after a successful restore.
    ShortcutTrust::PutBack(*map);
    // Refreshes the main window's map view with the restored map.
    App::MapViewRefresh();
    // The map settings below show the map as it was: they close too.
    CloseMe(QString());
    // If the parent is a modal dialog, such as the map settings, it closes too.
    if (auto *settings = qobject_cast<TModal *>(parentWidget()))
        settings->CloseMe(QString());
    // The restored version is named by its time.
    Tx::boxInfo(App::msg(Msg::VersionRestored).replace(QStringLiteral("[p1]"), when));
}
