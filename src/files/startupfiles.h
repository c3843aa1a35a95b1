#pragma once
// The settings files the start-up visits, in its order: each step tests for its file,
// reads it or writes its default content, and closes it. Values whose home is the shared
// state go straight into M1; values whose home is a window control are returned for the
// start-up to put into that control.
//
// Damaged files: up to TypeFile.ini a short file, a non-number where a number stands or an
// extra item on a line never stops the start-up: what can be read is used, the rest takes
// the default content's value, the file stays as it is and the step says `damaged`.
// From CocheSelect.ini on, a value that cannot be read leaves what was there before.

#include "state/module1.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace startupfiles {

// What a step found and did.
struct FileStep {
    bool present = false; // the file was there (and read, where the step reads it)
    bool created = false; // it was missing and the default content was written
    bool damaged = false; // present but not read whole or not well formed
    bool writeFailed = false; // missing, and the default content could not be written
};

// The value read last by Consigne.ini, ConsSliderLCF.ini and SHTConsigne.ini: a failed
// read of SHTConsigne.ini falls back on it.
struct Scratch {
    QString lastValue;
};

// Param4LogStart.ini: the software settings window's controls, by line.
struct Param4LogStart {
    std::array<u8, 8> Check1{}; // lines 1-8, LE activated
    std::array<u8, 6> Check7{}; // lines 9-14, sulphur lamp of LE1..LE6
    u8 Check2 = 0; // 15, coefficient view
    u8 Check3 = 0; // 16, COM-port alarm
    std::array<u8, 6> Option1{}; // 17-22, "1" = that holder option selected
    u8 Check18 = 0; // 23, start password
    u8 Check5 = 0; // 24, QTH option
    u8 Check6 = 0; // 25, bulb motor RPM control
    u8 Check8 = 0; // 26, MAT water cooling
    u8 Check9 = 0, Check10 = 0, Check11 = 0, Check12 = 0, Check13 = 0, Check14 = 0, Check16 = 0; // 27-33
    QString Text2 = QStringLiteral("Quintavel"); // 34, customer name
    std::array<u8, 6> VScroll{255, 255, 255, 0, 0, 0}; // 35-40, VScroll1..VScroll6
    std::array<u8, 8> Check4{}; // 41-48, LFC-2 sensor
    u8 Check15 = 0; // 49, hidden program
    u8 Check17 = 0; // 50 (repeated on 51 and 52), USA
};
struct Param4LogStartFile : FileStep {
    Param4LogStart values; // the file's values (the defaults when it was missing)
};
// F1. Present: read into `values`; missing: the default file is written.
Param4LogStartFile loadParam4LogStart();
// Reads a Param4LogStart.ini at a local path (defaults where it is damaged).
Param4LogStartFile readParam4LogStart(const QString &localPath);
// Writes the 52 lines (lines 51 and 52 repeat line 50).
bool writeParam4LogStart(const QString &localPath, const Param4LogStart &values);

// F2 ConsignePW2.ini: ConsignePW of LE1..LE8; `slider` is the value for the main
// window's power slider (line 1).
struct ConsignePW2File : FileStep {
    int slider = 50;
};
ConsignePW2File loadConsignePW2();
// The second read near the end of the start-up: ConsignePW of each LE whose line reads;
// the others keep their value.
FileStep rereadConsignePW2();

// F3 AdressesFenetresStart.ini: GaucheFenetreStart, HautFenetreStart.
FileStep loadAdressesFenetresStart();
// The file as the schedule window's closing step writes it.
bool writeAdressesFenetresStart();

// F4 Level.LFC2b.ini: CalLFC2Texte and CalLFC2 of LE1..LE8.
FileStep loadLevelLFC2b();

