#pragma once
#include "files/startupfiles.h"
#include "windows/forms.h"
#include "windows/settingshooks.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>

#include <array>

// The software settings window: the installation's configuration. Its controls are read
// directly, at every use, by the rest of the program. Closing it saves the settings; when
// they cannot be saved (or the customer name cannot be stored), the window stays loaded
// with them, so the program goes on with the operator's values, not the old file's.
class ParamLogicielVB : public Form {
    Q_OBJECT
public:
    explicit ParamLogicielVB(QWidget *parent = nullptr);
    void load() override;
    bool closingStep() override;

    std::array<QCheckBox *, 8> Check1{}; // LE activated
    std::array<QCheckBox *, 8> Check7{}; // sulphur lamp
    std::array<QCheckBox *, 8> Check4{}; // LFC-2 sensor fitted
    std::array<QRadioButton *, 7> Option1{}; // SHT watched: LE1..LE6, 6 none
    QCheckBox *Check2 = nullptr; // coefficient view
    QCheckBox *Check3 = nullptr; // COM-port alarm
    QCheckBox *Check5 = nullptr; // QTH option
    QCheckBox *Check6 = nullptr; // bulb motor RPM control
    QCheckBox *Check8 = nullptr; // MAT indicator: water cooling
    QCheckBox *Check9 = nullptr; // LFC column hidden
    QCheckBox *Check10 = nullptr; // VIS column hidden
    QCheckBox *Check11 = nullptr; // IR column hidden
    QCheckBox *Check12 = nullptr; // RH column hidden
    QCheckBox *Check13 = nullptr; // Li column hidden
    QCheckBox *Check14 = nullptr; // VCC column hidden
    QCheckBox *Check15 = nullptr; // hidden program
    QCheckBox *Check16 = nullptr; // SHT column hidden
    QCheckBox *Check17 = nullptr; // USA / Europe
    QCheckBox *Check18 = nullptr; // start password
    QLineEdit *Text2 = nullptr; // customer name
    std::array<QScrollBar *, 6> VScroll{}; // VScroll1..VScroll6: text R V B, background R V B
    QLabel *Picture1 = nullptr; // text colour preview
    QLabel *Picture2 = nullptr; // background colour preview
    QPushButton *HidenProgram = nullptr;
    QTimer Timer1; // colour preview

    // Set by the user's tick of Check18; the next closing step then ends the program.
    bool DemandeRedemarrage = false;

    void Timer1_Timer();
    void HidenProgram_Click();
    // The selected holder option, 0..6, or -1 when none is selected yet.
    int selectedOption() const;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void Check1_Click(int k);
    void Check4_Click(int k);
    void Check7_Click(int k);
    void Option1_Click(int k);
    void Check18_Click();
    // The values the controls show, as Param4LogStart.ini holds them.
    startupfiles::Param4LogStart valuesShown() const;
    // Writes them and the coefficient-view file; a file not written is told. True when both were.
    bool saveValues(const startupfiles::Param4LogStart &v);
    bool fromFile_ = false; // controls are being set from Param4LogStart.ini
    friend bool LectureParamLogStart();
};

// The settings window, loaded hidden when it is not loaded.
ParamLogicielVB *settings();

// Reads Param4LogStart.ini into the settings window (loading it hidden); returns at once,
// changing nothing, when the file is missing. False when the file was damaged.
bool LectureParamLogStart();
// Writes the default Param4LogStart.ini over any existing one.
bool EcritureParamLogStart();

// Puts the settings window in place as the reader of the software settings.
void installSoftwareSettings();
