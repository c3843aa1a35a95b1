#pragma once
// The Operation duration window: hours and minutes of a timed run of one light engine (the
// strip pop-up's "Operation duration") or of the all-engines run ("Start All LE"), START
// and CANCEL, and for all light engines the list of the start sequence, one LE every three
// seconds.

#include "platform/picture.h"
#include "schedule/timedruns.h"
#include "state/runcommand.h"
#include "windows/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <cstdint>


class OperationDuration : public Form {
    Q_OBJECT
public:
    explicit OperationDuration(QWidget *parent = nullptr);
    void load() override;
    // Under the login panel only CANCEL is taken: it ends a start sequence under way.
    UnderLock underLock() const override { return UnderLock::StopsOnly; }
    bool isStopControl(const QWidget *w) const override { return w == CANCELLEOpDuration; }

    // Heights in twips: the entry part alone, and with the all-engines list.
    static constexpr int kHauteurEntree = 3255;
    static constexpr int kHauteurListe = 6915;
    static constexpr int kLargeur = 4020;
    void setHauteur(int twips);
    int hauteur() const;

    QLabel *Label2 = nullptr; // "LE-n" or "LE-All"
    QLabel *Label1 = nullptr; // "hours"
    QLineEdit *Text1 = nullptr; // hours
    QLabel *Label4 = nullptr; // "minutes"
    QLineEdit *Text2 = nullptr; // minutes
    QLabel *Label5 = nullptr; // black square between the boxes
    QPushButton *STARTLEOpDuration = nullptr;
    QPushButton *CANCELLEOpDuration = nullptr;
    // Rows of the all-engines list: captions "LE-1".."LE-8".
    QLabel *Label3 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QLabel *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr;
    std::array<QLabel *, 8> Label13{}; // "1" when the LE's port was open at START
    std::array<Picture *, 8> Picture1{}; // progress boxes

    QTimer Timer1; // set-up, 20 ms after loading, once
    QTimer Timer2, Timer3, Timer4; // the three seconds of one LE of the start sequence
    QTimer restWait; // 1000 ms: the turn of an LE in its rest waits for its end

    // The LE index (0..8) the start sequence handles next.
    std::uint8_t IndexDemarrageToutes = 0;

    // The slot this window serves (LE index 0..7, 8 for all), bound when it opens: the
    // caption shows it and START acts on it, wherever the strips' selection moves since.
    std::uint8_t slot() const { return slot_; }
    void lier(std::uint8_t slot);

    void Timer1_Timer();
    void STARTLEOpDuration_Click(const OperatorStart &start);
    void CANCELLEOpDuration_Click();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();
    void restWaitTick();

    // Ends the start sequence: no later LE gets the run command; the window goes.
    void finirSequence();
    void tourSuivant(int n); // the all-engines sequence goes on after LE index n

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Its place: at the centre of the main window for all LEs, else below the LE's day strip.
    void placer();
    void demarrerUn(const OperatorStart &start, int j, const timedruns::Entree &e, int debut);
    void demarrerTous(const OperatorStart &start, const timedruns::Entree &e, int debut);
    void boiteProgression(int x2);
    void fermer();
    // The all-engines turn of LE index n: its start, what its row shows, its wait for a rest.
    void startTurn(int n);
    void showTurn(int n, const QString &text);
    void waitForTheRest(int n);

    static constexpr std::uint8_t kRestPhase = 6;
    static constexpr int kRestSeconds = 90;      // the rest countdown of phase 6
    static constexpr int kRestMarginSeconds = 10;
    int restWaitLeft_ = 0; // seconds

    std::uint8_t slot_ = 0;
    bool startEnCours_ = false; // a START waits for its start routine
    bool sequenceEnCours_ = false;
    bool place_ = false; // placed before its first showing
};

// The strip pop-up's "Operation duration": opens the window for the LE of LEDuree.
void mnuOperationDuration_Click();
// Start All LE: the window for "LE-All", unloaded first when loaded, then loaded and shown.
void ouvrirOperationDurationToutes();
// Stop All LE: the window unloaded.
void dechargerOperationDuration();
