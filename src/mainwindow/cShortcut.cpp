#include "mainwindow/cShortcut.h"

#include "core/cApp.h"
#include "core/cAppWindow.h"
#include "core/cFileUTF8.h"
#include "core/cTx.h"
#include "documents/cAppMap.h"
#include "documents/cJson.h"
#include "documents/cMap.h"
#include "execution/cParameters.h"
#include "execution/cTxClipboard.h"
#include "execution/u_localFile.h"
#include "execution/u_urlOpen.h"
#include "localization/cLanguages.h"
#include "mainwindow/cAppEditors.h"
#include "mainwindow/cShortcutGlyph.h"
#include "toolkit/cTank.h"
#include "toolkit/cTxBox.h"
#include "toolkit/cTxCommand.h"

#include <QApplication>
#include <QDateTime>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QThread>

namespace {

constexpr int RightGap = 30;
constexpr uint32_t TitleColor = 0xFFFFFFFF;
constexpr uint32_t DetailsColor = 0xFFDDDDDD;

bool flag(const TJson &record, const char *key)
{
    return record.DataGet(QString::fromLatin1(key)) == QStringLiteral("-1");
}

QString text(const TJson &record, const char *key)
{
    return record.DataGet(QString::fromLatin1(key));
}

// Placeholders are replaced only in texts that hold one.
QString substitute(const QString &value)
{
    return App::ParameterExists(value) ? App::ParametersApply(value) : value;
}

// The targets of the open action, placeholders replaced.
QStringList openTargets(const TJson &record)
{
    QString list = text(record, "open").trimmed();
    while (list.endsWith(QLatin1Char(';')))
        list.chop(1);
    QStringList targets;
    for (QString entry : list.split(QLatin1Char(';')))
        targets.append(substitute(entry.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'))));
    return targets;
}

// A local file runs what the map wrote, and a program of the map's choosing may run what it
// is handed: both run the map's code.
bool runsCode(const TJson &record)
{
    return flag(record, "localfileexecuteinbash")
        || (flag(record, "opendo") && flag(record, "openappopening"));
}

// A message whose [p1] shows a value from the map as text, never as markup.
QString withValue(QString message, const QString &value)
{
    return message.replace(QStringLiteral("[p1]"), value.toHtmlEscaped());
}

bool securityMessagesOn()
{
    const TMap *map = App::CurrentMap();
    return map && map->SecurityMessagesShow();
}

int titleHeight() { return App::Constant(QStringLiteral("titleheight")); }

} // namespace

TShortcut::TShortcut(QWidget *AOwner)
    : TMyButton(AOwner)
{
    setAcceptDrops(true);
    setObjectName(QStringLiteral("shortcut")
                  + QString::number(QRandomGenerator::global()->bounded(2147483647)));
}

void TShortcut::setTitle(const QString &aTitle)
{
    FTitleText = substitute(aTitle);
    Resize();
}

void TShortcut::setDetails(const QString &aDetails)
{
    FDetailsText = substitute(aDetails);
    Resize();
}

void TShortcut::setGlyphColor(uint32_t aColor)
{
    FGlyphColor = aColor;
    update();
}

void TShortcut::setReadOnly(bool aReadOnly)
{
    FReadOnly = aReadOnly;
    update();
}

void TShortcut::Resize() { update(); }

QString TShortcut::InnerActionName() const { return SettingsVisible() ? App::msg(28) : QString(); }

void TShortcut::InnerAction()
{
    if (SettingsVisible())
        App::ShortcutSettingsShow(this);
}

// Titles and details are drawn here rather than as child labels: a map of thousands of
// tiles rebuilds several times faster.
void TShortcut::Paint(QPainter &painter)
{
    // Over the settings button only the button lights up.
    const bool settingsLit = settingsHovered();
    const uint32_t tileColor = settingsLit ? FBackgroundColor : FBackgroundColorCur;
    QPainterPath background;
    background.addRoundedRect(QRectF(0, 0, width() - RightGap, height()), 2, 2);
    painter.fillPath(background, QColor::fromRgba(tileColor));

    const int x = GlyphSize + 10;
    const int textWidth = width() - GlyphSize - 74;
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(TitleColor));
    const QRect titleArea(x, FDetailsText.isEmpty() ? 7 : 1, textWidth, titleHeight());
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(FTitleText, Qt::ElideRight, textWidth));

    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(DetailsColor));
    const QRect detailsArea(x, titleHeight() - 7, textWidth, height() - titleHeight());
    painter.drawText(detailsArea, Qt::AlignLeft | Qt::AlignTop,
                     painter.fontMetrics().elidedText(FDetailsText, Qt::ElideRight, textWidth));

    painter.save();
    painter.translate(GlyphRect().topLeft());
    TShortcutGlyph::paintGlyph(painter, GlyphSize, FGlyphColor, tileColor, FShortcutStr);
    painter.restore();

    TTank *tank = Tank();
    if (SettingsVisible() && tank) {
        QPainterPath square;
        square.addRoundedRect(SettingsRect(), 2, 2);
        uint32_t squareColor = 0xFF000000;
        if (settingsLit)
            squareColor = FPressed == Pressed::Settings ? PressedColor : HoverColor;
        painter.fillPath(square, QColor::fromRgba(squareColor));
        const QRect picture = SettingsRect().adjusted(2, 2, -2, -2);
        painter.drawPixmap(picture.topLeft(),
                           *tank->GetBitmapSized(QStringLiteral("settings"), picture.width()));
    }
}

