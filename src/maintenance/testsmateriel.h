#pragma once
// The hardware-test window "  Hardward Tests": one light engine at a time, its QTH and
// alarm relays, the four fan and motor test commands, start and stop, and a scope of four
// live readings (traces along a time base, or frozen bars) with a voltage read-out.
// It writes no port: it sets the command variables that the LE's next reply carries.
#include "windows/forms.h"
#include "state/module1.h"
#include "state/runcommand.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>

class Picture;

namespace scope {

// Height in the pane of a reading v: 150 twips of margin, 10 twips per unit.
constexpr int kOrigineY = 150;
constexpr int kEchelleY = 10;
constexpr int hauteur(int v) { return kOrigineY + kEchelleY * (256 - v); }

// The read-out under the pointer at height y (twips): "0 V" at 2700 and below it.
QString texteTension(int y);

// Where the frozen bars stand for the sum of the channel flags (0..7); 0 = no bar.
struct Barres {
    int lpc = 0, lfc = 0, mat = 0;
};
Barres barres(int somme);

// Channel colours, &HBBGGRR.
constexpr std::uint32_t kCouleurLPC = 0xFF00FF;
constexpr std::uint32_t kCouleurLFC = 0x00FF00;
constexpr std::uint32_t kCouleurMAT = 0x00FFFF;
constexpr std::uint32_t kCouleurSHT = 0xFFFF00;

} // namespace scope

class TestsMateriel : public Form {
    Q_OBJECT
public:
    explicit TestsMateriel(QWidget *parent = nullptr);
    void load() override;
    bool closingStep() override;

    std::array<QRadioButton *, 8> Option2{}; // "LE1".."LE8"
    std::array<QRadioButton *, 4> Option1{}; // the test commands, index = code
    QCheckBox *Check1 = nullptr;  // "Relais (LE-x) QTH"
    QCheckBox *Check2 = nullptr;  // "Relais (LE-x) Alarm"
    QPushButton *StartTestLE = nullptr;
    QPushButton *StoptTestLE = nullptr;
    QPushButton *ClearScreen = nullptr;
    QCheckBox *Check3 = nullptr;  // grid
    QCheckBox *Check4 = nullptr;  // time base / frozen
    QCheckBox *Check9 = nullptr;  // speed slow / fast
    QCheckBox *Check5 = nullptr;  // LPC
    QCheckBox *Check7 = nullptr;  // LFC
    QCheckBox *Check10 = nullptr; // MAT
    QCheckBox *Check11 = nullptr; // SHT (traces only)
    QCheckBox *Check6 = nullptr;  // LPC level line
    QCheckBox *Check8 = nullptr;  // LFC level line
    Picture *Picture1 = nullptr;  // the scope pane
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr; // speeds M, V1, V2
    QLabel *Label9 = nullptr;  // sweep counter
    QLabel *Label15 = nullptr; // voltage under the pointer

    QTimer Timer1; // LE option colours, 300 ms
    QTimer Timer2; // grid, 10 ms, one shot
    QTimer Timer3; // scope tick, 500 or 250 ms
    QTimer Timer4; // captions and frozen bars, 500 ms

    // Scope state
    int PasEchantillon = 7;
    int NbEchantillons = 450;
    std::array<int, 3> MasqueVoies{1, 2, 4}; // LPC, LFC, MAT
    enum Voie { LPC = 0, LFC = 1, MAT = 2, SHT = 3 };
    std::array<int, 4> ValeurVoie{};
    std::array<int, 4> ValeurVoiePrec{};
    // The next sample of the sweep; kept across closings.
    static inline std::int32_t CompteurEchantillon = 0;

    void Option2_Click(int i);
    void Option1_Click(int c);
    void Check1_Click();
    void Check2_Click();
    void StartTestLE_Click(const OperatorStart &start);
    void StoptTestLE_Click();
    // Under the login panel it stays for its Stop and "All Off", which end what runs; its
    // Start is refused with every start.
    UnderLock underLock() const override { return UnderLock::StopsOnly; }
    bool isStopControl(const QWidget *w) const override { return w == StoptTestLE || w == Option1[0]; }
    void ClearScreen_Click();
    void Check3_Click();
    void Check4_Click();
    void Check9_Click();
    void voieCochee(int voie, bool cochee);
    void Picture1_MouseMove(int y);
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();

    // The LE this window acts on and shows: its marked option, the Start and Stop captions,
    // the scope. Bound when the window loads or opens, and by the operator's choice.
    void lier(int le);
    int le() const { return le_; }

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void lireVoies();
    void peindreOptions();
    void activerCommandes(bool actives);
    void relancerGrille();
    // Both relay boxes unticked: the relays this window switched on, on whichever LE,
    // go off again as the records below say.
    void relacherRelais();

    int le_ = 1;
    // What this window set, per LE index, so that its closing ends exactly that.
    std::array<u8, 8> testPose_{};  // test command 1..3 set here (0: none)
    std::array<bool, 8> qthPose_{}; // QTH relay switched on here
    bool centree_ = false;
};

// Shows the hardware-test window (the menu item, once its phase check passed), bound to
// the selected LE when it opens.
void afficherTestsMateriel();
