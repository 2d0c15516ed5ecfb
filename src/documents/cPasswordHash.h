#pragma once

#include <QString>

// Stored form of a map password: an Argon2id string, never the password itself. Older
// maps may still hold a plain password, which is compared as it is.
namespace PasswordHash {

bool isHashed(const QString &stored);
// The empty text for an empty password (the map has none); otherwise a fresh hash.
QString storedForm(const QString &password);
bool matches(const QString &typed, const QString &stored);

} // namespace PasswordHash
