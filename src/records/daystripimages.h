#pragma once
// The day-strip images on their way to the disk, and their one door. A save is handed to a
// worker, which writes the saves in the order they came; until a file is written, what was
// saved last for it is kept here, and every reader of a strip (the schedule window's reload,
// the occupation viewer, Quit) reads through here: it sees the last save whether the worker
// has written it yet or not.
#include "files/writefailures.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class BackgroundJobs;
class Picture;

class DayStripImages {
public:
    DayStripImages();
    ~DayStripImages();
    DayStripImages(const DayStripImages &) = delete;
    DayStripImages &operator=(const DayStripImages &) = delete;

    // Hands the image over to be written as a BMP file at the local path. A file that cannot
    // be written is reported once in the main window's error list until it is written again.
    void save(const QString &localPath, const QImage &image);
    // Writes it at once, after the saves on their way, which would otherwise write over it.
    bool saveNow(const QString &localPath, const QImage &image);
    // Puts what the path holds into the picture: the image on its way, else the file. False,
    // the picture unchanged, when there is neither or the file cannot be read.
    bool load(Picture *picture, const QString &localPath) const;
    // The names of the BMP files of a folder, those on their way included, in name order.
    QStringList bmpNames(const QString &localFolder) const;
    // Every save handed over is written and its failure reported.
    void finish();
    // The saves handed over whose result has not come back yet.
    int pending() const { return pending_; }

    // For tests: the worker waits before each write until it is let through (`letPass`) or
    // the hold ends (`release`, or `finish`).
    void hold();
    void letPass(int writes);
    void release();

private:
    struct Gate;
    struct EnRoute {
        QImage image;
        quint64 save; // which save it was
    };
    BackgroundJobs *jobs();

    QPointer<BackgroundJobs> jobs_;
    std::shared_ptr<Gate> gate_;
    std::map<QString, EnRoute> enRoute_; // by local path
    quint64 saves_ = 0;
    int pending_ = 0;
    WriteFailures failures_;
};

DayStripImages &dayStripImages();
