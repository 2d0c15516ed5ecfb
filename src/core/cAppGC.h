#pragma once

#include <QString>

class QObject;
class TiGC;

// Deferred release: objects that close from inside their own handlers are freed on a
// later turn of the event loop, by a 10 ms timer.
namespace App {

int GCAdd(TiGC *aValue, const QString &aOptions);
// Arms the release timer; with "waitforend" returns only once the queue was emptied.
int GCFreeAll(const QString &aOptions);
void GCTimerTimer(QObject *Sender);
void GCWaitForEnd(const QString &aOptions);

} // namespace App
