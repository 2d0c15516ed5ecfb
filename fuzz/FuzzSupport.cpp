#include "FuzzSupport.h"

#include "common/TestHome.h"
#include "core/cTxMsgBox.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

const TestHome &fuzzHome()
{
    static const TestHome *home = [] {
        // Millions of runs would flood the terminal with the code's own debug lines.
        qInstallMessageHandler(quiet);
        Tx::setMsgBoxHandler([](const QString &) {});
        return new TestHome;
    }();
    return *home;
}

void fuzzFail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz check failed: %s %s\n", what, qPrintable(detail));
    std::abort();
}
