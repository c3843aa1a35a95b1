#pragma once
// Pictures of windows for the screenshot scripts: each is shown, grabbed, and saved as a PNG
// when ORBELA_SCREENSHOT_DIR names a folder.
#include <QApplication>
#include <QImage>
#include <QString>
#include <QTest>
#include <QWidget>

namespace screenshot {

// False only when a folder is named and the picture could not be written there.
inline bool save(const QImage &img, const QString &name)
{
    const QString dir = qEnvironmentVariable("ORBELA_SCREENSHOT_DIR");
    return dir.isEmpty() || img.save(dir + QLatin1Char('/') + name);
}

inline QImage shot(QWidget *w, const QString &name)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return {};
    const QImage img = w->grab().toImage();
    save(img, name);
    return img;
}

} // namespace screenshot
