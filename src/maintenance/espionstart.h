#pragma once
// The start-up debugger "  Debugger startup (Start LE)": follows, every 330 ms, the step
// that the controller of the selected light engine reports while the PC commands its
// start, and lists a sentence per step in English or French. The list can be emptied and
// printed. The window only reads shared state.
#include "windows/forms.h"
#include "state/module1.h"

#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>

namespace espion {

// What the sentence of a step depends on.
struct Pas {
    int s = 0;                       // the step
    int n = 1;                       // the traced light engine
    int z1 = 0, z2 = 0, z3 = 0;      // start-sequence times of that light engine
    bool francais = false;
    int vitesseM = 0, vitesseV1 = 0, vitesseV2 = 0; // speeds in units of 30 rpm
};

// The sentence of the step (empty when it has none). Steps 1 and 2 depend on the decoding
// state, which the second step 2 of a start moves on (0 -> 1 -> 2).
QString DecodageTexteFrancais(const Pas &p, u8 &etat);

// " LE-n   Step= 014    "
QString prefixe(int n, int step);
// The last three characters of "000" and the number.
QString troisChiffres(int v);
// The five lines after " Phase 1 activated", z1..z3 as the parameter cells read.
QStringList lignesZ(bool francais, const std::array<QString, 3> &z);
// The five lines of the endless loop of phase 5.
QStringList lignesBoucle(bool francais);

// The printed pages: each under the page header, the ten-blank margin before every line,
// 76 lines a page.
QList<QStringList> pagesImpression(const QStringList &lignes, bool francais);
// The page header.
QStringList EnteteImpression(const QString &marge, bool francais);
constexpr int kLignesParPage = 76;

} // namespace espion

class EspionStart : public Form {
    Q_OBJECT
public:
    explicit EspionStart(QWidget *parent = nullptr);
    ~EspionStart() override;
    void load() override;

    std::array<QRadioButton *, 2> Option1{}; // "Anglais", "Français"
    QPushButton *ViderLaListe = nullptr;      // "Empty list"
    QPushButton *PrintList1 = nullptr;        // "Print List"
    QListWidget *List1 = nullptr;
    QTimer Timer1; // 330 ms

    u8 EspionActif = 0;
    u8 EspionDernierPas = 0;
    u8 EspionEtat = 0;
    QString EspionTexte;

    void Timer1_Timer();
    void ViderLaListe_Click();
    void PrintList1_Click();

    QStringList lignes() const;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    bool francais() const;
    void ajouterLignes(int n, int s, const espion::Pas &p);
    bool centree_ = false;
};

// The main window's "Debugger Stamp": shows the window, loading it when it is not loaded.
void afficherEspionStart();
