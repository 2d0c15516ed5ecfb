// SPDX-License-Identifier: GPL-3.0-or-later
// One write of Keyloft's in a process of its own, so that a test can run it under limits it
// would not put on itself:
//   fault_writer settings KEY VALUE   the settings file
//   fault_writer extract ZIP FOLDER   an archive unpacked
//   fault_writer log TEXT             one log line, written at once
// Exits 0 when the write went through, 1 when Keyloft reported that it failed.
#include "core/cApp.h"
#include "core/cTx.h"
#include "localization/cTxZip.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.value(0);
    if (command == QStringLiteral("settings") && args.size() == 3)
        return App::IniWrite(args.at(1), args.at(2)) ? 0 : 1;
    if (command == QStringLiteral("extract") && args.size() == 3)
        return Tx::ZipExtractAllZipFile(args.at(1), args.at(2)) ? 0 : 1;
    if (command == QStringLiteral("log") && args.size() == 2) {
        Tx::logadd(args.at(1));
        Tx::logFlush();
        return 0;
    }
    return 2;
}
