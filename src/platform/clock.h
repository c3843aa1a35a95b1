#pragma once
#include <QDateTime>
#include <QString>

// The one source of the date and time; tests replace it with a fixed clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }

    // The system's short date form (used in log lines and the datalogger's names).
    QString dateText() const;
    // HH:MM:SS.
    QString timeText() const;

    static Clock &instance();
    // Replace the clock (tests). Pass nullptr to restore the system clock.
    static void install(Clock *clock);
};

// A clock that stands still until told otherwise.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(const QDateTime &at) { at_ = at; }
    void advanceSecs(int secs) { at_ = at_.addSecs(secs); }

private:
    QDateTime at_;
};

// A date as DD.MM.YYYY, for file names: the result never holds a path separator.
QString dateForFileName(const QDate &date);
// A date text in the system's own short form (as Clock::dateText writes it) as DD.MM.YYYY.
// The order of day and month is never guessed: a text that the system's form does not read
// gives the text without path separators.
QString dateForFileName(const QString &shortDate);
// A date text in the system's own short form; an invalid date when it does not read as one.
QDate dateFromShortText(const QString &shortDate);
