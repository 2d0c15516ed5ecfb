// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cMapVersionView.h"

#include "core/cTx.h"
#include "documents/cJson.h"
#include "documents/cRecordKeys.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"

#include <QListWidget>

namespace {

// The dialog's size and the fixed height of its list.
constexpr int MyWidth = 420;
constexpr int MyHeight = 600;
constexpr int ListHeight = 420;

// A shortcut as one line: its title, then its details.
QString rowOf(const QString &aRecord)
{
    const TJson record(aRecord);
    const QString title = record.DataGet(ShortcutKey::Title);
    const QString details = record.DataGet(ShortcutKey::Details);
    // "Mail" with details "work" becomes "Mail — work"; with empty details, only "Mail" is shown.
    return details.isEmpty() ? title : title + QStringLiteral(" — ") + details;
}

} // namespace

TMapVersionView::TMapVersionView(QWidget *aOwner, const QString &aWhen, const QStringList &aRecords)
    : TRecordEditor(aOwner, Tx::NextUniqueTick())
{
    NameAs(QStringLiteral("TMapVersionView"));
    // The caption's [p1] is replaced with aWhen, the time that names the version.
    setCaption(App::msg(Msg::VersionOf).replace(QStringLiteral("[p1]"), aWhen));
    setFormIndent(5, 0);
    addLabel(Msg::VersionShortcuts);
    FList = new QListWidget(Form());
    FList->setObjectName(QStringLiteral("FList"));
    FList->setFixedHeight(ListHeight);
    // Plain text: a title from elsewhere is never read as markup.
    for (const QString &record : aRecords)
        FList->addItem(rowOf(record));
    addRow(FList, 5);
    nameByCaption(FList);
    addRecordStrip(Quit);
    showNewContent();
    Box()->resize(MyWidth, MyHeight);
    setDataChange(false);
    // Starts on the first row, if there is one, with keyboard focus in the list.
    FList->setCurrentRow(0);
    FList->setFocus();
}

TMapVersionView::~TMapVersionView() = default;