void TShortcut::settingsHoverTrack(const QPoint &position)
{
    const bool over = SettingsRect().contains(position);
    if (over == FOverSettings)
        return;
    FOverSettings = over;
    update();
}

// The settings button's look needs the pointer's position, so the tile tracks the mouse,
// but only while the pointer is inside: tracking on every tile slows the view's rebuild.
void TShortcut::enterEvent(QEnterEvent *event)
{
    setMouseTracking(true);
    settingsHoverTrack(event->position().toPoint());
    TMyButton::enterEvent(event);
}

void TShortcut::leaveEvent(QEvent *event)
{
    setMouseTracking(false);
    FOverSettings = false;
    TMyButton::leaveEvent(event);
}

void TShortcut::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint position = event->position().toPoint();
    FPressPosition = position;
    settingsHoverTrack(position);
    if (GlyphRect().contains(position)) {
        FPressed = Pressed::Glyph;
    } else if (SettingsVisible() && SettingsRect().contains(position)) {
        FPressed = Pressed::Settings;
        update();
    } else {
        FPressed = Pressed::Tile;
        TMyButton::mousePressEvent(event);
    }
}

void TShortcut::mouseMoveEvent(QMouseEvent *event)
{
    settingsHoverTrack(event->position().toPoint());
    TMyButton::mouseMoveEvent(event);
    // A read-only map keeps its order.
    if (FPressed != Pressed::Glyph || FReadOnly || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - FPressPosition).manhattanLength()
            < QApplication::startDragDistance())
        return;
    FPressed = Pressed::None;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(TShortcutGlyph::MimeType), objectName().toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(grab(GlyphRect()));
    drag->exec(Qt::MoveAction);
}

void TShortcut::mouseReleaseEvent(QMouseEvent *event)
{
    const Pressed pressed = std::exchange(FPressed, Pressed::None);
    const bool inside = rect().contains(event->position().toPoint());
    if (pressed == Pressed::Tile)
        TMyButton::mouseReleaseEvent(event);
    if (pressed != Pressed::Settings)
        return;
    update();
    if (inside && SettingsRect().contains(event->position().toPoint()))
        App::ShortcutSettingsShow(this);
}

// Only a glyph takes a dropped glyph, and only on a map that may change.
void TShortcut::dragEnterEvent(QDragEnterEvent *event)
{
    if (!FReadOnly && event->mimeData()->hasFormat(QString::fromLatin1(TShortcutGlyph::MimeType)))
        event->acceptProposedAction();
}

