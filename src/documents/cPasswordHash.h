// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QObject;
class QThreadPool;

// Stored form of a map password: an Argon2id string, never the password itself. Older
// maps may still hold a plain password, which is compared as it is.
namespace PasswordHash {

bool isHashed(const QString &stored);
// The empty text for an empty password (the map has none); otherwise a fresh hash.
QString storedForm(const QString &password);
bool matches(const QString &typed, const QString &stored);

// The same two on a worker thread: a hash takes a noticeable time and much memory, and the
// window must not freeze meanwhile. done runs later on the interface thread, and not at all
// once context is gone.
void storedFormLater(QObject *context, const QString &password,
                     std::function<void(const QString &stored)> done);
void matchesLater(QObject *context, const QString &typed, const QString &stored,
                  std::function<void(bool matches)> done);
// How many hashes and checks went to the worker thread so far: tests count them.
int WorkHandedOver();
// The worker thread, the application's own: not Qt's shared pool, which painting uses too.
QThreadPool *Workers();

} // namespace PasswordHash
