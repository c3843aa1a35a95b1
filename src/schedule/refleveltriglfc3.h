#pragma once
// The LFC-3 threshold window "  Capteur (LFC3)  [Intégration R*C]": the thresholds H1
// (before 12 h) and H2 (from 12 h) of LE1's light-level control, the START and STOP times
// the schedule editor gives a new Asymmetric window, and on demand a right panel with the
// values of the control. Loaded hidden at start-up and never unloaded: the control reads
// H1 and H2 from the boxes every second, saved or not.

#include "platform/picture.h"
#include "windows/forms.h"
#include "state/module1.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <array>
#include <optional>

namespace lfc3 {
// The last two characters of "00" followed by the text: "7" -> "07", "123" -> "23".
QString deuxChiffres(const QString &texte);
// The lines of Level.LFC3b.ini: the per-LE pairs, H1, H2, the four times padded, "0".
QStringList lignes(const PerLE<QString> &h1LE, const PerLE<QString> &h2LE, const QString &h1, const QString &h2,
                   const std::array<QString, 4> &heures);
// Why the entries cannot be saved (a comma would split its line and shift every later
// setting when read back); nothing when they can.
std::optional<QString> refus(const QString &h1, const QString &h2, const std::array<QString, 4> &heures);
} // namespace lfc3

class RefLevelTrigLFC3 : public Form {
    Q_OBJECT
public:
    explicit RefLevelTrigLFC3(QWidget *parent = nullptr);
    void load() override;

    static constexpr int kEtroite = 3315;
    static constexpr int kLarge = 6195;
    static constexpr int kHauteur = 4260;
    void setLargeur(int twips);
    int largeur() const;

    QLabel *Label1 = nullptr, *Label2 = nullptr; // "Select ...........  LE-", LE number
    QWidget *Picture1 = nullptr; // blinking indicator
    QWidget *Picture2 = nullptr; // click area: narrow / wide
    QLabel *Label3 = nullptr, *Label4 = nullptr; // "Value LFC3 ...", live LFC-3 value
    std::array<QLabel *, 2> Label7{}; // "(START/STOP LE)", "h"
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    QLabel *Label30 = nullptr, *Label31 = nullptr, *Label33 = nullptr;
    QLabel *Label6 = nullptr, *Label28 = nullptr, *Label34 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr; // H1, H2
    std::array<QLabel *, 2> Label5{}; // item 1 "START test :"
    QLabel *Label9 = nullptr, *Label11 = nullptr;
    QLineEdit *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr; // START h, m; STOP h, m
    QPushButton *Valide = nullptr, *Command1 = nullptr;
    // Right panel: the values of the light control, the phase and the time.
    QLabel *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr;
    QLabel *Label27 = nullptr, *Label22 = nullptr, *Label25 = nullptr, *Label24 = nullptr, *Label32 = nullptr;

    QTimer Timer1; // load timer, 50 ms, once per enabling
    QTimer Timer2; // indicator on and value copy, 1000 ms
    QTimer Timer3; // indicator off, 1000 ms

    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Picture2_Click();
    void Valide_Click();
    void Command1_Click();
    // Text1..Text6 as the start-up read them.
    void setTextes(const std::array<QString, 6> &t);
    // The four time boxes.
    std::array<QLineEdit *, 4> heures() const { return {Text3, Text4, Text5, Text6}; }
    // The START and STOP times the editor takes (HeureDebutTest .. MinuteFinTest), as the
    // load step or Valide last set them; a load step still due runs first.
    std::array<QString, 4> heuresFenetreTest();
    // Made narrow from elsewhere: the next click on Picture2 widens it.
    void retrecir();
    // The half-day step of the schedule supervisor, at the hour text of its tick.
    void DemiJournee(const QString &heureCourante);
};

// Opens the window from the main window or the schedule editor: narrow, load timer on.
void showRefLevelTrigLFC3();
