#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh home for one test: HOME and the XDG folders point into a temporary folder that
// is removed afterwards, so no test sees another's files or the user's own.
class TestHome
{
public:
    TestHome();
    ~TestHome();

    QString path() const { return m_dir.path(); }
    // An absolute path inside the home.
    QString file(const QString &relative) const { return m_dir.filePath(relative); }
    // Puts Keyloft's own message files into the resources folder, as an unpacked pack would.
    void installMessageFiles() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_savedHome;
};
