// One long line of short items ("a,a,a,..."), read by the line reader alone, by the
// datalogger viewer's day-file reader and by the activity-log viewer's reader. Reports per
// case the time and the peak memory the reading added to the process (its high-water mark is
// reset before each case). Goal: both grow in step with the line's length, or less.
//
//   bench-longlines [MB ...]     (the line's lengths, default 12 25 50 100)
#include "platform/textfile.h"
#include "records/histolist.h"
#include "records/lecturetable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// A field of /proc/self/status in KiB.
qint64 statusKiB(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Runs one case on the file: seconds and the peak memory it added, in MB.
void measure(const char *what, const QString &path, qint64 lineBytes, const std::function<QString(QFile &)> &read)
{
    malloc_trim(0); // what the case before freed leaves the process
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    const bool resetOk = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    reset.close();
    const qint64 before = statusKiB("VmRSS");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const QString result = read(f);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const qint64 peak = statusKiB("VmHWM");
    std::printf("  %-22s %6.1f MB line  %8.3f s  %7.1f ns/byte  peak added %8.1f MB%s  (%s)\n", what,
                double(lineBytes) / 1e6, s, s * 1e9 / double(lineBytes), double(peak - before) / 1024.0,
                resetOk ? "" : " (high-water mark not reset)", qPrintable(result));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {12, 25, 50, 100};
    QTemporaryDir dir;
    std::printf("one line of \"a,a,a,...\" (MB = 10^6 bytes), read from a file\n");
    for (int mb : sizes) {
        const qint64 bytes = qint64(mb) * 1'000'000;
        const QString line = dir.filePath(QStringLiteral("line")), day = dir.filePath(QStringLiteral("day.cvs"));
        {
            // Written a block at a time: the bench's own copy of the line would count as the readers'.
            QFile l(line), d(day);
            if (!l.open(QIODevice::WriteOnly) || !d.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "cannot write in %s\n", qPrintable(dir.path()));
                return 2;
            }
            d.write("00:00:41,14.08.2021\r\n \r\n");
            const QByteArray block = QByteArray("a,").repeated(32 * 1024);
            for (qint64 n = 0; n < bytes; n += block.size()) {
                const QByteArray part = block.left(qsizetype(std::min<qint64>(block.size(), bytes - n)));
                l.write(part);
                d.write(part);
            }
            d.write("\r\n");
        }
        measure("line reader", line, bytes, [](QFile &f) {
            textfile::LineReader reader(f);
            QByteArray got;
            qint64 lines = 0, length = 0;
            while (reader.next(got)) {
                ++lines;
                length += got.size();
            }
            return QStringLiteral("%1 line of %2 bytes").arg(lines).arg(length);
        });
        measure("day-file reader", day, bytes, [](QFile &f) {
            const LectureDatalog l = lireDatalog(f);
            return QStringLiteral("%1 rows, %2")
                .arg(l.NbLignesDatalog - 3)
                .arg(l.lignesAbimees.empty() ? QStringLiteral("no damaged line")
                                             : QStringLiteral("line %1 of %2 items")
                                                   .arg(l.lignesAbimees.front().first)
                                                   .arg(l.lignesAbimees.front().second));
        });
        measure("activity-log reader", line, bytes, [](QFile &f) {
            const ChargementHisto c = lireHisto(f, QStringLiteral("  "));
            return QStringLiteral("%1 items read%2").arg(c.NbLignesHisto).arg(c.limiteAtteinte ? QStringLiteral(", limit") : QString());
        });
    }
    return 0;
}
