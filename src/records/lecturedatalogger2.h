#pragma once
#include "platform/backgroundjobs.h"
#include "platform/picture.h"
#include "records/lecturechart.h"
#include "records/lecturetable.h"
#include "windows/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <array>
#include <memory>

// The datalogger viewer: a day's file chosen by month and year, loaded into a table,
// listed as text, drawn as curves with zoom and readouts, its power summed.
class LectureDatalogger2 : public Form {
    Q_OBJECT
public:
    explicit LectureDatalogger2(QWidget *parent = nullptr);
    void load() override;

    QMenuBar *MenuBar = nullptr;
    QMenu *mnuFiles = nullptr;
    QAction *mnuDownloadFiles = nullptr; // "Download file"
    QAction *mnuQuit = nullptr; // "Quit"

    // Chooser and file
    QComboBox *Combo1 = nullptr; // month
    QComboBox *Combo2 = nullptr; // year
    QListWidget *List1 = nullptr; // file names
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    QListWidget *List2 = nullptr; // listing
    QPushButton *AffichageDuFichier = nullptr, *CacherLaListe = nullptr, *EffacerListe = nullptr, *EffTableau = nullptr;

    // Chart
    Picture *Picture1 = nullptr;
    std::array<QCheckBox *, kNbCases> Check1{};
    // The curve names in the order of the boxes: Label10, Label11, Label12, Label18 to
    // Label23, Label25 to Label33.
    std::array<QLabel *, kNbCourbes> LabelsCourbes{};
    QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
    QLabel *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr;
    QLabel *Label24 = nullptr;
    QCheckBox *Check2 = nullptr; // "LPC"
    QCheckBox *Check3 = nullptr; // "LFC"
    Picture *Picture2 = nullptr; // grey bar
    QScrollBar *HScroll1 = nullptr;
    QPushButton *Redessiner = nullptr, *EffacerScreen = nullptr;
    QPushButton *CalculConsommationWe = nullptr, *EclairageSolaire = nullptr, *EclairageLEArtificiel = nullptr,
                *EclairageSolairePlusLE = nullptr;
    QPushButton *EffacerCoches = nullptr, *GroupeSelectionTarvinVisual = nullptr, *TotalSelectionVisual = nullptr;
    QListWidget *List3 = nullptr; // consumption
    QTimer Timer1; // 333 ms: reference lines, also while hidden
    QTimer Timer2; // 1 ms: grey bar
    QTimer Timer3; // 100 ms once: box colours

    // The loaded file and the chooser
    TableauDatalog &table() { return *TableauDatalog_; }
    int NbLignesDatalog = 0;
    int MoisChoisi = 0;
    QString texteMois;
    int AnneeChoisie = 0;
    bool ListeFichiersPrete = false;
    QString FichierChoisi;

    // Chart state
    int PasX = 0, PasY = 0, LigneDebut = 0;
    int DebutZoom = 0, FinZoom = 0, LargeurZoom = 0, PasZoom = 0;
    bool ZoomDemande = false, GlisserEnCours = false;
    int debutGlisserIndex = 0, debutGlisserNiveau = 0, pointGlisserIndex = 0, pointGlisserNiveau = 0;
    int ModeLecture = 0;
    bool BandeChaudeAffichee = false;
    std::array<double, kNbCourbes> ValeurCourbe{};
    std::array<int, kNbCourbes> ValeurPrecedente{};
    int EtapeGris = 0;

    // Handlers
    void mnuDownloadFiles_Click();
    void Combo1_Click();
    void Combo2_Click();
    // Reads the chosen day on a worker; the window takes it once read (finirChargement).
    void List1_DblClick();
    // The day asked for is read and shown.
    void finirChargement();
    void AffichageDuFichier_Click();
    void CacherLaListe_Click();
    void EffTableau_Click();
    void mnuQuit_Click();
    void AffichageCourbes();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void BackgroundColor();
    void Picture1_MouseMove(int button, int shift, int x, int y);
    void Picture1_MouseUp(int button, int shift, int x, int y);
    void CalculConsommationWe_Click();
    void preset(std::initializer_list<int> cases);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void cocherSeules(std::initializer_list<int> cases);
    void decocherTout();
    void recommencerGris();
    // A day read by the worker: the loading, or why the file could not be read.
    struct Chargement {
        LectureDatalog lecture;
        QString erreur; // empty when read
    };
    void prendreChargement(const QString &nom, Chargement c);
    std::unique_ptr<TableauDatalog> TableauDatalog_;
    // A day's file is some thirty milliseconds of reading: done off the event loop.
    BackgroundJobs *chargements_ = new BackgroundJobs(this);
    bool centree_ = false;
    // The chart as it stands is drawn zoomed: only then do the readouts use the zoom's rows.
    bool dessinZoome_ = false;
};

// Shows the viewer modeless (loading it first when needed).
void showLectureDatalogger2();
