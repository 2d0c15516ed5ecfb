// The start-up floor: a bare window of 200 plain tiles. At its first paint it prints the ms
// since the process started and its peak memory, then exits. Used by bench/startup.sh.
#include "floortile.h"

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// The kernel's record of the process start, so that loading the libraries counts.
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which may hold blanks, start after the last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

QByteArray peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QByteArray();
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed();
    }
    return QByteArray();
}

class FloorWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_painted)
            return;
        m_painted = true;
        // The tiles paint in the same pass, after this window.
        QTimer::singleShot(0, this, [] {
            std::printf("first paint %.1f ms, VmHWM %s\n", msSinceProcessStart(),
                        peakMemoryKb().constData());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    FloorWindow window;
    window.resize(580, 790);
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.setAutoFillBackground(true);
    auto *area = new QScrollArea(&window);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setGeometry(0, 0, window.width() - 2, window.height());
    auto *content = new QWidget;
    FloorTile::fillColumns(content, 200, window.size(), area->size());
    area->setWidget(content);
    window.show();
    return application.exec();
}
