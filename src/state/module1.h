#pragma once
// The program's shared state: one set of variables that every window reads and
// writes directly. Plain data, no widgets and no procedures.
//
// Per-LE arrays have nine items: item k-1 belongs to LE k, item 8 means "all light
// engines" only where a variable says so. Two-dimensional arrays are indexed
// [first][second] in the order the names below give.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

using u8 = std::uint8_t;
using i16 = std::int16_t;
using i32 = std::int32_t;

template <typename T, std::size_t N>
using Arr = std::array<T, N>;
template <typename T, std::size_t N1, std::size_t N2>
using Arr2 = std::array<std::array<T, N2>, N1>;

// Per-LE arrays: 0..8.
template <typename T>
using PerLE = Arr<T, 9>;
// Timed-run tables: slots 0..9, slot 8 = all light engines.
template <typename T>
using PerSlot = Arr<T, 10>;

constexpr int kLECount = 8;

class RunCommands;

struct Module1 {
    // Selections, requests and common texts. NumLESel is the operator's: only choisirLE writes it.
    i16 NumLESel = 0;
    u8 Requete = 0;
    u8 ModeLogin = 0;
    QString CheminDossier;
    QString DateDuJour;
    QString HeureDuJour;
    QString TexteHisto;
    QString CodeHisto;
    i32 NbLignesHisto = 0;

    // Per-LE state decoded from the frames
    PerLE<u8> PhaseLE{};
    PerLE<u8> IdentTrameLE{};
    PerLE<u8> StepLE{};
    PerLE<u8> TempMAT{};
    PerLE<u8> TempSHT{};
    PerLE<u8> SHTMesure{};
    PerLE<u8> ValLPC{};
    PerLE<u8> ValLFC{};
    PerLE<u8> ValLFC2{};
    PerLE<u8> ValLFC3{};
    PerLE<u8> ValVIS{};
    PerLE<u8> ValIR{};
    PerLE<u8> ValRH{};
    PerLE<u8> ValAD1{};
    Arr<u8, 161> CodeErreurLE{};
    PerLE<u8> VersionLE{};
    PerLE<u8> VitesseM{};
    PerLE<u8> VitesseV1{};
    PerLE<u8> VitesseV2{};
    PerLE<u8> CopieLPC{};
    PerLE<u8> CopieLFC{};
    PerLE<u8> TypeTrame{};
    PerLE<u8> PhasePrec{};
    PerLE<u8> ReposLance{};
    PerLE<u8> Champ25LE{};
    // BufferCOM1..8: the receive text of each LE, by LE index; empty between frames.
    PerLE<QString> BufferCOM{};

    // Frame buffers: [field][LE index], [byte][LE index], [LE index][parameter]
    Arr2<i32, 161, 9> TrameRS{};
    Arr2<u8, 35, 9> TrameRecue{};
    Arr2<u8, 35, 9> TrameEmise{};
    Arr2<u8, 9, 33> ParamStamp{};
    QString MessageTransfert;

    // Commands carried by the reply. The run command is read here and written only by its
    // owner (state/runcommand.h).
    class RunCommandCells {
    public:
        RunCommandCells() = default;
        RunCommandCells(const RunCommandCells &) = default;
        u8 operator[](std::size_t j) const { return v_[j]; }
        std::size_t size() const { return v_.size(); }
        auto begin() const { return v_.cbegin(); }
        auto end() const { return v_.cend(); }
        operator const PerLE<u8> &() const { return v_; }
        friend bool operator==(const RunCommandCells &a, const PerLE<u8> &b) { return a.v_ == b; }

    private:
        // Only the owner writes; a whole reset of the state copies it.
        RunCommandCells &operator=(const RunCommandCells &) = default;
        friend struct Module1;
        friend class RunCommands;
        friend struct TestRunCommand; // tests/common/testruncommand.h: a test's starting state
        PerLE<u8> v_{};
    };
    RunCommandCells CdeMarcheLE{};
    PerLE<u8> ConsignePWEnvoi{};
    PerLE<u8> CdeQTH{};
    PerLE<u8> CdeRelaisAlarme{};
    PerLE<u8> ArgCdeSpeciale{};
    PerLE<u8> ConsigneVitesseM{};
    PerLE<u8> CdeSpeciale{};

