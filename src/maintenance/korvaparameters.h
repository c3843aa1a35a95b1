#pragma once
// The controller parameter window: the parameter table (value labels Label59(32..63),
// parameter i in Label59(32 + i)), the names (Label61(0..31)), the selected LE, and the
// buttons that fill the table, store it, and ask the selected LE to read or write it.
#include "files/parambloc.h"
#include "windows/forms.h"

#include <QLabel>
#include <QPixmap>
#include <QPointF>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>

class KorvaParameters : public Form {
    Q_OBJECT
public:
    explicit KorvaParameters(QWidget *parent = nullptr);
    void load() override;

    std::array<QLabel *, 32> Label58{}; // addresses 32..63
    std::array<QLabel *, 64> Label59{}; // items 32..63 only: the parameter table
    std::array<QLabel *, 32> Label61{}; // names; a press opens the value-entry box
    QLabel *Label64 = nullptr;          // the LE the buttons act on: selectLE writes it
    QLabel *waitNote = nullptr;         // under it: the LEs a write waits for

    QPushButton *ParamZero = nullptr;    // "Reset Display"
    QPushButton *ReadConfig = nullptr;   // "Read Settings": the selected LE's block
    QPushButton *WriteConfig = nullptr;  // "Write Settings": the table to the selected LE
    QPushButton *ParamDefault = nullptr; // the built-in defaults
    QPushButton *ReadParamHdd = nullptr; // "Read Settings ": ParamSt.ini
    QPushButton *WriteConfHdd = nullptr; // "Store New Settings ": ParamSt.ini
    QPushButton *CDMQuitter = nullptr;   // "Quit": hides the window
    QLabel *Label1 = nullptr;            // "Param : 03.03.2011"
    QWidget *Line1 = nullptr;            // under the two controller buttons
    QWidget *Line2 = nullptr;            // between the two disk buttons
    QLabel *Image1 = nullptr;
    QTimer Timer1; // the action buttons follow the selected LE, 300 ms

    // The LE the label names and the buttons act on, 0 for none (the label empty). The
    // label, this LE and the buttons' enabling change together, here only; how the LE was
    // picked decides the label's wording.
    enum class Pick { Selected, HardwareTest };
    void selectLE(int le, Pick how = Pick::Selected);
    int selectedLE() const { return le_; }

    // The row last pressed; the value-entry box stores into the row it took from here.
    int LigneParam = 0;

    // The table as texts, parameters first..last.
    QStringList parameterTexts(int first, int last) const;
    // Every row of the table := text; the table then holds no block.
    void fillTable(const QString &text);

    // The LE whose settings the table holds, 0 for none: the LE whose block a read brought
    // in while the label named it, or the LE named when the operator loaded the disk copy or
    // the defaults, or typed a row into a table that holds a block (not an emptied one).
    // "Write Settings" sends the table only to that LE.
    int tableLE() const { return tableLE_; }
    // The 32 values of a block that is no LE's (the start-up's table, the defaults).
    void setTable(const std::array<QString, 32> &texts);
    // The block of `le` that a read brought: the table takes it while the label names `le`.
    void takeBlock(int le, const std::array<QString, 32> &texts);
    // The operator's entry into row i: a table that holds a block becomes the settings of
    // the LE named; an emptied one stays no LE's.
    void typeRow(int i, const QString &text);
    // The values the table shows as the block of `le`, none when it holds no block of `le`
    // or a row is no byte.
    std::optional<std::array<std::uint8_t, 31>> shownValues(int le) const;
    // The note under the label: the LEs a write waits for.
    void showWaitingWrites();
    // The name cells in their row colours (even rows pale yellow, odd rows grey).
    void restoreNameColours();

    void Timer1_Timer();
    void ParamZero_Click();
    void ReadConfig_Click();
    void WriteConfig_Click();
    void ParamDefault_Click();
    void ReadParamHdd_Click();
    void WriteConfHdd_Click();
    void CDMQuitter_Click();
    // A press on the name of row i: the value-entry box for that row; `twips` is the
    // pointer inside the name cell.
    void Label61_MouseDown(int i, QPointF twips);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    // The selected LE when its port is open, else 0 (told when there is one).
    int openTarget() const;
    void enableActions();
    int le_ = 0;
    int tableLE_ = 0;
    bool holdsBlock_ = false; // a read, the disk copy or the defaults, not an emptied table
    bool centred_ = false;
};


// The 32 name captions, each padded to 40 characters (parameter 24 to 39).
void TitreListeParam();
// The 32 default values into the table.
void TableParamDefaut();

// The picture of the parameter window: a lamp on its controller board, drawn here.
QPixmap imageParametres(QSize size);
