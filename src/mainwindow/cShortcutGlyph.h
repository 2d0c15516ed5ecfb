#pragma once

#include "toolkit/cMyButton.h"

class TShortcut;

// The square on the left of a shortcut tile: the shortcut's icon or its key name. A click
// on it does nothing; dragging it onto another glyph moves the shortcut in the map.
class TShortcutGlyph : public TMyButton
{
    Q_OBJECT

public:
    static constexpr const char *MimeType = "application/x-keyloft-shortcut";

    explicit TShortcutGlyph(TShortcut *tile);

    // The glyph's look: a filled square with the shortcut picture, or the key name's
    // parts fitted in lines inside an outline.
    static void paintGlyph(QPainter &painter, int size, uint32_t color, uint32_t tileColor,
                           const QString &keyName);

protected:
    void Paint(QPainter &painter) override;
    void selfMouseMove() override;
    void selfMouseDown() override;
    void selfMouseUp() override;
    void selfMouseLeave() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TShortcut *tile() const;

    QPoint m_pressPosition;
    bool m_pressed = false;
};