    // Power setpoint, rest and relay bookkeeping
    PerLE<i16> ConsignePW{};
    // ConsigneLueLE1..8: the array of LE k uses only item k-1, so one row per LE.
    Arr<PerLE<u8>, 8> ConsigneLue{};
    PerLE<u8> SecondesRepos{};
    u8 QTHActif = 0;
    u8 TestRelaisQTH = 0;

    // Controller parameters kept from the last settings read
    PerLE<u8> Z1LE{};
    PerLE<u8> Z2LE{};
    PerLE<u8> Z3LE{};
    PerLE<u8> SHTMax{};
    PerLE<i16> NivRefLPC{};
    PerLE<i16> NivRefVIS{};
    PerLE<i16> TempRefRepos{};

    // Selection, link and display state
    u8 IndexLESelect = 0;
    u8 LEEcran = 0;
    u8 IndexLE = 0;
    u8 LESelRef = 0;
    i32 ClicX = 0;
    i32 ClicY = 0;
    PerLE<u8> PortOuvertLE{};
    PerLE<u8> CompteSilenceCOM{};
    PerLE<u8> GarderCouleurLigne{};
    PerLE<i32> PosTrace{};
    PerLE<u8> TraceFigee{};
    u8 LETraceSHT = 0;
    u8 LESHTSurveille = 0;
    u8 RepereLPC = 0;
    u8 RepereLFC = 0;
    u8 RepereVIS = 0;
    u8 VueIOActive = 0;
    PerLE<u8> CalLFC2{};

    // Trace points of the frame handlers: new and previous y of each line
    PerLE<i16> PtLPC{}, PtLPCPrec{};
    PerLE<i16> PtLFC{}, PtLFCPrec{};
    PerLE<i16> PtLFC2{}, PtLFC2Prec{};
    PerLE<i16> PtLFC3{}, PtLFC3Prec{};
    PerLE<i16> PtVIS{}, PtVISPrec{};
    PerLE<i16> PtIR{}, PtIRPrec{};
    PerLE<i16> PtRH{}, PtRHPrec{};
    PerLE<i16> PtMAT{}, PtMATPrec{};
    PerLE<i16> PtSHTAff{}, PtSHTAffPrec{};

    // Settings mirrors and text tables
    Arr2<QString, 16, 9> CoefLE{}; // [row][LE index]
    Arr<QString, 66> TexteCodeErreur{};
    Arr<QString, 33> ParamMinTexte{};
    Arr<QString, 33> ParamMaxTexte{};
    PerLE<QString> CalLFC2Texte{};
    PerLE<QString> SeuilH1LE{};
    PerLE<QString> SeuilH2LE{};
    QString HeureDebutTest, MinuteDebutTest, HeureFinTest, MinuteFinTest;
    i32 CompteurEnreg = 0;

    // Alarm and report bookkeeping (AlarmeSHTVueLE1..8 and AlarmeLFCVueLE1..8 by LE index)
    Arr<u8, 8> AlarmeSHTVueLE{};
    Arr<u8, 8> AlarmeLFCVueLE{};
    u8 AlarmeLFCDetectee = 0;
    Arr<u8, 5> AlarmeQTHVue{};
    u8 AlarmeSHTPCVue = 0;
    u8 LEAlarmeQTH = 0;
    u8 LEAlarmeSHT = 0;
    u8 SHTChoixLE = 0, SHTChoixCanal = 0, QTHChoixLE = 0;
    u8 CompteStopAlarme = 0;
    Arr2<u8, 21, 9> ErreurSignalee{}; // [stop code][LE index]
    PerLE<u8> StopAlarmeLoggee{};

    // No-communication watchdog of the main window
    PerLE<u8> CompteSansComm{};
    PerLE<u8> SansComm{};
    PerLE<u8> SansCommSignale{};

