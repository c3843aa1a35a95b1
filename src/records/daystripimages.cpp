/*
 * Saves day strip images as BMP files on background jobs while keeping each pending image in
 * memory, so load and bmpNames see an image before it reaches the disk. A shared Gate can hold the
 * writes back: hold stops them, letPass lets a given count through, release opens it. saveNow and
 * finish open the gate and wait for the queued writes. Every result, queued or immediate, goes to
 * failures_.
 */
#include "records/daystripimages.h"

#include "platform/backgroundjobs.h"
#include "platform/drivec.h"
#include "platform/picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QWaitCondition>

struct DayStripImages::Gate {
    QMutex mutex;
    QWaitCondition opened;
    bool held = false;
    int passes = 0;

    // Blocks while the gate is held with no passes left; passing a held gate uses up one pass.
    void pass()
    {
        QMutexLocker lock(&mutex);
        while (held && passes == 0)
            opened.wait(&mutex);
        if (held)
            --passes;
    }
    void set(bool hold, int morePasses)
    {
        QMutexLocker lock(&mutex);
        held = hold;
        // Releasing drops leftover passes and holding adds to them: hold, then letPass(2), lets
        // two writes through and stops the third until release.
        passes = hold ? passes + morePasses : 0;
        opened.wakeAll();
    }
};

namespace {
QString notSaved(const QString &localPath)
{
    const QString windows = drivec::toWindows(localPath);
    return QStringLiteral("Day strip image not saved: ") + (windows.isEmpty() ? localPath : windows);
}
} // namespace

DayStripImages::DayStripImages() : gate_(std::make_shared<Gate>()) {}

DayStripImages::~DayStripImages() = default;

DayStripImages &dayStripImages()
{
    static DayStripImages images;
    return images;
}

BackgroundJobs *DayStripImages::jobs()
{
    // The application's child: it finishes its writes before the application goes.
    if (!jobs_)
        jobs_ = new BackgroundJobs(QCoreApplication::instance());
    return jobs_;
}

void DayStripImages::save(const QString &localPath, const QImage &image)
{
    // Numbers each save so its callback can tell whether a later save of the same path replaced
    // its entry.
    const quint64 save = ++saves_;
    enRoute_[localPath] = {image, save};
    ++pending_;
    jobs()->post<bool>(
        [gate = gate_, image, localPath] {
            // The write runs on a background job and waits at the gate first.
            gate->pass();
            return Picture::writeBmp(image, localPath);
        },
        [this, localPath, save](bool ok) {
            --pending_;
            // A later save of the same file may still be on its way: it stays.
            if (const auto it = enRoute_.find(localPath); it != enRoute_.end() && it->second.save == save)
                enRoute_.erase(it);
            failures_.note(localPath, ok, notSaved(localPath));
        });
}

bool DayStripImages::saveNow(const QString &localPath, const QImage &image)
{
    // Opens the gate and waits for the queued writes before writing, so an older queued image
    // cannot land on this file afterwards.
    finish();
    const bool ok = Picture::writeBmp(image, localPath);
    failures_.note(localPath, ok, notSaved(localPath));
    return ok;
}

bool DayStripImages::load(Picture *picture, const QString &localPath) const
{
    // An image still on its way wins over what is on disk.
    if (const auto it = enRoute_.find(localPath); it != enRoute_.end()) {
        picture->takeImage(it->second.image);
        return true;
    }
    return picture->loadBmp(localPath);
}

QStringList DayStripImages::bmpNames(const QString &localFolder) const
{
    QStringList names = QDir(localFolder).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    const QString folder = QDir::cleanPath(localFolder);
    for (const auto &[path, _] : enRoute_) {
        const QFileInfo f(path);
        // Pending images in the same folder are added by name once, so the list shows them before
        // they are written.
        if (QDir::cleanPath(f.path()) == folder && !names.contains(f.fileName()))
            names << f.fileName();
    }
    names.sort();
    return names;
}

void DayStripImages::finish()
{
    // Releasing first lets writes held at the gate run, so the jobs can finish.
    release();
    if (jobs_)
        jobs_->finish();
}

void DayStripImages::hold() { gate_->set(true, 0); }

void DayStripImages::letPass(int writes) { gate_->set(true, writes); }

void DayStripImages::release() { gate_->set(false, 0); }
