#pragma once

#include <functional>
#include <memory>

class QString;
class QWidget;
class TMap;

// A map from elsewhere opens only once the user has seen what its shortcuts can do: one
// made by someone else (its creator is not the user's e-mail address) that is not among
// the recent maps.
class TMapTrust
{
public:
    static bool Foreign(const TMap &aMap);
    // Hands aMap to aShow at once, or, for a map from elsewhere, once the user accepted its
    // preview; a declined map's path goes to aDeclined.
    static void Open(QWidget *aOwner, std::unique_ptr<TMap> aMap,
                     std::function<void(std::unique_ptr<TMap>)> aShow,
                     std::function<void(const QString &)> aDeclined);
};
