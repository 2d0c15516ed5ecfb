#pragma once

#include <QByteArray>
#include <QString>

// Raw file access for tests that look at or plant exact bytes.
QByteArray readBytes(const QString &path);
// Creates the folder chain first; true when every byte was written.
bool writeBytes(const QString &path, const QByteArray &bytes);
// Where render tests leave their pictures for people to look at: renders/ in the build
// folder, created when missing.
QString renderFolder();
