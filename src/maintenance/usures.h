#pragma once
// The wear-counter window: reads the operating-time counters of LE1..LE6 and erases one
// counter on the selected light engines once its reset code is typed. Requests go out in
// CdeSpeciale / ArgCdeSpeciale with the next reply; the frame handler fills the columns.
#include "maintenance/resetcodes.h"
#include "windows/forms.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

struct WearReading;


class Usures : public Form {
    Q_OBJECT
public:
    explicit Usures(QWidget *parent = nullptr);
    void load() override;
    bool closingStep() override;

    // Step 1: erasing
    QLabel *Label1 = nullptr, *Label2 = nullptr; // " Step 1", its headline
    QCheckBox *Check1 = nullptr;                 // "Activated"
    std::array<QLineEdit *, 3> Text1{};          // codes, shown as "*"
    std::array<QPushButton *, 3> Activation{};   // "Counter S-Lamp", "Counter H-Lamp", "Counter Magnetron"
    std::array<QPushButton *, 6> BoutonErase{};  // "LE-1".."LE-6"
    QLabel *Label6 = nullptr, *Label7 = nullptr, *Label11 = nullptr; // "ERASE", "Write", "Selection"
    QFrame *Line5 = nullptr, *Line6 = nullptr, *Line7 = nullptr, *Line8 = nullptr, *Line9 = nullptr,
           *Line10 = nullptr; // the bracket of the erase section
    // Step 2: reading
    QLabel *Label3 = nullptr, *Label4 = nullptr; // " Step 2", its headline
    std::array<QLabel *, 6> Label5{};            // "LE-1".."LE-6"
    std::array<QLabel *, 12> Label25{}, Label26{}, Label30{}, Label31{}, Label35{}, Label36{}; // columns LE1..LE6
    std::array<QLabel *, 3> Label38{};  // "S_Lamp", "H_Lamp", "Magnetron"
    std::array<QLabel *, 12> Label37{}; // legend "L", "M", "H", "Hours" three times
    std::array<QPushButton *, 6> ReadCDM{};

    QTimer Timer1; // loading of the codes, once, 50 ms
    QTimer Timer5; // refresh, 200 ms
    QTimer Timer8; // colour reset, 2000 ms after the last counter-button click

    void Timer1_Timer();
    void Timer5_Timer();
    void Timer8_Timer();
    void BoutonErase_Click(int i);
    void Activation_Click(int k);
    void ReadCDM_Click(int i);

    // The counter column of LE index j (0..5).
    std::array<QLabel *, 12> &column(int j);
    // A wear-counter frame of LE index j (0..5) filled its reading.
    void showWear(int j, const WearReading &reading);

    // The codes in force (after the loading step).
    const resetcodes::Codes &codes() const { return codes_; }
    // Waits until every code check has ended and its result is applied (tests).
    void waitForCodeChecks();
    // A result for entry box k. A result for a text no longer in the box is dropped, so it
    // cannot undo the result of the text shown.
    void codeChecked(int k, const QString &text, bool matches);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void checkCode(int k);
    void checkEnded(int k, const QString &text, bool matches);
    void applyCodeColour(int k);
    bool codeTyped(int k) const;
    void warnDamagedCodes();

    resetcodes::Codes codes_;
    bool codesLoaded_ = false;
    // The damaged-file warning waits for the window to show: a wear-counter frame loads it hidden.
    bool warnDamaged_ = false;
    // The last result per entry box: the text checked and whether it matched.
    struct Check {
        QString text;
        bool matches = false;
    };
    std::array<std::optional<Check>, 3> checked_{};
    // A check of that box is running; at most one per box.
    std::array<bool, 3> checking_{};
};
