#pragma once
// The whole program through simulated days: wired as main() wires it, eight controller
// models answered by the real frame handlers over in-memory ports, every timer driven by
// the simulated clock (virtualtime.h), and a seeded scenario of an operator's days: LE1
// Asymmetric with its light control (LFC-2 option on from 05:00 to 21:30, the LFC-3 level
// following the sun with clouds), LE2 Planning, LE3 Normal with a timed run, LE4 Symmetric,
// LE5 to LE8 in changing modes; Stop All LE and Start All LE with a timed run each day; the
// datalogger on for all eight; an SHT alarm and a stop alarm on most days; controllers that
// stop by themselves, lose frames, go silent for ten minutes; the three viewers opened and
// closed. At the end the files and the replies are checked against what the scenario asked.
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class SoakRun {
public:
    struct Options {
        int days = 1;          // full days, each from 00:00 to 24:00
        quint32 seed = 1;
        QDate firstDay{2026, 3, 2};
        bool verbose = false;  // one line per day on stdout
        QString keepIn;        // when set, the data folder is copied there at the end
        std::function<qint64()> workCount; // when set, read at the end of each day (Day::work)
    };
    struct Day {
        QDate date;
        double wallSeconds = 0;
        double cpuSeconds = 0; // the process, user and system
        qint64 rssKb = 0;
        int openFiles = 0;
        qint64 framesSent = 0, framesAnswered = 0;
        qint64 work = 0; // Options::workCount at the end of the day
    };

    explicit SoakRun(const Options &o);
    ~SoakRun();
    SoakRun(const SoakRun &) = delete;
    SoakRun &operator=(const SoakRun &) = delete;

    // What the checks look at, each with its own faults.
    enum Check { kStopsStand, kFrames, kDayFiles, kStrips, kHisto, kResources, kMessages, kChecks };

    // Runs the days, then checks; false when a check failed (see faults()).
    bool run();
    QStringList faults() const;
    const QStringList &faults(Check c) const { return faults_[std::size_t(c)]; }
    const std::vector<Day> &days() const { return days_; }
    qint64 framesSent() const;
    qint64 framesAnswered() const;
    qint64 framesUnanswered() const;
    double wallSeconds() const;
    double cpuSeconds() const;

    // The activity log's check, of Histo.txt's lines in their order: a line out of order, a line
    // written twice in one second, one LE's stop logged twice in one second, and a Symmetric
    // cycle line that no LE ended, or written by more LEs than ended that cycle in that second
    // (cycleEnds: how many LEs ended each cycle, by cycleKey). Its faults, each naming its line.
    static QStringList activityLogFaults(const QStringList &lines, const std::map<QString, int> &cycleEnds);
    // A cycle line's key: its second and its cycle number (the line names no LE).
    static QString cycleKey(const QString &time, const QString &date, int cycle);

    struct World; // the program, the controllers and the operator of one run

private:
    void check();
    void checkDayFiles();
    void checkStrips();
    void checkHisto();
    void checkResources();
    void fault(Check c, const QString &what);

    Options o_;
    std::unique_ptr<World> w_;
    std::vector<Day> days_;
    std::array<QStringList, kChecks> faults_;
};
