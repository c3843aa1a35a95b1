#pragma once
// A small world for the run control: its run control on the main window as the subsystems
// see it, eight in-memory ports answered by the real frame handler, and a data folder.
#include "link/framehandler.h"
#include "memorylines.h"
#include "runcontrol/runcontrol.h"
#include "state/mainview.h"
#include "testenv.h"

#include <QAction>
#include <QByteArray>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

// One controller frame: 32 fields of five characters, valid (field 30 = 123).
struct RigFrame {
    std::array<int, 32> champ{};
    RigFrame() { champ[30] = 123; }
    static RigFrame etat(int phase)
    {
        RigFrame t;
        t.champ[1] = phase;
        return t;
    }
    RigFrame &set(int i, int v)
    {
        champ[std::size_t(i)] = v;
        return *this;
    }
    QByteArray texte() const;
};

class RunRig : public MemoryLines {
public:
    // `wire` wires the program the rig runs on; without it, the run control and the
    // parameter editor wire themselves, as they do in the program, against the test's views.
    explicit RunRig(const std::function<void()> &wire = {});
    ~RunRig();

    // The controller of LE index j sends a frame; the frame handler answers it.
    void sendToProgram(int j, const RigFrame &t);
    using MemoryLines::sendToProgram;
    // Bytes of the last reply to LE index j (empty when none).
    QList<int> derniereReponse(int j) const;
    int replies(int j) const { return int(writtenReplies[std::size_t(j)].size()); }
    // LE index j is linked: port open, a valid frame seen, phase `phase`.
    void linkLE(int j, int phase = 0);

    QStringList logLines() const;
    QStringList fileLines(const char *fichier) const;
    void writeFile(const char *fichier, const QStringList &lignes) const;

    // The main window's controls and menu items the run control serves.
    static QScrollBar *curseur() { return static_cast<QScrollBar *>(mainView().control(MainControl::PowerSlider)); }
    static QPushButton *bouton(MainControl c) { return static_cast<QPushButton *>(mainView().control(c)); }
    static QLabel *etiquette(MainControl c) { return static_cast<QLabel *>(mainView().control(c)); }
    static QAction *article(MainMenuItem m) { return mainView().menuItem(m); }

    // The main window and the settings as the run control sees them in an area that runs
    // without the main window.
    TestMainView &view() { return env->view; }
    TestSoftwareSettings &settingsValues() { return env->settingsValues; }
    QStringList errorList() const { return env->view.errorLines; }

    std::unique_ptr<TestEnv> env;
    RunControl *rc = nullptr;
};
