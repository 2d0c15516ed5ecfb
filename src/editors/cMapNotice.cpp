// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/cMapNotice.h"

#include "documents/cMap.h"
#include "localization/cLanguages.h"
#include "localization/cMessageIds.h"
#include "toolkit/cTxBox.h"

#include <QFileInfo>

namespace MapNotice {

namespace {

QString naming(int aMessage, const TMap &aMap)
{
    // Replaces [p1] with the file's name only, without its folder, HTML-escaped so that a name
    // such as "a<b>.map" shows as written in the message box.
    return App::msg(aMessage).replace(QStringLiteral("[p1]"),
                                      QFileInfo(aMap.FullFilePath()).fileName().toHtmlEscaped());
}

} // namespace

QString refused(const TMap &aMap)
{
    // Only NotAFile and TooLarge have their own message; None, NoMap and anything else get the
    // general one.
    switch (aMap.LoadRefusal()) {
    case TMap::Refusal::NotAFile:
        return naming(Msg::MapNotAFile, aMap);
    case TMap::Refusal::TooLarge:
        return naming(Msg::MapTooLarge, aMap);
    case TMap::Refusal::None:
    case TMap::Refusal::NoMap:
        break;
    }
    return naming(Msg::MapNotOpened, aMap);
}

void written(TMap &aMap)
{
    // Only a Merged check gives a notice; any other outcome says nothing.
    if (aMap.TakeFileCheck() == TMap::FileCheck::Merged)
        Tx::boxInfo(naming(Msg::MapWrittenElsewhere, aMap));
}

void notWritten(TMap &aMap, int aMessage)
{
    // NoMap gets the message naming the file; every other outcome gets the caller's aMessage.
    Tx::boxAlert(aMap.TakeFileCheck() == TMap::FileCheck::NoMap ? naming(Msg::MapNoLongerAMap, aMap)
                                                                : App::msg(aMessage));
}

} // namespace MapNotice
