// One long line of short items ("a,a,a,..."), read by the line reader alone, by the
// datalogger viewer's day-file reader and by the activity-log viewer's reader; then the same
// line as the first line of each settings file the start-up reads, of the files read later
// (Name.inc, SWord.inx, ConsignePW2.ini at a press on an LE's name) and of a datalogger
// choice file, each read by the program's own step. Reports per case the time and the peak
// memory the reading added to the process (its high-water mark is reset before each case).
// Goal: the viewers' time and memory grow in step with the line's length, or less; a
// settings or choice file within 1 s and 50 MB added, found damaged.
//
//   bench-longlines [MB ...]     (the line's lengths, default 12 25 50 100)
#include "longline.h"

#include "link/framecodec.h"
#include "maintenance/resetcodes.h"
#include "platform/drivec.h"
#include "platform/textfile.h"
#include "records/datalogline.h"
#include "records/histolist.h"
#include "records/lecturetable.h"
#include "files/datafolder.h"
#include "shell/login.h"
#include "files/startupfiles.h"
#include "state/module1.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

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

// Runs one case: seconds and the peak memory it added, in MB.
void measure(const char *what, qint64 lineBytes, const std::function<QString()> &read)
{
    malloc_trim(0); // what the case before freed leaves the process
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    const bool resetOk = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
    reset.close();
    const qint64 before = statusKiB("VmRSS");
    const auto t0 = std::chrono::steady_clock::now();
    const QString result = read();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const qint64 peak = statusKiB("VmHWM");
    std::printf("  %-26s %6.1f MB line  %8.3f s  %7.1f ns/byte  peak added %8.1f MB%s  (%s)\n", what,
                double(lineBytes) / 1e6, s, s * 1e9 / double(lineBytes), double(peak - before) / 1024.0,
                resetOk ? "" : " (high-water mark not reset)", qPrintable(result));
}

// The same on a file opened for the reader.
void measure(const char *what, const QString &path, qint64 lineBytes, const std::function<QString(QFile &)> &read)
{
    measure(what, lineBytes, [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? read(f) : QStringLiteral("cannot read ") + path;
    });
}

QString damage(bool damaged) { return damaged ? QStringLiteral("damaged") : QStringLiteral("NOT DAMAGED"); }

// A file the program reads, with the step that reads it; the step tells whether it found
// the file damaged.
struct SettingsCase {
    const char *name;
    QString windowsPath;
    std::function<QString()> read;
};

std::vector<SettingsCase> settingsCases()
{
    using namespace startupfiles;
    auto data = [](const char *name) { return M1.CheminDossier + QLatin1Char('\\') + QString::fromLatin1(name); };
    auto step = [](auto load) { return [load] { return damage(load().damaged); }; };
    auto withScratch = [](auto load) {
        return [load] {
            Scratch scratch;
            return damage(load(scratch).damaged);
        };
    };
    return {
        {"Param4LogStart.ini", data("Param4LogStart.ini"), step(loadParam4LogStart)},
        {"ConsignePW2.ini", data("ConsignePW2.ini"), step(loadConsignePW2)},
        {"AdressesFenetresStart.ini", data("AdressesFenetresStart.ini"), step(loadAdressesFenetresStart)},
        {"Level.LFC2b.ini", data("Level.LFC2b.ini"), step(loadLevelLFC2b)},
        {"Level.LFC3b.ini", data("Level.LFC3b.ini"), step(loadLevelLFC3b)},
        {"StatusHalogen.ini", data("StatusHalogen.ini"), step(loadStatusHalogen)},
        {"Consigne.ini", data("Consigne.ini"), withScratch(loadConsigne)},
        {"ConsSliderLCF.ini", data("ConsSliderLCF.ini"), withScratch([](Scratch &s) { return loadConsSliderLCF(s); })},
        {"CocheSelect.ini", data("CocheSelect.ini"), step(loadCocheSelect)},
        {"Coefficients2.ini", data("Coefficients2.ini"), step(loadCoefficients2)},
        {"ParamSt.ini", data("ParamSt.ini"), step(loadParamSt)},
        {"SHTConsigne.ini", data("SHTConsigne.ini"), withScratch(loadSHTConsigne)},
        {"SHTPCStatusHal.ini", data("SHTPCStatusHal.ini"), step(loadSHTPCStatusHal)},
        {"Name.inc (login)", passwords::passwordFile(), [] { return damage(!passwords::read()); }},
        {"SWord.inx (wear window)", resetcodes::codesFile(),
         [] { return damage(resetcodes::readCodes(drivec::toLocal(resetcodes::codesFile())).damaged); }},
        {"ConsignePW2.ini (LE name)", data("ConsignePW2.ini"),
         [data] {
             const auto set = codec::powerSetpointsOf(drivec::toLocal(data("ConsignePW2.ini")));
             return QStringLiteral("setpoints %1 ... %2").arg(set[0]).arg(set[7]);
         }},
        {"LE1CochesDatalog2.ini", data("LE1CochesDatalog2.ini"),
         [data] {
             const auto boxes = datalog::lireFichierCoches(drivec::toLocal(data("LE1CochesDatalog2.ini")));
             return boxes && *boxes == datalog::Coches{} ? QStringLiteral("every box off") : QStringLiteral("BOXES ON");
         }},
    };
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
    // Drive C: and the data folder in the temporary folder.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    M1.CheminDossier = QStringLiteral("C:\\Lamps");
    drivec::makeFolder(M1.CheminDossier);
    drivec::makeFolder(QStringLiteral("C:\\WINDOWS\\system32"));
    std::printf("one line of \"a,a,a,...\" (MB = 10^6 bytes), read from a file\n");
    for (int mb : sizes) {
        const qint64 bytes = qint64(mb) * 1'000'000;
        const QString line = dir.filePath(QStringLiteral("line")), day = dir.filePath(QStringLiteral("day.cvs"));
        {
            QFile l(line), d(day);
            if (!l.open(QIODevice::WriteOnly) || !d.open(QIODevice::WriteOnly) ||
                d.write("00:00:41,14.08.2021\r\n \r\n") < 0 || !writeLongLine(l, bytes) || !writeLongLine(d, bytes) ||
                d.write("\r\n") < 0) {
                std::fprintf(stderr, "cannot write in %s\n", qPrintable(dir.path()));
                return 2;
            }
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
        for (const SettingsCase &c : settingsCases()) {
            const QString local = drivec::toLocal(c.windowsPath);
            {
                QFile f(local);
                if (!f.open(QIODevice::WriteOnly) || !writeLongLine(f, bytes) || f.write("\r\n") < 0) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(local));
                    return 2;
                }
            }
            measure(c.name, bytes, c.read);
            QFile::remove(local);
        }
    }
    return 0;
}
