// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/cShortcut.h"

#include "core/cApp.h"
#include "core/cAppWindow.h"
#include "core/cFileUTF8.h"
#include "documents/cAppMap.h"
#include "documents/cMap.h"
#include "editors/cMapNotice.h"
#include "execution/cParameters.h"
#include "execution/cShortcutEngine.h"
#include "execution/u_displayText.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cShortcutGlyph.h"
#include "toolkit/cTank.h"
#include "toolkit/cTxCommand.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int RightGap = 30;
constexpr uint32_t TitleColor = 0xFFFFFFFF;
constexpr uint32_t DetailsColor = 0xFFDDDDDD;

int titleHeight() { return App::TitleHeight; }

} // namespace

TShortcut::TShortcut(QWidget *aOwner)
    : TMyButton(aOwner)
{
    setAcceptDrops(true);
    // Answers find their tile by name: a tile kept through a rebuild keeps its name, and a new
    // one must not take a name that is in use, or was.
    static int made = 0;
    setObjectName(QStringLiteral("shortcut") + QString::number(++made));
}

// Cut before they are laid out, painted or named to screen readers: a map may hold any length.
void TShortcut::setTitle(const QString &aTitle)
{
    FTitleText = DisplayText::shown(App::ParametersApply(aTitle));
    Resize();
}

void TShortcut::setDetails(const QString &aDetails)
{
    FDetailsText = DisplayText::shown(App::ParametersApply(aDetails));
    Resize();
}

// Kept tiles are given their colour and mode again at every rebuild: only a change repaints.
void TShortcut::setGlyphColor(uint32_t aColor)
{
    if (aColor == FGlyphColor)
        return;
    FGlyphColor = aColor;
    update();
}

void TShortcut::setReadOnly(bool aReadOnly)
{
    if (aReadOnly == FReadOnly)
        return;
    FReadOnly = aReadOnly;
    update();
}

void TShortcut::Resize() { update(); }

QString TShortcut::InnerActionName() const
{
    return SettingsVisible() ? App::msg(Msg::MenuSettings) : QString();
}

void TShortcut::InnerAction()
{
    if (SettingsVisible())
        App::ShortcutSettingsShow(this);
}

QRect TShortcut::FaceRect() const { return rect().adjusted(0, 0, -RightGap, 0); }

// Titles and details are drawn here rather than as child labels: a map of thousands of
// tiles rebuilds several times faster.
void TShortcut::Paint(QPainter &painter)
{
    // Over the settings button only the button lights up.
    const bool settingsLit = settingsHovered();
    const uint32_t tileColor = settingsLit ? FBackgroundColor : FBackgroundColorCur;
    QPainterPath background;
    background.addRoundedRect(QRectF(0, 0, width() - RightGap, height()), 2, 2);
    painter.fillPath(background, QColor::fromRgba(tileColor));

    const int x = GlyphSize + 10;
    const int textWidth = width() - GlyphSize - 74;
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(TitleColor));
    const QRect titleArea(x, FDetailsText.isEmpty() ? 7 : 1, textWidth, titleHeight());
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(FTitleText, Qt::ElideRight, textWidth));

    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(DetailsColor));
    const QRect detailsArea(x, titleHeight() - 7, textWidth, height() - titleHeight());
    painter.drawText(detailsArea, Qt::AlignLeft | Qt::AlignTop,
                     painter.fontMetrics().elidedText(FDetailsText, Qt::ElideRight, textWidth));

    painter.save();
    painter.translate(GlyphRect().topLeft());
    TShortcutGlyph::paintGlyph(painter, GlyphSize, FGlyphColor, tileColor, FShortcutStr);
    painter.restore();

    TTank *tank = Tank();
    if (SettingsVisible() && tank) {
        QPainterPath square;
        square.addRoundedRect(SettingsRect(), 2, 2);
        uint32_t squareColor = 0xFF000000;
        if (settingsLit)
            squareColor = FPressed == Pressed::Settings ? PressedColor : HoverColor;
        painter.fillPath(square, QColor::fromRgba(squareColor));
        const QRect picture = SettingsRect().adjusted(2, 2, -2, -2);
        painter.drawPixmap(picture.topLeft(),
                           *tank->GetBitmapSized(QStringLiteral("settings"), picture.width(),
                                                 painter.device()->devicePixelRatioF()));
    }
}

