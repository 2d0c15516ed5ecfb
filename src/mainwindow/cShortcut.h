// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/IShortcutTile.h"
#include "mainwindow/cShortcutEffects.h"
#include "toolkit/ICommandExecute.h"
#include "toolkit/cMyButton.h"

class TShortcutEngine;

// One shortcut of the open map as a tile: glyph, bold title, details line and a settings
// button with its own hover and pressed look. Clicking it or pressing its key runs the
// shortcut's record through the engine, whose questions carry their answers back to the
// tile by name: once the tile is gone, they find no one. Dragging a glyph onto another tile
// moves the shortcut in the map, unless the map is read-only.
class TShortcut : public TMyButton, public TiCommandExecute, public TiShortcutTile
{
    Q_OBJECT
    Q_INTERFACES(TiShortcutTile)

public:
    static constexpr int GlyphSize = 44;

    explicit TShortcut(QWidget *aOwner = nullptr);

    QString Title() const override { return FTitleText; }
    // Placeholders are replaced, and the text cut for display, when it is set.
    void setTitle(const QString &aTitle);
    QString Details() const { return FDetailsText; }
    void setDetails(const QString &aDetails);
    int Id() const override { return TMyButton::Id(); }
    void setId(int aId) override { TMyButton::setId(aId); }
    QString JsonString() const override { return FJsonString; }
    void setJsonString(const QString &aJsonString) override { FJsonString = aJsonString; }
    uint32_t GlyphColor() const { return FGlyphColor; }
    void setGlyphColor(uint32_t aColor);
    bool ReadOnly() const { return FReadOnly; }
    void setReadOnly(bool aReadOnly);
    void setShortcutStr(const QString &aShortcutStr) { FShortcutStr = aShortcutStr; }
    // The glyph and the settings button are painted and hit-tested by the tile itself: with
    // child widgets a view of thousands of tiles rebuilds many times slower.
    static QRect GlyphRect() { return QRect(4, 3, GlyphSize, GlyphSize); }
    QRect SettingsRect() const { return QRect(width() - 28 - 35, 2, 28, 28); }
    bool SettingsVisible() const { return !FReadOnly; }
    QString InnerActionName() const override;
    void InnerAction() override;

    void Resize();
    void selfClick(QObject *Sender) override;
    // A key combination was named; runs the shortcut when it is this one's, and says so.
    bool Shortcut(const QString &aShortcutStr);
    void CommandExecute(const QString &aTargetName, const QString &aProcName,
                        const QString &aParam) override;

    // A glyph was dropped on another: moves the source's record right after the target's.
    static void dropped(TShortcut *source, TShortcut *target);

protected:
    void Paint(QPainter &painter) override;
    QRect FaceRect() const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TShortcutEngine engine();
    // A dragged glyph that would move its shortcut here if dropped where the event is.
    bool takesDrop(const QDropEvent *event) const;
    // Notes whether the pointer is over the settings button, repainting when that changes.
    void settingsHoverTrack(const QPoint &position);
    bool settingsHovered() const { return FOverSettings && SettingsVisible() && !FDisabled; }

    enum class Pressed { None, Tile, Glyph, Settings };
    Pressed FPressed = Pressed::None;
    QPoint FPressPosition;
    bool FOverSettings = false;
    QString FTitleText;
    QString FDetailsText;
    QString FJsonString;
    uint32_t FGlyphColor = 0xFF000000;
    QString FShortcutStr;
    bool FReadOnly = false;
    TShortcutEffects FEffects;
};
