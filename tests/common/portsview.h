#pragma once
// The main window's view with its ports open or closed as the test says, for tests whose
// lines are in memory: every other call goes to the view in place when it was made. Made once
// the program is wired (wiring puts the main window's own view in place); the view before it
// is back when it goes.
#include "state/mainview.h"

#include <functional>
#include <utility>

class PortsView final : public MainView {
public:
    explicit PortsView(std::function<bool(int j)> open) : open_(std::move(open)), inner_(&mainView())
    {
        setMainView(this);
    }
    ~PortsView() override
    {
        if (&mainView() == this)
            setMainView(inner_);
    }
    PortsView(const PortsView &) = delete;
    PortsView &operator=(const PortsView &) = delete;

    bool portOpen(int j) const override { return open_(j); }

    bool loaded() const override { return inner_->loaded(); }
    QObject *host() override { return inner_->host(); }
    std::optional<QRect> frameGeometry() const override { return inner_->frameGeometry(); }
    std::vector<QRect> alwaysReachable() const override { return inner_->alwaysReachable(); }
    void setErrorColour(const QColor &colour) override { inner_->setErrorColour(colour); }
    using MainView::errorLine;
    void errorLine(const QString &line) override { inner_->errorLine(line); }
    QString cellText(int j, RowCell c) const override { return inner_->cellText(j, c); }
    void setCellText(int j, RowCell c, const QString &text) override { inner_->setCellText(j, c, text); }
    QColor cellColour(int j, RowCell c) const override { return inner_->cellColour(j, c); }
    void setCellColour(int j, RowCell c, const QColor &colour) override { inner_->setCellColour(j, c, colour); }
    TextPicture *restBox(int j) override { return inner_->restBox(j); }
    void startReadyTimer(int j) override { inner_->startReadyTimer(j); }
    void stopReadyTimer(int j) override { inner_->stopReadyTimer(j); }
    QWidget *control(MainControl c) override { return inner_->control(c); }
    QAction *menuItem(MainMenuItem m) override { return inner_->menuItem(m); }
    void tracePanesLate() override { inner_->tracePanesLate(); }
    void tracePanesGrid() override { inner_->tracePanesGrid(); }
    void markLE1WindowStart(std::uint32_t bbggrr) override { inner_->markLE1WindowStart(bbggrr); }

private:
    std::function<bool(int j)> open_;
    MainView *inner_;
};
