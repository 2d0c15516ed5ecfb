// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ScopedEnv.h"

#include <QString>
#include <QTemporaryDir>

// A fresh home for one test: HOME and the XDG folders point into a temporary folder that
// is removed afterwards, so no test sees another's files or the user's own.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome &) = delete;
    TestHome &operator=(const TestHome &) = delete;

    QString path() const { return m_dir.path(); }
    // An absolute path inside the home.
    QString file(const QString &relative) const { return m_dir.filePath(relative); }
    // Puts Keyloft's own message files into the resources folder, and their version into the
    // settings, as the pack built into Keyloft does.
    void installMessageFiles() const;

private:
    QByteArray inside(const QString &relative) const { return file(relative).toUtf8(); }

    QTemporaryDir m_dir;
    ScopedEnv m_home { "HOME", m_dir.path().toUtf8() };
    ScopedEnv m_dataHome { "XDG_DATA_HOME", inside(QStringLiteral(".local/share")) };
    ScopedEnv m_configHome { "XDG_CONFIG_HOME", inside(QStringLiteral(".config")) };
    ScopedEnv m_cacheHome { "XDG_CACHE_HOME", inside(QStringLiteral(".cache")) };
    ScopedEnv m_runtimeDir { "XDG_RUNTIME_DIR", inside(QStringLiteral(".runtime")) };
    ScopedEnv m_email { "EMAIL", QByteArray() };
    // The session's language, which the first start offers first: none in particular.
    ScopedEnv m_lcAll { "LC_ALL", QByteArray() };
    ScopedEnv m_lcMessages { "LC_MESSAGES", QByteArray() };
    ScopedEnv m_lang { "LANG", QByteArray("C.UTF-8") };
    // No service: a test that wants one starts it. Set empty rather than unset, so that an
    // address the build was given is not used either.
    ScopedEnv m_serviceUrl { "KEYLOFT_SERVICE_URL", QByteArray("") };
};
