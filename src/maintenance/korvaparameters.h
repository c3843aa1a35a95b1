#pragma once
// The controller parameter window: the parameter table (value labels Label59(32..63),
// parameter i in Label59(32 + i)), the names (Label61(0..31)) and the selected LE.
#include "shell/forms.h"

#include <QLabel>
#include <QString>

#include <array>

class KorvaParameters : public Form {
    Q_OBJECT
public:
    explicit KorvaParameters(QWidget *parent = nullptr);

    std::array<QLabel *, 32> Label58{}; // addresses 32..63
    std::array<QLabel *, 64> Label59{}; // items 32..63 only: the parameter table
    std::array<QLabel *, 32> Label61{}; // names
    QLabel *Label64 = nullptr;          // selected LE

    // The table as texts, parameters first..last.
    QStringList parameterTexts(int first, int last) const;
};

// One parameter of the controller's block.
struct ParamBloc {
    const char *name;     // without padding; empty for the spare rows
    const char *defaut;
    const char *minTexte;
    const char *maxTexte;
};
extern const std::array<ParamBloc, 32> kBlocParam;

// The 32 name captions, each padded to 40 characters (parameter 24 to 39).
void TitreListeParam();
// The 32 default values into the table.
void TableParamDefaut();
