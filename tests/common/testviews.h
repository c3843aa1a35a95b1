#pragma once
// The main window and the software settings as a test without the main window sees them:
// what the subsystems wrote is kept for the test to read, what they read the test sets.
#include "state/mainview.h"
#include "state/softwaresettings.h"
#include "windows/textpicture.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QAction>
#include <QTimer>
#include <QWidget>

#include <array>
#include <map>
#include <memory>

class TestMainView final : public MainView {
public:
    TestMainView();
    ~TestMainView() override;

    bool loaded() const override { return true; }
    QObject *host() override { return &host_; }

    void setErrorColour(const QColor &colour) override { errorColour = colour; }
    void errorLine(const QString &line) override { errorLines << line; }

    QString cellText(int j, RowCell c) const override;
    void setCellText(int j, RowCell c, const QString &text) override { cell(j, c).text = text; }
    QColor cellColour(int j, RowCell c) const override;
    void setCellColour(int j, RowCell c, const QColor &colour) override { cell(j, c).colour = colour; }

    // The ready time-out of LE index j runs the link's time-out, as the main window's does.
    void startReadyTimer(int j) override { ready_[std::size_t(j)].start(); }
    void stopReadyTimer(int j) override { ready_[std::size_t(j)].stop(); }
    bool readyTimerActive(int j) const { return ready_[std::size_t(j)].isActive(); }
    // The ready time-out of LE index j runs out now.
    bool fireReadyTimer(int j) { return QMetaObject::invokeMethod(&ready_[std::size_t(j)], "timeout"); }

    bool portOpen(int j) const override { return openPorts[std::size_t(j)]; }

    // Controls and menu items of the kinds the main window has, made at the first ask.
    QWidget *control(MainControl c) override;
    QAction *menuItem(MainMenuItem m) override;
    TextPicture *restBox(int j) override;

    void tracePanesLate() override { ++panesLate; }
    void tracePanesGrid() override { ++panesGrid; }
    void markLE1WindowStart(std::uint32_t) override { ++le1WindowMarks; }

    QStringList errorLines;
    QColor errorColour;
    std::array<bool, 8> openPorts{};
    int panesLate = 0;
    int panesGrid = 0;
    int le1WindowMarks = 0;

private:
    struct Cell {
        QString text;
        QColor colour;
    };
    Cell &cell(int j, RowCell c) { return cells_[{j, int(c)}]; }

    QObject host_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::map<MainControl, std::unique_ptr<QWidget>> controls_;
    std::map<MainMenuItem, std::unique_ptr<QAction>> items_;
    std::array<std::unique_ptr<TextPicture>, 8> restBoxes_;
    std::array<QTimer, 8> ready_;
};

class TestSoftwareSettings final : public SoftwareSettings {
public:
    bool activated(int j) const override { return activatedLE[std::size_t(j)]; }
    bool sulphurLamp(int j) const override { return sulphurLampLE[std::size_t(j)]; }
    bool lfc2Sensor(int j) const override { return lfc2SensorLE[std::size_t(j)]; }
    bool qthOption() const override { return qth; }
    bool coefficientView() const override { return coefficients; }

    std::array<bool, 8> activatedLE{};
    std::array<bool, 8> sulphurLampLE{};
    std::array<bool, 8> lfc2SensorLE{};
    bool qth = false;
    bool coefficients = false;
};
