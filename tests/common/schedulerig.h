#pragma once
// The schedule window as the start-up leaves it, in a data folder of its own, with the
// schedule's hooks filled; helpers to read the strips' pixels.
#include "platform/drivec.h"
#include "platform/picture.h"
#include "schedule/selectionstart.h"
#include "schedule/wireschedule.h"
#include "files/datafolder.h"
#include "windows/forms.h"
#include "state/mainview.h"
#include "state/module1.h"
#include "testenv.h"

#include <QFile>
#include <QImage>
#include <QTest>

struct ScheduleRig {
    TestEnv env;
    SelectionStart *w = nullptr;

    explicit ScheduleRig(const QDateTime &now = QDateTime(QDate(2026, 7, 3), QTime(14, 5, 9))) : env(now)
    {
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(QStringLiteral("C:\\Lamps\\Images_Traces"));
        scheduleHooks() = {};
        wireSchedule(mainView().host());
        w = forms().get<SelectionStart>();
    }
    ~ScheduleRig() { scheduleHooks() = {}; }

    // Local path of a file of the data folder, or of its Images_Traces folder.
    static QString local(const QString &name) { return datafolder::localFile(name); }
    // ... once the images handed to the writer are written.
    static QString image(const QString &name)
    {
        if (forms().isLoaded<SelectionStart>())
            forms().get<SelectionStart>()->finirImages();
        return local(QStringLiteral("Images_Traces\\") + name);
    }

    Picture *strip(int j) const { return w->ligne(j).bande; }

    // A day-strip image of one colour, of the strips' size.
    void putImage(const QString &name, std::uint32_t color) const
    {
        Picture p;
        p.resize(strip(0)->size());
        p.setBackColor(color);
        QVERIFY(p.saveBmp(image(name)));
    }

    static QByteArray bytes(const QString &localPath)
    {
        QFile f(localPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Every pixel of a strip has this colour number.
inline bool allOf(const Picture *p, std::uint32_t color)
{
    const QImage &img = p->image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (p->point(x * 15, y * 15) != int(color))
                return false;
    return true;
}
