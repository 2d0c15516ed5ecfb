// SPDX-License-Identifier: GPL-3.0-or-later
#include "localization/cMsgs.h"

#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "core/cTxMsgBox.h"
#include "localization/cMessageIds.h"

#include <optional>

namespace {

// Lines are split only at CR LF. A file with bare LF endings reads as a single line.
const QString crlf = QStringLiteral("\r\n");

// The number of a message line: an optional sign and decimal digits, nothing else.
std::optional<int> messageNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    // The bool converts to 1 when there is a sign, so "-12" is scanned from index 1. A lone "+"
    // then equals the size and is refused.
    const qsizetype start = text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-');
    if (start == text.size())
        return std::nullopt;
    // Only ASCII digits pass, so "1 2" or "0x10" is refused here.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    // toInt fails on overflow, for example "99999999999", which then gives no number.
    const int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool isMessageLine(QStringView line)
{
    // Lines starting with an apostrophe are comments. Blank lines and lines without '=' are
    // skipped without complaint.
    return !line.isEmpty() && line.front() != QLatin1Char('\'') && line.contains(QLatin1Char('='));
}

} // namespace

std::unique_ptr<TMsgs> TMsgs::Create(const QString &aFullFilePath, QString *aError)
{
    auto msgs = std::make_unique<TMsgs>();
    msgs->FFullFilePath = aFullFilePath;
    // The path is set before Refresh, which reads it. On failure the object is dropped and aError
    // holds the reason.
    if (!msgs->Refresh(aError))
        return nullptr;
    return msgs;
}

// Negative numbers, numbers past the table, and gaps the file never defined all give the empty
// text.
QString TMsgs::Msg(int Id) const { return Id >= 0 && Id < FMsgs.size() ? FMsgs.at(Id) : QString(); }

TMsgs::LoadFromFile_ TMsgs::LoadFromFile(const QString &fullFilePath, QString *aError)
{
    const auto fail = [&](const QString &text) {
        if (aError)
            *aError = text;
        return CantLoadFile;
    };
    if (!Tx::fileExists(fullFilePath))
        return fail(QStringLiteral("Doesn't exist : ") + fullFilePath);
    QString content;
    if (FileUTF8::loadFromFile(fullFilePath, content) != FileUTF8::LoadFromFile_OK)
        return fail(QStringLiteral("Enable to load : ") + fullFilePath);

    const QString header = QStringLiteral("Enable to load resource file : ") + fullFilePath + crlf;
    // Nothing is stored in FMsgs until every line has passed. A failing file leaves the table as
    // it was before this call.
    const QStringList lines = content.split(crlf);
    struct Entry
    {
        int number;
        QString text;
    };
    std::vector<Entry> entries;
    int previous = 0;
    int highest = 0;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (!isMessageLine(line))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const std::optional<int> number = messageNumber(QStringView(line).first(equals));
        if (!number || *number > MaxMessageNumber) {
            const QString text =
                header + QStringLiteral("No way to convert into integer prefix at : ") + line;
            Tx::msgBox(text);
            return fail(text);
        }
        // Order is enforced only once a positive number was seen. Example: 3, 4, 4 fails on the
        // second 4, while 0 followed by 0 passes.
        if (*number <= previous && previous > 0) {
            const QString ending =
                QStringLiteral("Doesn't respect ascending order in messages at : ") + line;
            Tx::msgBox(header + ending);
            return fail(header + QLatin1Char(' ') + ending);
        }
        previous = *number;
        highest = std::max(highest, *number);
        // Only the first '=' splits the line; any later '=' stays in the text, which is trimmed.
        entries.push_back({ *number, line.sliced(equals + 1).trimmed() });
    }

    // The table has highest+1 slots, and gaps stay empty. For 3, 4 and 390 that gives 391 slots; a
    // file without messages gives one empty slot.
    FMsgs = QStringList(highest + 1, QString());
    for (const Entry &entry : entries) {
        // Negative numbers pass the checks but have no place in the table.
        if (entry.number >= 0)
            FMsgs[entry.number] = entry.text;
    }
    // FLanguageId and the path change only after a full success.
    FLanguageId = Msg(Msg::LanguageId);
    FFullFilePath = fullFilePath;
    return LoadFromFile_OK;
}

bool TMsgs::Refresh(QString *aError)
{
    // Clearing first means a failed reload leaves an empty table. An empty path counts as success
    // with no texts.
    FMsgs.clear();
    if (FFullFilePath.isEmpty())
        return true;
    return LoadFromFile(FFullFilePath, aError) == LoadFromFile_OK;
}
