// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ScopedHook.h"
#include "core/cTxMsgBox.h"

#include <QStringList>

// Answers Tx::msgBox while it lives: the texts go to a list instead of a dialog.
class MsgBoxRecorder
{
public:
    explicit MsgBoxRecorder(QStringList *texts)
        : m_handler(Tx::setMsgBoxHandler, [texts](const QString &text) { texts->append(text); })
    { }

private:
    ScopedHook<Tx::MsgBoxHandler> m_handler;
};
