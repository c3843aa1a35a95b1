#include "platform/clock.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
Clock systemClock;
Clock *current = &systemClock;
}

Clock &Clock::instance() { return *current; }

void Clock::install(Clock *clock) { current = clock ? clock : &systemClock; }

QString Clock::dateText() const
{
    const QLocale locale = QLocale::system();
    // The bare C locale has no short numeric form of its own ("14 Dec 2026"); use the
    // day-first one the program's users know.
    if (locale.language() == QLocale::C)
        return now().date().toString(QStringLiteral("dd.MM.yyyy"));
    return locale.toString(now().date(), QLocale::ShortFormat);
}

QString Clock::timeText() const { return now().time().toString(QStringLiteral("HH:mm:ss")); }

QString dateForFileName(const QString &shortDate)
{
    static const QRegularExpression parts(QStringLiteral("(\\d+)\\D+(\\d+)\\D+(\\d+)"));
    const auto m = parts.match(shortDate);
    if (!m.hasMatch()) {
        QString safe = shortDate;
        safe.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
        return safe;
    }
    QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
    QString day, month, year;
    if (a.size() == 4) { // year first: Y M D
        year = a, month = b, day = c;
    } else { // day first, as this program's locale writes it; a 2-digit year is 20xx
        day = a, month = b, year = c;
        // A month above 12 means the text was month first (M/D/Y).
        if (month.toInt() > 12 && day.toInt() <= 12)
            std::swap(day, month);
        if (year.size() == 2)
            year = QStringLiteral("20") + year;
    }
    return QStringLiteral("%1.%2.%3")
        .arg(day.toInt(), 2, 10, QLatin1Char('0'))
        .arg(month.toInt(), 2, 10, QLatin1Char('0'))
        .arg(year);
}
