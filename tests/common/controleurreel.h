#pragma once
// A controller of one LE on the in-memory lines as a real one takes its run commands: a 1 in
// phase 0 starts it (phase 1, then a phase a frame up to 5), a 2 in phases 1 to 5 stops it into
// phase 6 for its rest, then it is idle again (phase 0); a 0 changes nothing, nor does a 1 or
// a 2 in another phase. It answers a parameter read with its parameter frame `delai` frames
// later (never when `delai` is kJamais); the transfer note then shows and closes at once, as
// if its two seconds had passed. Each frame is answered by the real frame handler.
#include "memorylines.h"
#include "runcontrol/runcontrol.h"

#include <QByteArray>
#include <QCoreApplication>

class ControleurReel {
public:
    static constexpr int kJamais = -1;

    // LE index j's controller, its line open, heard from in `phase`.
    ControleurReel(MemoryLines &lignes, int j, int phase = 0) : lignes_(lignes), j_(j), phase_(phase)
    {
        lignes_.ouvert[std::size_t(j_)] = true;
        envoyer(etat());
    }

    int phase() const { return phase_; }
    bool enMarche() const { return phase_ >= 1 && phase_ <= 5; }
    // Its run commands that took effect: 1 the starts, 2 the stops.
    int departs() const { return departs_; }
    // The run command of its last reply (-1 before any).
    int derniereCommande() const { return derniere_; }

    // One frame: its phase moves on, it sends its status frame (or the parameter frame a read
    // asked for, once due), takes the reply's run command, and the event loop runs.
    void trame()
    {
        if (phase_ >= 1 && phase_ <= 4)
            ++phase_;
        else if (phase_ == 6 && --reposRestant_ <= 0)
            phase_ = 0;
        const bool parametres = lectureDue_ && delai != kJamais && attente_-- <= 0;
        if (parametres)
            lectureDue_ = false;
        envoyer(parametres ? parametre() : etat());
        if (parametres) {
            if (RunControl *rc = runControl()) {
                rc->Timer44_Timer();
                rc->Timer45_Timer();
            }
        }
        QCoreApplication::processEvents();
    }
    void trames(int n)
    {
        for (int k = 0; k < n; ++k)
            trame();
    }

    int repos = 3; // frames of rest in phase 6
    int delai = 0; // frames from a read to its parameter frame
    int sht = 45;  // its SHT limit, parameter 28 of its block

private:
    QByteArray champs(int champ0) const
    {
        QByteArray out;
        for (int i = 0; i < 32; ++i) {
            int v = 0;
            if (i == 0)
                v = champ0;
            else if (i == 1)
                v = phase_;
            else if (i == 30)
                v = 123;
            else if (i == 28 && champ0 == 2)
                v = sht;
            out += QByteArray::number(v).rightJustified(5, '0');
        }
        return out;
    }
    QByteArray etat() const { return champs(0); }
    QByteArray parametre() const { return champs(2); }

    void envoyer(const QByteArray &trame)
    {
        auto &ecrits = lignes_.ecrits[std::size_t(j_)];
        const auto avant = ecrits.size();
        lignes_.envoyer(j_, trame);
        if (ecrits.size() == avant || ecrits.last().size() < 3)
            return;
        const QByteArray &r = ecrits.last();
        if (static_cast<unsigned char>(r.at(0)) == 2 && !lectureDue_) {
            lectureDue_ = true;
            attente_ = delai;
        }
        derniere_ = static_cast<unsigned char>(r.at(2));
        if (derniere_ == 1 && phase_ == 0) {
            phase_ = 1;
            ++departs_;
        } else if (derniere_ == 2 && phase_ >= 1 && phase_ <= 5) {
            phase_ = 6;
            reposRestant_ = repos;
        }
    }

    MemoryLines &lignes_;
    int j_;
    int phase_;
    int reposRestant_ = 0;
    bool lectureDue_ = false;
    int attente_ = 0;
    int derniere_ = -1;
    int departs_ = 0;
};
