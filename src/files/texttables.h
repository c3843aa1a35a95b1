#pragma once
// The fixed text tables of the program and the default calibration factors.

#include <QString>
#include <QStringList>

namespace texttables {

// TexteCodeErreur: the stop-code texts, items 0..20 (21..65 stay empty).
void fillStopCodeTexts();
// NomIO: the I/O row names of status-frame fields 0..31 (item 32 stays empty).
void ListeIO();
// ParamMinTexte and ParamMaxTexte: the range texts of parameters 1..31.
void fillParamRangeTexts();

// The default calibration factor of a row (0..14) and the 120 lines of the default
// Coefficients2.ini (rows 0..14 of LE1, then LE2, ...).
QString defaultCoefficient(int row);
QStringList defaultCoefficientLines();

} // namespace texttables
