// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cAppGC.h"

#include "core/IGC.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace App {

namespace {

constexpr int ReleaseDelayMs = 10;

std::vector<TiGC *> &queue()
{
    static std::vector<TiGC *> objects;
    return objects;
}

// The objects being released right now.
std::vector<TiGC *> &batch()
{
    static std::vector<TiGC *> objects;
    return objects;
}

QTimer *timer = nullptr;
bool busy = false;

void release()
{
    if (timer) {
        timer->stop();
        timer->deleteLater();
        timer = nullptr;
    }
    // Objects freed here may queue others; those wait for the next arming. One may also
    // destroy another of the batch, which then leaves it (see ~TiGC).
    batch() = std::exchange(queue(), {});
    for (std::size_t i = 0; i < batch().size(); ++i) {
        if (TiGC *current = std::exchange(batch()[i], nullptr))
            current->Free();
    }
    batch().clear();
    busy = false;
}

} // namespace

void GCAdd(TiGC *aValue)
{
    if (!aValue)
        return;
    aValue->ClearReferences();
    auto &objects = queue();
    if (std::find(objects.cbegin(), objects.cend(), aValue) == objects.cend())
        objects.push_back(aValue);
}

void GCFreeAll()
{
    if (!timer) {
        timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, release);
    }
    timer->setInterval(ReleaseDelayMs);
    busy = true;
    timer->start();
}

bool GCBusy() { return busy; }

} // namespace App

TiGC::~TiGC()
{
    auto &queued = App::queue();
    queued.erase(std::remove(queued.begin(), queued.end(), this), queued.end());
    std::replace(App::batch().begin(), App::batch().end(), this, static_cast<TiGC *>(nullptr));
}
