// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An object released later through the deferred-release queue (App::GCAdd). Holding a
// pointer does not keep it alive; only Free destroys it.
class TiGC
{
public:
    // Leaves the queue too: an owner may destroy a queued object before its release.
    virtual ~TiGC();

    virtual bool getCanFree() const = 0;
    // True starts the release.
    virtual void setCanFree(bool aValue) = 0;
    // Stops and releases the object's own timers.
    virtual void ClearReferences() = 0;
    virtual void Free() = 0;
};
