// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include "common/TestHome.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

void ignore(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

const TestHome &fuzzHome()
{
    static const bool quiet = [] {
        // Millions of runs would flood the terminal with the code's own debug lines.
        qInstallMessageHandler(ignore);
        Tx::setMsgBoxHandler([](const QString &) {});
        // The log writer first, so that it outlives the home, which flushes it when it goes.
        Tx::logFlush();
        return true;
    }();
    Q_UNUSED(quiet);
    static const TestHome home;
    return home;
}

void fuzzFail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, qPrintable(detail));
    std::abort();
}
