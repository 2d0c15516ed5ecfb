// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/cRecordEditor.h"

#include <functional>

class QCheckBox;
class TMap;
class TShareRisks;

// What shortcuts from elsewhere would do, shown before Keyloft takes them in: every step of
// an imported shortcut, or the shortcuts of a map that can do harm and that the user has not
// seen there, each with what makes it risky. The user accepts or declines once: onAnswer
// hears it, and closing the panel any other way declines.
class TSharePreview : public TRecordEditor
{
    Q_OBJECT

public:
    static constexpr int MyWidth = 520;

    // An imported shortcut record.
    TSharePreview(QWidget *aOwner, const QString &aRecord);
    // aRecords, risky shortcuts of aMap, with its security questions as a check box whose
    // state an acceptance saves; a map that is read-only or cannot be saved is said so and
    // opens all the same. aMap must outlive the answer.
    TSharePreview(QWidget *aOwner, TMap &aMap, const QStringList &aRecords);

    std::function<void(bool aAccepted)> onAnswer;

    void BtnCloseClick(QObject *Sender) override;

private:
    explicit TSharePreview(QWidget *aOwner);
    QLabel *addIntro(int aMessage, const QString &aValue);
    // The steps of a record, or only those that can do harm.
    void addSteps(const TShareRisks &aRisks, bool aRiskyOnly);
    // The key combination the record brings, when it brings one.
    void addKey(const QString &aRecord);
    void addText(const QString &aText, bool aBold, int aIndent);
    void addRisks(int aRisks);
    void finish();
    void answer(bool aAccepted);
    void securityMessagesSave();

    TMap *FMap = nullptr;
    QCheckBox *FSecurityMessages = nullptr;
    bool FAnswered = false;
};