void TShortcut::dragMoveEvent(QDragMoveEvent *event)
{
    if (!FReadOnly && GlyphRect().contains(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TShortcut::dropEvent(QDropEvent *event)
{
    if (FReadOnly || !GlyphRect().contains(event->position().toPoint()))
        return;
    const QString sourceName =
        QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(TShortcutGlyph::MimeType)));
    auto *source = qobject_cast<TShortcut *>(Tx::FmxObjectByName(sourceName, App::MainForm()));
    if (!source)
        return;
    event->acceptProposedAction();
    dropped(source, this);
}

std::unique_ptr<TJson> TShortcut::parse() const
{
    if (FJsonString.isEmpty())
        return nullptr;
    QThread::msleep(1);
    return std::make_unique<TJson>(FJsonString);
}

QString TShortcut::questionButtons(const QString &confirmProc, const QString &confirmKey,
                                   const QString &cancelKey) const
{
    TJson buttons;
    Tx::addcommand(buttons, objectName(), confirmProc, App::msg(16), QString(), confirmKey);
    Tx::addcommand(buttons, objectName(), QString(), App::msg(17), QString(), cancelKey);
    return buttons.JSonString();
}

void TShortcut::sendToSelf(const QString &aProcName)
{
    Tx::CommandExecute(objectName(), aProcName, QString(), QString());
}

void TShortcut::selfClick(QObject *)
{
    if (!acceptClick() || FDisabled)
        return;
    const std::unique_ptr<TJson> parsed = parse();
    if (!parsed)
        return;
    const TJson &record = *parsed;
    // Return cancels here: a stray key must not confirm running a script.
    if (flag(record, "executeinbash") && securityMessagesOn())
        Tx::boxQuestion(
            App::msg(58),
            questionButtons(QStringLiteral("clickfinal"), QString(), QStringLiteral("RETURN")));
    else
        ConfirmationShow();
}

void TShortcut::Shortcut(const QString &aShortcutStr)
{
    if (aShortcutStr.toUpper() == FShortcutStr.toUpper())
        ConfirmationShow();
}

void TShortcut::CommandExecute(const QString &, const QString &aProcName, const QString &)
{
    if (aProcName == QStringLiteral("clickfinal"))
        ConfirmationShow();
    else if (aProcName == QStringLiteral("execute"))
        execute();
    else if (aProcName == QStringLiteral("executeshowinfo"))
        executeShowInfo();
    else if (aProcName == QStringLiteral("executenow"))
        ActionsExecute();
}

void TShortcut::ConfirmationShow()
{
    const std::unique_ptr<TJson> parsed = parse();
    if (!parsed)
        return;
    const TJson &record = *parsed;
    if (!flag(record, "confirmationdialog")) {
        sendToSelf(QStringLiteral("execute"));
        return;
    }
    QString question = App::msg(81);
    // A shared map's title is text: markup in it must not become a link in the question.
    question.replace(QStringLiteral("[p1]"), text(record, "title").toHtmlEscaped());
    Tx::boxQuestion(question,
                    questionButtons(QStringLiteral("execute"), QStringLiteral("RETURN"),
                                    QStringLiteral("ESCAPE")));
}

void TShortcut::execute()
{
    const std::unique_ptr<TJson> parsed = parse();
    if (!parsed)
        return;
    const TJson &record = *parsed;
    if (runsCode(record) && securityMessagesOn()) {
        Tx::boxQuestion(App::msg(58),
                        questionButtons(QStringLiteral("executeshowinfo"), QStringLiteral("RETURN"),
                                        QStringLiteral("ESCAPE")));
        return;
    }
    sendToSelf(QStringLiteral("executeshowinfo"));
}

void TShortcut::executeShowInfo()
{
    const TJson record(FJsonString);
    const QString info = substitute(text(record, "showinfocontent"));
    if (flag(record, "showinfo"))
        Tx::boxInfo(info);
    ActionsExecute();
}

void TShortcut::ActionsExecute()
{
    const std::unique_ptr<TJson> parsed = parse();
    if (!parsed)
        return;
    const TJson &record = *parsed;

    // The map's targets and extension are checked before anything at all is done.
    const QStringList targets = flag(record, "opendo") ? openTargets(record) : QStringList();
    for (const QString &target : targets) {
        if (!urlTargetArgument(target)) {
            Tx::boxAlert(withValue(App::msg(165), target));
            return;
        }
    }
    const bool localFile = flag(record, "localfileexecuteinbash");
    const QString extension = text(record, "localfileextension");
    const std::optional<QString> suffix = localFileSuffix(extension);
    if (localFile && !suffix) {
        Tx::boxAlert(withValue(App::msg(164), extension.trimmed()));
        return;
    }

    if (flag(record, "clipboardpastedo"))
        Tx::copyString(substitute(text(record, "clipboardpastetext")));

    if (flag(record, "opendo")) {
        const QString app = flag(record, "openappopening")
            ? substitute(text(record, "openappfullfilepath"))
            : QString();
        for (const QString &target : targets)
            urlOpenWithApp(app, target);
    }

    if (localFile) {
        QByteArray content = substitute(text(record, "localfilecontent")).toUtf8();
        if (!flag(record, "localfilenobom"))
            content.prepend(FileUTF8::ByteOrderMark);
        const QString stem = QStringLiteral("file")
            + Tx::FormatDateInternalPattern(QDateTime::currentDateTime()) + QLatin1Char('-');
        const QString path = localFileCreate(App::TempPath(), stem, *suffix, content);
        if (path.isEmpty()) {
            Tx::boxAlert(withValue(App::msg(166), App::TempPath()));
            return;
        }
        fileMakeExecutable(path);
        urlOpenWithApp(flag(record, "localfileappopening")
                           ? substitute(text(record, "localfileappfullfilepath"))
                           : QString(),
                       path);
    }

    if (flag(record, "afteractioninimize")) {
        if (auto *window = qobject_cast<QWidget *>(App::MainForm()))
            window->showMinimized();
    }
    if (flag(record, "afteractionclose")) {
        // Whatever was put on the clipboard must outlive Keyloft.
        Tx::ClipboardHandOver();
        // Posted, so that the current event ends before the event loop does.
        QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    }
}

void TShortcut::dropped(TShortcut *source, TShortcut *target)
{
    TMap *map = App::CurrentMap();
    if (map
        && App::ShortcutMapChanged(*map, source->Id(), target->Id()) != FileUTF8::WriteToFile_OK)
        Tx::boxAlert(App::msg(170));
}
