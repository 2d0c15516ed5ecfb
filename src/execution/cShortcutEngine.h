// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class TJson;
class TiShortcutEffects;

// Runs one shortcut record: its questions, its information box, then its actions. A
// question carries the step after it on its confirming button, as a command for the
// receiver named when the engine was made, which hands the answer back to Run: an answer
// for a receiver that is gone finds no one. Whatever the map asks for is checked here,
// before any effect is asked for, since maps are shared.
class TShortcutEngine
{
public:
    // The steps of a run, in their order; an answer's command names its step by StepName.
    enum class Step { Click, ClickFinal, Execute, ExecuteShowInfo, ExecuteNow };
    static QString StepName(Step aStep);
    // The step a name names; none for any other name.
    static std::optional<Step> StepFrom(const QString &aName);

    TShortcutEngine(TiShortcutEffects &aEffects, const QString &aAnswerTarget,
                    const QString &aRecord);

    // A click asks the click-time security question first when the record runs in a shell
    // and the open map asks security questions.
    void Click() const;
    // A key combination was named: runs the shortcut when it is aBoundKey, whatever
    // the letters' case. True when it was.
    bool Key(const QString &aKeyName, const QString &aBoundKey) const;
    // Whether the named combination is aBoundKey, whatever the letters' case.
    static bool KeyMatches(const QString &aKeyName, const QString &aBoundKey);
    // The step an answer carries, by its name; any other name does nothing.
    void Run(const QString &aStep) const;
    void Run(Step aStep) const;

private:
    // Whether the record may take aStep: a risky shortcut the user has not seen in the open
    // map is shown first instead, and accepting it takes the step up again.
    bool seen(Step aStep) const;
    void confirmationShow(const TJson &record) const;
    void execute(const TJson &record) const;
    void executeShowInfo(const TJson &record) const;
    void actionsExecute(const TJson &record) const;
    // Writes and opens the local file; false when it could not be written or its chosen
    // application did not start.
    bool localFileRun(const TJson &record, const QString &suffix) const;
    // With the desktop's opener when app is empty. False, said so, when app did not start.
    bool open(const QString &app, const QString &argument) const;
    void question(const QString &message, Step confirmStep, const QString &confirmKey,
                  const QString &cancelKey) const;

    TiShortcutEffects &FEffects;
    QString FAnswerTarget;
    QString FRecord;
};
