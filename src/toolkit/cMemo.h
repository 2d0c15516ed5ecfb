// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

// A multi-line text field with word wrap; Tab moves on. A maximum length limits what the user types
// or pastes; text set by the program is taken whole.
class TMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TMemo(QWidget *aOwner = nullptr);

    // The text with the line breaks it was set with: CR LF when the text set held them, so
    // that a stored text comes back unchanged. A field never set breaks lines with LF.
    QString Text() const;
    void setText(const QString &aText);

    void setMaxLength(int aMaxLength) { FMaxLength = aMaxLength; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // How many characters may still be added in place of the selection; -1 for any.
    int room() const;

    int FMaxLength = 0;
    bool FCrLf = false;
};
