/*
 * Lets other subsystems reach the main window through the MainView interface by enumerated names
 * rather than by its fields. Table cells, rest boxes, ready timers, ports, controls and menu items
 * are all reached this way. cell maps a row index and a RowCell to the matching label array.
 * LogView finds the window lazily and keeps a guarded pointer to it, and installMainView registers
 * one static instance. alwaysReachable and paneRects give global screen rectangles of the controls
 * that must stay clickable and of the trace panes.
 */
#include "shell/logview.h"

#include "platform/twips.h"
#include "shell/log.h"
#include "shell/tracepanes.h"
#include "state/mainview.h"
#include "windows/colours.h"
#include "windows/forms.h"

#include <QPointer>

namespace {

// j indexes the eight-item rows directly, so it must be 0 to 7 (LE1..LE8). A value of c outside
// the switch gives nullptr.
QLabel *cell(Log *log, int j, RowCell c)
{
    const auto jj = std::size_t(j);
    switch (c) {
    case RowCell::Name: return log->Label26[jj];
    case RowCell::Sulphur: return log->Label28[jj];
    case RowCell::Ready: return log->Label21[jj];
    case RowCell::Version: return log->Label39[jj];
    case RowCell::Phase: return log->Label24[jj];
    case RowCell::Step: return log->Label11[jj];
    case RowCell::Lpc: return log->Label31[jj];
    case RowCell::Lfc: return log->Label32[jj];
    case RowCell::Vis: return log->Label33[jj];
    case RowCell::Ir: return log->Label34[jj];
    case RowCell::Rh: return log->Label35[jj];
    case RowCell::Mat: return log->Label40[jj];
    case RowCell::Sht: return log->Label41[jj];
    case RowCell::PowerIn: return log->Label15[jj];
    case RowCell::Lfc2: return log->Label37[jj];
    case RowCell::Lfc3: return log->Label42[jj];
    case RowCell::Reference: return log->Label44[jj];
    }
    return nullptr;
}

class LogView final : public MainView {
public:
    bool loaded() const override { return forms().isLoaded<Log>(); }
    QObject *host() override { return log(); }
    // Tests loaded() first, so a window that is not loaded is reported as absent; portOpen does
    // the same.
    std::optional<QRect> frameGeometry() const override
    {
        if (!loaded())
            return std::nullopt;
        return log()->frameGeometry();
    }
    // The File menu title, the Connect, Start All and Stop All buttons and each row name must stay
    // clickable. While the login panel shows, controls hidden by it are left out. For example,
    // ActiveDesactiveRS232, hidden by Timer2_Timer, is skipped.
    std::vector<QRect> alwaysReachable() const override
    {
        if (!loaded() || !log()->isVisible())
            return {};
        const Log *l = log();
        // actionGeometry is relative to the menu bar, hence the translation by the bar's global
        // origin.
        const QRect quitMenu = l->MenuBar->actionGeometry(l->mnuFile->menuAction());
        std::vector<QRect> places{quitMenu.translated(l->MenuBar->mapToGlobal(QPoint(0, 0)))};
        // While the login panel waits, what its cover hid is out of reach anyway.
        const bool panel = !l->Picture12->isHidden();
        const auto add = [&places, panel](const QWidget *w) {
            if (!(panel && w->isHidden()))
                places.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
        };
        add(l->ActiveDesactiveRS232);
        add(l->StartAllLE);
        add(l->StoptAllLE);
        for (const QLabel *name : l->Label26)
            add(name);
        // While the login panel waits: its password field and its two buttons, and "QTH-Stop"
        // when it shows, a stop then in reach.
        if (panel) {
            if (!l->CommHalOperator->isHidden())
                add(l->CommHalOperator);
            // field starts empty; |= grows it to the bounding rectangle of the label, box and both
            // buttons in Picture12's coordinates, which is then mapped to global ones.
            QRect field;
            for (const QWidget *w : std::initializer_list<const QWidget *>{l->Label30, l->Text1, l->QuitteProg, l->OkStart})
                field |= w->geometry();
            // A few pixels more: a window manager's frame may be a little larger than Qt knows.
            places.push_back(QRect(l->Picture12->mapToGlobal(field.topLeft()), field.size()).adjusted(-4, -4, 4, 4));
        }
        return places;
    }
    // One rectangle per pane: its twips offset from panes::kXo and kYo inside Picture13, sized
    // panes::kGridX[0] by kGridY. The intersection keeps each rectangle inside the picture.
    std::vector<QRect> paneRects() const override
    {
        if (!loaded() || !log()->isVisible())
            return {};
        const Picture *picture = log()->Picture13;
        const QRect whole(picture->mapToGlobal(QPoint(0, 0)), picture->size());
        std::vector<QRect> out;
        for (std::size_t le = 0; le < panes::kXo.size(); ++le)
            out.push_back(QRect(whole.topLeft() + twipsPoint(panes::kXo[le], panes::kYo[le]),
                                twipsSize(panes::kGridX[0], panes::kGridY))
                              .intersected(whole));
        return out;
    }

