#include "documents/cPasswordHash.h"

#include <sodium.h>

namespace PasswordHash {

namespace {

const QString hashPrefix = QStringLiteral("$argon2id$");

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Composed and decomposed spellings of the same password must match.
QByteArray normalised(const QString &password)
{
    return password.normalized(QString::NormalizationForm_C).toUtf8();
}

} // namespace

bool isHashed(const QString &stored) { return stored.startsWith(hashPrefix); }

QString storedForm(const QString &password)
{
    if (password.isEmpty() || !sodiumReady())
        return QString();
    const QByteArray bytes = normalised(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool matches(const QString &typed, const QString &stored)
{
    if (!isHashed(stored))
        return typed == stored;
    if (!sodiumReady())
        return false;
    const QByteArray bytes = normalised(typed);
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), quint64(bytes.size()))
        == 0;
}

} // namespace PasswordHash