void TShortcut::settingsHoverTrack(const QPoint &position)
{
    const bool over = SettingsRect().contains(position);
    if (over == FOverSettings)
        return;
    FOverSettings = over;
    update();
}

// The settings button's look needs the pointer's position, so the tile tracks the mouse,
// but only while the pointer is inside: tracking on every tile slows the view's rebuild.
void TShortcut::enterEvent(QEnterEvent *event)
{
    setMouseTracking(true);
    settingsHoverTrack(event->position().toPoint());
    TMyButton::enterEvent(event);
}

void TShortcut::leaveEvent(QEvent *event)
{
    setMouseTracking(false);
    FOverSettings = false;
    TMyButton::leaveEvent(event);
}

void TShortcut::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    FPressPosition = position;
    settingsHoverTrack(position);
    if (GlyphRect().contains(position)) {
        FPressed = Pressed::Glyph;
    } else if (SettingsVisible() && SettingsRect().contains(position)) {
        FPressed = Pressed::Settings;
        update();
    } else {
        FPressed = Pressed::Tile;
        TMyButton::mousePressEvent(event);
    }
}

void TShortcut::mouseMoveEvent(QMouseEvent *event)
{
    settingsHoverTrack(event->position().toPoint());
    TMyButton::mouseMoveEvent(event);
    // A read-only map keeps its order.
    if (FPressed != Pressed::Glyph || FReadOnly || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - FPressPosition).manhattanLength()
            < QApplication::startDragDistance())
        return;
    FPressed = Pressed::None;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(TShortcutGlyph::MimeType), objectName().toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(grab(GlyphRect()));
    drag->exec(Qt::MoveAction);
}

void TShortcut::mouseReleaseEvent(QMouseEvent *event)
{
    const Pressed pressed = std::exchange(FPressed, Pressed::None);
    const bool inside = rect().contains(event->position().toPoint());
    if (pressed == Pressed::Tile)
        TMyButton::mouseReleaseEvent(event);
    if (pressed != Pressed::Settings)
        return;
    update();
    if (inside && SettingsRect().contains(event->position().toPoint()))
        App::ShortcutSettingsShow(this);
}

// The whole tile takes a dragged glyph, on a map that may change; the gap on its right, between
// the columns, and the tile the drag came from do not.
bool TShortcut::takesDrop(const QDropEvent *event) const
{
    const QString mime = QString::fromLatin1(TShortcutGlyph::MimeType);
    return !FReadOnly && event->mimeData()->hasFormat(mime)
        && event->mimeData()->data(mime) != objectName().toUtf8()
        && QRect(0, 0, width() - RightGap, height()).contains(event->position().toPoint());
}

void TShortcut::dragEnterEvent(QDragEnterEvent *event)
{
    if (takesDrop(event))
        event->acceptProposedAction();
}

void TShortcut::dragMoveEvent(QDragMoveEvent *event)
{
    if (takesDrop(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TShortcut::dropEvent(QDropEvent *event)
{
    if (!takesDrop(event))
        return;
    const QString sourceName =
        QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(TShortcutGlyph::MimeType)));
    auto *source = qobject_cast<TShortcut *>(Tx::FmxObjectByName(sourceName, App::MainForm()));
    if (!source)
        return;
    event->acceptProposedAction();
    dropped(source, this);
}

TShortcutEngine TShortcut::engine() { return TShortcutEngine(FEffects, objectName(), FJsonString); }

void TShortcut::selfClick(QObject *)
{
    if (acceptClick() && !FDisabled)
        engine().Click();
}

// Only the tile whose key it is makes an engine: thousands of tiles hear every key.
bool TShortcut::Shortcut(const QString &aShortcutStr)
{
    return TShortcutEngine::KeyMatches(aShortcutStr, FShortcutStr)
        && engine().Key(aShortcutStr, FShortcutStr);
}

void TShortcut::CommandExecute(const QString &, const QString &aProcName, const QString &)
{
    engine().Run(aProcName);
}

void TShortcut::dropped(TShortcut *source, TShortcut *target)
{
    TMap *map = App::CurrentMap();
    if (!map)
        return;
    if (App::ShortcutMapChanged(*map, source->Id(), target->Id()) != FileUTF8::WriteToFile_OK)
        MapNotice::notWritten(*map, Msg::MapNotSaved);
    else
        MapNotice::written(*map);
}