    // The error colour and error lines both go to List4.
    void setErrorColour(const QColor &colour) override { setForeColor(log()->List4, colour); }
    void errorLine(const QString &line) override { log()->List4->addItem(line); }

    // The four cell accessors go through cell(), so j must be a valid row and c a listed cell.
    QString cellText(int j, RowCell c) const override { return cell(log(), j, c)->text(); }
    void setCellText(int j, RowCell c, const QString &text) override { cell(log(), j, c)->setText(text); }
    QColor cellColour(int j, RowCell c) const override { return backColor(cell(log(), j, c)); }
    void setCellColour(int j, RowCell c, const QColor &colour) override { setBackColor(cell(log(), j, c), colour); }

    TextPicture *restBox(int j) override { return log()->Picture4[std::size_t(j)]; }

    // One ready time-out per LE, reached through readyTimer(j).
    void startReadyTimer(int j) override { log()->readyTimer(j).start(); }
    void stopReadyTimer(int j) override { log()->readyTimer(j).stop(); }
    bool portOpen(int j) const override { return loaded() && log()->comPort(j).portOpen(); }

    // Maps each MainControl to its widget; an unlisted value gives nullptr, as in menuItem.
    QWidget *control(MainControl c) override
    {
        Log *l = log();
        switch (c) {
        case MainControl::PowerSlider: return l->VScroll1;
        case MainControl::PowerText: return l->Label3;
        case MainControl::SingleLE: return l->PWIndividuel;
        case MainControl::SetAllLE: return l->CopiePWSlider;
        case MainControl::QthButton: return l->CommHalOperator;
        case MainControl::PowerLabel: return l->Label17;
        case MainControl::StartAll: return l->StartAllLE;
        case MainControl::StopAll: return l->StoptAllLE;
        case MainControl::DatalogMarker: return l->Picture3;
        case MainControl::WaitBar: return l->Picture15;
        }
        return nullptr;
    }

    QAction *menuItem(MainMenuItem m) override
    {
        Log *l = log();
        switch (m) {
        case MainMenuItem::AlarmHalogen: return l->mnuAlarmHalogen;
        case MainMenuItem::AlarmPlateau: return l->mnuAlarmPlateau;
        case MainMenuItem::AlarmLfc: return l->mnuAlarmLFC;
        case MainMenuItem::StopAlarm: return l->mnuStopAlarm;
        case MainMenuItem::AlarmAD: return l->mnuAD;
        case MainMenuItem::HalogenWindow: return l->mnuHalogen;
        case MainMenuItem::ShtWindow: return l->mnuSHTFenetre;
        case MainMenuItem::LfcControlWindow: return l->mnuLfcControlAlarm;
        case MainMenuItem::RegulateActive: return l->mnuRegulateActive;
        case MainMenuItem::ResetMagDrive: return l->MnuResetMagDrive;
        case MainMenuItem::RunNormal: return l->MListeNormal;
        case MainMenuItem::RunSymmetric: return l->MListeSymetrique;
        case MainMenuItem::RunAsymmetric: return l->MListeAsymetrique;
        case MainMenuItem::RunPlanning: return l->MListePlanning;
        case MainMenuItem::RunStop: return l->MListeStop;
        case MainMenuItem::RunStartAllLE: return l->MListeStartAllLE;
        case MainMenuItem::RunStopAllLE: return l->MListeStopAllLE;
        }
        return nullptr;
    }

    void tracePanesLate() override { tracePanes().ColorRetard(); }
    void tracePanesGrid() override { tracePanes().TracerGrilleEcran(); }
    // Only in single-screen mode. When the trace picture exists, it draws box (0, 0, 9340, 4214)
    // in the given colour. Timer71 starts in either case.
    void markLE1WindowStart(std::uint32_t bbggrr) override
    {
        if (!tracePanes().singleScreen())
            return;
        if (Picture *p = tracePanes().picture())
            p->box(0, 0, 9340, 4214, bbggrr, true);
        tracePanes().Timer71.start();
    }

private:
    // Asking for the main window creates it, as asking for any window does. The frame
    // handlers write a row cell by cell: the window found is kept until it is destroyed.
    Log *log() const
    {
        // QPointer becomes null when the window is destroyed, so the next call asks forms() again.
        if (!log_)
            log_ = forms().get<Log>();
        return log_;
    }
    // mutable so the const accessors can keep the window found.
    mutable QPointer<Log> log_;
};

} // namespace

void installMainView()
{
    // A function-local static, built at the first call and living until exit; setMainView receives
    // its address.
    static LogView view;
    setMainView(&view);
}
