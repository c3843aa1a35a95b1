#pragma once
// A fresh world for one test: its own drive C:, a fixed clock, recording dialogs, and
// the shared state and windows of a program that has just started.
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

class TestEnv {
public:
    explicit TestEnv(const QDateTime &now = QDateTime(QDate(2026, 7, 3), QTime(14, 5, 9)));
    ~TestEnv();
    TestEnv(const TestEnv &) = delete;
    TestEnv &operator=(const TestEnv &) = delete;

    QString dataHome() const { return dir_.path(); }
    FixedClock clock;
    RecordingDialogs dialogs;

private:
    QTemporaryDir dir_;
    QByteArray oldXdg_;
    bool hadXdg_ = false;
};
