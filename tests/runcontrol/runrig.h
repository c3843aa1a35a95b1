#pragma once
// A small world for the run control: the main window with its run control, eight
// in-memory ports answered by the real frame handler, and a data folder.
#include "link/framehandler.h"
#include "memorylines.h"
#include "runcontrol/runcontrol.h"
#include "shell/log.h"
#include "testenv.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <array>
#include <memory>

// One controller frame: 32 fields of five characters, valid (field 30 = 123).
struct Trame {
    std::array<int, 32> champ{};
    Trame() { champ[30] = 123; }
    static Trame etat(int phase)
    {
        Trame t;
        t.champ[1] = phase;
        return t;
    }
    Trame &set(int i, int v)
    {
        champ[std::size_t(i)] = v;
        return *this;
    }
    QByteArray texte() const;
};

class RunRig : public MemoryLines {
public:
    RunRig();
    ~RunRig();

    // The controller of LE index j sends a frame; the frame handler answers it.
    void envoyer(int j, const Trame &t);
    using MemoryLines::envoyer;
    // Bytes of the last reply to LE index j (empty when none).
    QList<int> derniereReponse(int j) const;
    int reponses(int j) const { return int(ecrits[std::size_t(j)].size()); }
    // LE index j is linked: port open, a valid frame seen, phase `phase`.
    void relier(int j, int phase = 0);

    QStringList lignesHisto() const;
    QStringList listeErreurs() const;
    QStringList lignesFichier(const char *fichier) const;
    void ecrireFichier(const char *fichier, const QStringList &lignes) const;

    std::unique_ptr<TestEnv> env;
    Log *log = nullptr;
    RunControl *rc = nullptr;
};
