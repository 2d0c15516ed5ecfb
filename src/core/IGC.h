#pragma once

// An object released later through the deferred-release queue (App::GCAdd). Holding a
// pointer does not keep it alive; only Free destroys it.
class TiGC
{
public:
    virtual ~TiGC() = default;

    virtual bool getCanFree() const = 0;
    // True starts the release.
    virtual void setCanFree(bool aValue) = 0;
    // Stops and releases the object's own timers.
    virtual void ClearReferences() = 0;
    virtual void Free() = 0;
};
