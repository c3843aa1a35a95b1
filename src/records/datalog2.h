#pragma once
#include "platform/textfile.h"
#include "records/datalogline.h"
#include "windows/forms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <array>

// The datalogger: once a minute one record per light engine whose recording is on, in
// that LE's file of the day. The window chooses the fields of one LE and switches its
// recording on or off; it records whether shown or hidden, and forgets every flag when it
// is unloaded.
class Datalog2 : public Form {
    Q_OBJECT
public:
    explicit Datalog2(QWidget *parent = nullptr);
    ~Datalog2() override;
    void load() override;

    std::array<QCheckBox *, datalog::kChamps> Check1{};
    QPushButton *GroupeSelectionTarvin = nullptr; // " 'Agro'"
    QPushButton *TotalSelection = nullptr; // "Complete"
    QPushButton *EffacerLesCoches = nullptr; // "Erase"
    QPushButton *DatalogActivation = nullptr; // " Activate"
    QPushButton *DatalogArret = nullptr; // " Desactivate"
    QPushButton *DatalogQuit = nullptr; // "Quit"
    QListWidget *List1 = nullptr; // the flag list
    QLabel *Label1 = nullptr, *Label2 = nullptr; // file name
    QLabel *Label15 = nullptr; // the window's LE
    QLabel *Label3 = nullptr; // "Recording number :"
    QWidget *Picture1 = nullptr; // the recording lamp, holds Label19
    QLabel *Label19 = nullptr; // the counter
    QGroupBox *Frame1 = nullptr; // "  Timing "
    QLabel *Label6 = nullptr; // time of the last record or of Activate
    QLabel *Label9 = nullptr; // the clock

    QTimer Timer1; // the record step, every minute
    QTimer Timer2; // lamps off, one second after a record (one-shot)
    QTimer Timer4; // the opening step (one-shot)

    // Recording flags by LE index; all 0 when the window loads.
    std::array<int, 8> DatalogActif{};
    // The choices each LE records with: read from its file at a step that records the LE
    // (again only when the file changed), or set by its Activate; kept when the file cannot
    // be read.
    std::array<datalog::Coches, 8> CochesDatalog{};
    // The LE index the boxes and buttons act on.
    int leFenetre() const { return leFenetre_; }
    // Shown from a trace pane's menu: the next Timer4 takes that pane's LE, not what
    // `LEEcran` holds by then.
    void montrerPour(int le) { leDemande_ = le; }

    void Timer1_Timer();
    void Timer2_Timer();
    void Timer4_Timer();
    void ExecuteT1();
    void AffListe();

    void GroupeSelectionTarvin_Click();
    void TotalSelection_Click();
    void EffacerLesCoches_Click();
    void DatalogActivation_Click();
    void DatalogArret_Click();
    void DatalogQuit_Click();

    // Unloads the window; inside a record step the step ends first and the window goes
    // right after it.
    void decharger();

protected:
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    datalog::Coches coches() const;
    void cocher(const datalog::Coches &c);
    // Records LE index i; false when the window went away while events ran.
    bool enregistrer(int i);
    void signalerNonEcrit(int i, const QString &chemin);
    // The choice file of LE index i as read last, read again when its stamp changed.
    std::optional<datalog::Coches> choixDuFichier(int i);
    struct ChoixLus {
        bool lus = false;
        textfile::Stamp stamp;
        std::optional<datalog::Coches> coches;
    };
    std::array<ChoixLus, 8> choixLus_{};
    // Unloads the window once the events being handled are done.
    void dechargerApres();

    int leFenetre_ = 0;
    int leDemande_ = -1;
    bool enEnregistrement_ = false;
    bool abandon_ = false;
    bool centree_ = false;
    std::array<bool, 8> erreurSignalee_{}; // a failed write of that LE is in the error list
};

// The record values of LE index i at this moment: its row in the main window and LE1's
// light-level values.
datalog::Valeurs valeursDatalog(int i);

// Fills the hooks through which the rest of the program reaches the datalogger.
void wireRecorder();
