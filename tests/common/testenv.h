#pragma once
// A fresh world for one test: its own drive C:, a fixed clock, recording dialogs, and
// the shared state and windows of a program that has just started.
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/lineprinter.h"

#include "testviews.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace orbelatest {
// What the main window's layer does for every test of an area that links it (testtop.cpp):
// its own hooks cleared, its views put in place of the test's.
struct TopHooks {
    std::function<void()> reset;
    std::function<void()> install;
};
TopHooks &topHooks();
} // namespace orbelatest

class TestEnv {
    // Declared first: the members below are built from these folders.
    QTemporaryDir dir_;
    QTemporaryDir printDir_;

public:
    explicit TestEnv(const QDateTime &now = QDateTime(QDate(2026, 7, 3), QTime(14, 5, 9)));
    ~TestEnv();
    TestEnv(const TestEnv &) = delete;
    TestEnv &operator=(const TestEnv &) = delete;

    QString dataHome() const { return dir_.path(); }
    FixedClock clock;
    RecordingDialogs dialogs;
    // Printed documents land as PDF files in printFolder(); nothing reaches a real printer.
    QString printFolder() const { return printDir_.path(); }
    PdfLinePrinter printer;
    // The main window and the settings as the subsystems see them, unless the area links the
    // main window, whose own views then stand in their place.
    TestMainView view;
    TestSoftwareSettings settingsValues;

private:
    QByteArray oldXdg_;
    bool hadXdg_ = false;
};
