#pragma once
// Pictures of windows for the screenshot scripts: each is shown, grabbed, and saved as a PNG
// when ORBELA_SCREENSHOT_DIR names a folder.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

namespace screenshot {

inline QImage shot(QWidget *w, const QString &name)
{
    w->show();
    QCoreApplication::processEvents();
    const QImage img = w->grab().toImage();
    const QString dir = qEnvironmentVariable("ORBELA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        img.save(dir + QLatin1Char('/') + name);
    return img;
}

// The program's own font (app/main.cpp) while it lives, so the pictures show what a user sees.
class ProgramFont {
public:
    ProgramFont() : before_(QApplication::font())
    {
        QFont font = before_;
        font.setPixelSize(11);
        QApplication::setFont(font);
    }
    ~ProgramFont() { QApplication::setFont(before_); }
    ProgramFont(const ProgramFont &) = delete;
    ProgramFont &operator=(const ProgramFont &) = delete;

private:
    QFont before_;
};

} // namespace screenshot