    // Run modes, schedule and timed runs
    Arr2<u8, 8, 9> ModeLE{}; // [LE index][mode]
    Arr2<i32, 5, 9> PlanBords{}; // [edge][LE index]
    Arr2<i32, 3, 9> AsymBords{};
    Arr2<QString, 5, 9> HeuresBords{};
    Arr2<QString, 5, 9> MinutesBords{};
    PerLE<u8> PlanInitialise{}, AsymInitialise{};
    PerLE<u8> PlanActif{}, AsymActif{};
    PerLE<u8> PlanFenetreDemarree{}, AsymFenetreDemarree{};
    PerLE<u8> SurveillancePlan{}, SurveillanceAsym{}, SurveillanceSym{};
    PerLE<u8> NbRestart{}, NbRestartPlan{}, NbRestartAsym{};
    PerLE<i32> AttenteRestart{}, AttenteRestartAsym{};
    i32 LargeurAttente = 0;
    PerLE<u8> ArretAutoLumiere{};
    u8 EtatOnOffLFC3 = 0;
    u8 PanneauLFC3Ouvert = 0;
    PerLE<u8> SymFige{};
    PerLE<u8> SymEnMinutes{};
    PerLE<i16> DureeCycleSym{};
    PerLE<i32> DureeDemiCycle{};
    PerLE<i32> SymCycleX{};
    PerLE<i16> DemiCycleSym{};
    PerLE<i32> CyclesEffectues{};
    PerLE<QString> NbCyclesMax{}, HeureDebutSym{}, DateDebutSym{};
    PerLE<i32> PasCurseur{};
    PerLE<i32> ProgressionSymX{};
    PerLE<u8> TraceDemarree{};
    PerLE<i32> TraceDebutX{};
    PerLE<i32> TraceFinX{};
    u8 TracesMinuitFaites = 0;
    i32 PositionHorloge = 0;
    i32 GaucheFenetreStart = 0, HautFenetreStart = 0;
    PerLE<u8> LEDureeActive{};
    u8 LEDuree = 0;
    PerSlot<u8> DureeDemandee{};
    PerSlot<u8> DureeToutes{};
    PerSlot<i32> DureeTotale{};
    PerSlot<i32> DureeEcoulee{};
    PerSlot<u8> OpDureeMinute{};
    PerSlot<i32> OpDureeHeures{};
    PerSlot<u8> OpDureeRestM{};
    PerSlot<i32> OpDureeRestH{};
    PerSlot<u8> OpDureeLancee{};
    PerSlot<u8> OpDureeAffichage{};
    PerSlot<i32> DureeHeures{};
    PerSlot<u8> DureeMinutes{};
    PerSlot<i32> DureeDebut{};
    PerSlot<i32> DureeFin{};
    u8 DemarrageToutesEnCours = 0;
    // 1 once START has filled slot 8's start and end minutes since the last Start All LE.
    u8 DebutToutesRempli = 0;

    // Variables of the application shell used by several of its windows
    PerLE<QString> PortCOMTexte{}, PortCOMActif{};
    PerLE<QString> PortCOMLu{}, PortCOMActifLu{};
    Arr<QString, 33> NomIO{};
    Arr<QString, 26> LignesFichierEtat{};
    i32 LectureTemp = 0;
    QString VersionLogiciel;
    u8 LFC2Present = 0;
    u8 AffTempSHT = 0;
    u8 ScrollArrete = 0;
    u8 FigerTrace = 0, TraceSHTActive = 0;
    u8 VueIOPCversStamp = 0;

    // Run control
    u8 IndexStartAll = 0, IndexStopAll = 0;
    PerLE<u8> OffLogge{};
    u8 LEResetMag = 0;
};

// The one instance every window shares.
extern Module1 M1;

// Back to the state of a freshly started program (every number 0, every text empty).
void resetModule1();

// How the LE came to be selected: by the operator's press on its name, a settings read or a
// Read of the editor (Operateur), by the hardware tests' choice (TestMateriel, which the
// editor names "LP Selected"), or as the start-up's first value (Depart, which leaves the
// editor without an LE until the operator names one).
enum class ChoixLE { Operateur, TestMateriel, Depart };

// The one writer of NumLESel: LE n (1..8) becomes the selected one, and every label that
// names the selection shows it before this returns. Nothing automatic calls it: a routine
// that acts on an LE of its own takes that LE as an argument.
void choisirLE(int n, ChoixLE comment = ChoixLE::Operateur);
// What shows the selection (the main window fills it); empty until then.
std::function<void(int n, ChoixLE comment)> &montrerSelection();
