// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/cMyButton.h"

// One entry of a pop-up menu. It keeps its command and dispatches it itself when chosen;
// an entry without a target is a thin separator.
class TMyButtonMenu : public TMyButton
{
    Q_OBJECT

public:
    static constexpr int SeparatorHeight = 10;
    // Width of the hidden glyph that offsets the texts.
    static constexpr int GlyphWidth = 10;
    static constexpr uint32_t TitleColor = 0xFF000000;
    static constexpr uint32_t DetailsColor = 0xFFFFFAF0;

    // aParent holds the entry; ownership follows the parent.
    TMyButtonMenu(QWidget *aParent, const QString &aCommand);

    QString TargetName() const { return FTargetName; }
    QString ProcName() const { return FProcName; }
    QString Param() const { return FParam; }
    void setDetailsText(const QString &aText);
    bool IsSeparator() const override { return FTargetName.isEmpty(); }
    QString Title() const override { return FTitleText; }
    // The keyboard's choice: drawn in the hover colour while the pointer is elsewhere.
    bool Highlighted() const { return FHighlighted; }
    void setHighlighted(bool aValue);

    void selfClick(QObject *Sender) override;

protected:
    void Paint(QPainter &painter) override;
    void selfMouseUp() override;
    void selfMouseLeave() override;

private:
    QString FTitleText;
    QString FDetailsText;
    QString FTargetName;
    QString FProcName;
    QString FParam;
    bool FHighlighted = false;
};
