#include "platform/clock.h"

#include <QLocale>


namespace {
Clock systemClock;
Clock *current = &systemClock;
}

Clock &Clock::instance() { return *current; }

void Clock::install(Clock *clock) { current = clock ? clock : &systemClock; }

namespace {
// The bare C locale has no short numeric form of its own ("14 Dec 2026"); use the
// day-first one the program's users know.
const QString kCShortForm = QStringLiteral("dd.MM.yyyy");

bool isCLocale(const QLocale &locale) { return locale.language() == QLocale::C; }
}

QString Clock::dateText() const
{
    const QLocale locale; // the system's unless a test sets another default
    if (isCLocale(locale))
        return now().date().toString(kCShortForm);
    return locale.toString(now().date(), QLocale::ShortFormat);
}

QString Clock::timeText() const { return now().time().toString(QStringLiteral("HH:mm:ss")); }

QDate dateFromShortText(const QString &shortDate)
{
    const QLocale locale; // the system's unless a test sets another default
    if (isCLocale(locale)) {
        // Day first, with dots or slashes, leading zeros or not.
        for (const char *form : {"d.M.yyyy", "d/M/yyyy"}) {
            const QDate date = QDate::fromString(shortDate, QLatin1String(form));
            if (date.isValid())
                return date;
        }
        return {};
    }
    QDate date = locale.toDate(shortDate, QLocale::ShortFormat);
    // A two-digit year reads as 19xx; this program's dates are all of this century.
    if (date.isValid() && date.year() < 2000 && !locale.dateFormat(QLocale::ShortFormat).contains(QStringLiteral("yyyy")))
        date = date.addYears(100);
    return date;
}

QString dateForFileName(const QDate &date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

QString dateForFileName(const QString &shortDate)
{
    const QDate date = dateFromShortText(shortDate);
    if (date.isValid())
        return dateForFileName(date);
    QString safe = shortDate;
    safe.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    return safe;
}
