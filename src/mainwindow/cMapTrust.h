// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TMap;

// Shortcuts that can do harm run only once the user has seen them in their map, whoever the
// map says made it: a map opens, and such a shortcut runs, after the preview of those not
// seen there yet.
class TMapTrust
{
public:
    // What the password prompt's answer for a map opens.
    struct PasswordAnswer
    {
        // The map, when the prompt found the typed password right against the stored form
        // that its file still holds; else null.
        std::unique_ptr<TMap> map;
        // The map file the answer names, when it exists and does not open.
        QString refusedPath;
    };
    // aAnswer: the prompt's answer record (PasswordKey).
    static PasswordAnswer PasswordAnswered(const QString &aAnswer);
    // Hands aMap to aShow at once, or once the user accepted the preview of its risky
    // shortcuts not seen yet; a declined map's path goes to aDeclined.
    static void Open(QWidget *aOwner, std::unique_ptr<TMap> aMap,
                     std::function<void(std::unique_ptr<TMap>)> aShow,
                     std::function<void(const QString &)> aDeclined);
    // aRecord is a shortcut of the open map not seen there: aAccepted runs once the user
    // accepted its preview.
    static void Run(QWidget *aOwner, const QString &aRecord, std::function<void()> aAccepted);
};
