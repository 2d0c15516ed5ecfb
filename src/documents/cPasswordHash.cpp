// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/cPasswordHash.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <sodium.h>

#include <atomic>

namespace PasswordHash {

namespace {

const QString hashPrefix = QStringLiteral("$argon2id$");
std::atomic<int> handedOver { 0 };

bool sodiumReady()
{
    // sodium_init runs once, on the first call from any thread; it returns 1 when libsodium was
    // already set up, so anything from zero up counts as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Composed and decomposed spellings of the same password must match.
QByteArray normalised(const QString &password)
{
    // Normalisation Form C makes "é" typed as one code point and "e" plus a combining accent give
    // the same UTF-8 bytes, and so the same hash.
    return password.normalized(QString::NormalizationForm_C).toUtf8();
}

// Runs work on the workers and hands its result to done on the interface thread, through
// the pool: it waits for its work before it goes.
template<class Result>
void later(QObject *context, std::function<Result()> work, std::function<void(const Result &)> done)
{
    QThreadPool *pool = Workers();
    // Without a QCoreApplication there is no pool: the work never runs and done is never called.
    if (!pool)
        return;
    ++handedOver;
    pool->start(
        [pool, guard = QPointer<QObject>(context), work = std::move(work), done = std::move(done)] {
            // The result is computed on the worker and copied into a call queued to the pool's own
            // thread, the one that first called Workers, where done runs.
            QMetaObject::invokeMethod(
                pool,
                [guard, done, result = work()] {
                    // The QPointer turns null once context is destroyed, so a result arriving
                    // after that is dropped.
                    if (guard)
                        done(result);
                },
                Qt::QueuedConnection);
        });
}

} // namespace

bool isHashed(const QString &stored) { return stored.startsWith(hashPrefix); }

QString storedForm(const QString &password)
{
    // Empty also when libsodium cannot start, which looks the same as "no password".
    if (password.isEmpty() || !sodiumReady())
        return QString();
    const QByteArray bytes = normalised(password);
    char hash[crypto_pwhash_STRBYTES];
    // Each call draws a fresh random salt, so the same password gives a different string every
    // time; a nonzero return means hashing failed, for example for lack of memory.
    if (crypto_pwhash_str(hash, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool matches(const QString &typed, const QString &stored)
{
    // Plain stored passwords are compared exactly, without normalisation.
    if (!isHashed(stored))
        return typed == stored;
    if (!sodiumReady())
        return false;
    const QByteArray bytes = normalised(typed);
    const QByteArray hash = stored.toLatin1();
    // The stored string carries its own salt and cost settings, which verify reads back.
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size()))
        == 0;
}

void storedFormLater(QObject *context, const QString &password,
                     std::function<void(const QString &stored)> done)
{
    later<QString>(
        context, [password] { return storedForm(password); }, std::move(done));
}

void matchesLater(QObject *context, const QString &typed, const QString &stored,
                  std::function<void(bool matches)> done)
{
    later<bool>(
        context, [typed, stored] { return matches(typed, stored); },
        [done = std::move(done)](const bool &result) { done(result); });
}

int WorkHandedOver() { return handedOver; }

QThreadPool *Workers()
{
    static QPointer<QThreadPool> pool;
    // If the application is destroyed, its child pool goes with it and the QPointer clears, so a
    // later application gets a new pool.
    if (!pool && QCoreApplication::instance()) {
        pool = new QThreadPool(QCoreApplication::instance());
        // One at a time: each hash takes 64 MiB.
        pool->setMaxThreadCount(1);
    }
    return pool;
}

} // namespace PasswordHash
