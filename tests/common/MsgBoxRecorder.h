#pragma once

#include "core/cTxMsgBox.h"

#include <QStringList>

// Answers Tx::msgBox while it lives: the texts go to a list instead of a dialog.
class MsgBoxRecorder
{
public:
    explicit MsgBoxRecorder(QStringList *texts)
        : m_saved(Tx::setMsgBoxHandler([texts](const QString &text) { texts->append(text); }))
    { }
    ~MsgBoxRecorder() { Tx::setMsgBoxHandler(m_saved); }
    MsgBoxRecorder(const MsgBoxRecorder &) = delete;
    MsgBoxRecorder &operator=(const MsgBoxRecorder &) = delete;

private:
    Tx::MsgBoxHandler m_saved;
};
