// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <type_traits>
#include <utility>

// Installs a test's hook through a setter that returns the one before, and puts that one back
// when it goes: also when a failed check returns from the test early.
template<typename Hook>
class ScopedHook
{
public:
    using Setter = Hook (*)(Hook);

    ScopedHook(Setter install, std::type_identity_t<Hook> hook)
        : m_install(install)
        , m_saved(install(std::move(hook)))
    { }
    ~ScopedHook() { m_install(std::move(m_saved)); }
    ScopedHook(const ScopedHook &) = delete;
    ScopedHook &operator=(const ScopedHook &) = delete;

private:
    Setter m_install;
    Hook m_saved;
};