// F5 Level.LFC3b.ini: SeuilH1LE and SeuilH2LE; `text` holds Text1..Text6 of the LFC-3
// threshold window (H1, H2, start hour, start minute, stop hour, stop minute).
struct LevelLFC3bFile : FileStep {
    std::array<QString, 6> text{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("8"),
                                QStringLiteral("0"), QStringLiteral("21"), QStringLiteral("30")};
};
LevelLFC3bFile loadLevelLFC3b();

// F6 StatusHalogen.ini: LignesFichierEtat, LEAlarmeQTH; the QTH alarm window's menu
// items mnuLP1Active..mnuLP6Active and its boxes Check1(0..3).
struct StatusHalogenFile : FileStep {
    std::array<bool, 6> mnuLPActive{};
    std::array<int, 4> Check1{};
};
StatusHalogenFile loadStatusHalogen();

// F7 ParamComx2.ini: only created here.
FileStep ensureParamComx2();

// F8 Consigne.ini: the QTH alarm window's slider VScroll1.
struct ConsigneFile : FileStep {
    int VScroll1 = 220;
};
ConsigneFile loadConsigne(Scratch &scratch);

// F9 ConsSliderLCF.ini: the LFC alarm window's sliders VScroll1(0..1), boxes Check1(0..5)
// and Check2 (1 = ticked). A line that cannot be read leaves the value `held` gives.
struct ConsSliderLCFFile : FileStep {
    std::array<int, 2> VScroll1{130, 30};
    std::array<bool, 6> Check1{};
    bool Check2 = false;
};
ConsSliderLCFFile loadConsSliderLCF(Scratch &scratch, const ConsSliderLCFFile &held = {});

// F10 NS.ini and F11 TypeFile.ini: only created here.
FileStep ensureNS();
FileStep ensureTypeFile();

// F12 CocheSelect.ini: the software settings box Check2.
struct CocheSelectFile : FileStep {
    std::optional<int> Check2; // set only when the file was present
};
CocheSelectFile loadCocheSelect();
// The closing step of the software settings window writes the box's state.
bool writeCocheSelect(int check2);

// F13 Coefficients2.ini: CoefLE (the defaults when the file was missing).
FileStep loadCoefficients2();

// F14 StartHalogen.ini: present arms the QTH restore timer.
FileStep checkStartHalogen();
// The restore timer's read: the value 0..255 of line 1, nothing when unreadable.
std::optional<int> readStartHalogen();

// F15 Histo.txt: created empty.
FileStep ensureHisto();

// F16 ParamSt.ini: the captions of the parameter window's value labels Label59(32..63).
// `labels` is empty when they keep their captions (an empty or unreadable file);
// when the file was missing it holds the default table, which TableParamDefaut loads.
struct ParamStFile : FileStep {
    std::optional<std::array<QString, 32>> labels;
};
ParamStFile loadParamSt();
// Reads a ParamSt.ini at a local path, as the start-up does; never creates it.
ParamStFile readParamSt(const QString &localPath);
// Writes the 32 texts, one a line, whole (the old file stays as it was on failure).
bool writeParamSt(const QString &localPath, const std::array<QString, 32> &table);
// The default parameter table, as captions.
std::array<QString, 32> defaultParamTable();

// F17, the password file, is passwords::ensurePasswordFile() (login.h).

// F18 SHTConsigne.ini: the PC-side SHT alarm window's slider VScroll1(0).
struct SHTConsigneFile : FileStep {
    std::optional<int> VScroll1; // set only when the file was present
};
SHTConsigneFile loadSHTConsigne(const Scratch &scratch);

// F19 SHTPCStatusHal.ini: LignesFichierEtat 1..20, LEAlarmeSHT; the SHT alarm window's
// menu items mnuSHTLE1..6, mnuSHTUnselect, mnuSHTChannel0..3, mnuHolderThermo in order
// (nothing where the line is no number: the item keeps its state).
struct SHTPCStatusHalFile : FileStep {
    std::array<std::optional<bool>, 12> menu{};
};
SHTPCStatusHalFile loadSHTPCStatusHal();

} // namespace startupfiles
