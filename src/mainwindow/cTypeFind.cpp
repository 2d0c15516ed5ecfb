// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cTypeFind.h"

#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cMapTiles.h"
#include "mainwindow/cShortcut.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

// The field's fixed width, and the gap between the box and the window's right and bottom edges.
constexpr int FieldWidth = 220;
constexpr int Margin = 12;

// What a press types, when it types something printable without Ctrl, Alt or Meta.
QString typedText(const QKeyEvent *event)
{
    // Shift is allowed, so capitals and shifted symbols still type.
    if (event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QString();
    const QString text = event->text();
    // One non-printable character rejects the whole text, so the control characters of Tab, Return
    // or Backspace never reach the filter. An empty text also comes back empty.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }) ? text
                                                                                        : QString();
}

} // namespace

// The box is a direct child of the window, outside any layout, so it floats over the view and is
// positioned by placeBox.
TTypeFind::TTypeFind(QWidget *aWindow, TMapTiles &aTiles)
    : QObject(aWindow)
    , FWindow(aWindow)
    , FTiles(aTiles)
    , FBox(new QWidget(aWindow))
    , FField(new QLineEdit(FBox))
    , FNoMatch(new QLabel(App::msg(Msg::NoShortcutMatches), FBox))
{
    FField->setReadOnly(true);
    // The window keeps the keyboard: the field only shows what it was given.
    FField->setFocusPolicy(Qt::NoFocus);
    FField->setFixedWidth(FieldWidth);
    FField->setAccessibleName(App::msg(Msg::FindShortcut));
    auto *row = new QHBoxLayout(FBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FNoMatch);
    row->addWidget(FField);
    FBox->hide();
    // Watches the window only for resizes, to keep the box in its corner.
    FWindow->installEventFilter(this);
}

bool TTypeFind::Edit(const QKeyEvent *event, bool aFramed)
{
    // With nothing typed these keys belong to the keyboard focus and to the window's own commands.
    if (FText.isEmpty())
        return false;
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Removes the last character. On a one-character text this empties it, which hides the box
        // and lifts the filter.
        setText(FText.chopped(1));
        return true;
    case Qt::Key_Escape:
        setText(QString());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A tile framed by the keyboard keeps Return for its own click.
        if (aFramed)
            return false;
        // When no tile matches there is nothing to run, but the key is still used up.
        if (TShortcut *first = FTiles.FirstShown())
            first->selfClick(nullptr);
        return true;
    default:
        return false;
    }
}

void TTypeFind::Type(const QKeyEvent *event)
{
    const QString typed = typedText(event);
    // A blank alone finds everything: nothing to show for it.
    if (typed.isEmpty() || (FText.isEmpty() && typed.trimmed().isEmpty()))
        return;
    setText(FText + typed);
}

void TTypeFind::ViewBuilt(const QString &aMapPath)
{
    // Only a change of map path clears the text. Rebuilding the same map keeps it and filters the
    // new tiles again.
    if (aMapPath != FMapPath) {
        FMapPath = aMapPath;
        FText.clear();
    }
    // Tiles built anew show until they are matched.
    apply();
}

void TTypeFind::setText(const QString &aText)
{
    FText = aText;
    apply();
}

void TTypeFind::apply()
{
    // Filter tells whether any tile matched; when none did, the no-match label shows beside the
    // field.
    const bool found = FTiles.Filter(FText);
    FField->setText(FText);
    FNoMatch->setVisible(!found);
    FBox->setVisible(!FText.isEmpty());
    placeBox();
}

void TTypeFind::placeBox()
{
    // A hidden box is neither measured nor moved; apply places it again once it shows.
    if (FBox->isHidden())
        return;
    FBox->adjustSize();
    // Bottom-right corner: a window of 800×600 with a box of 300×24 puts the box at (800 − 300 −
    // 12, 600 − 24 − 12) = (488, 564).
    FBox->move(FWindow->width() - FBox->width() - Margin,
               FWindow->height() - FBox->height() - Margin);
}

bool TTypeFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FWindow && event->type() == QEvent::Resize)
        placeBox();
    // Returns false so the resize still reaches the window.
    return false;
}
