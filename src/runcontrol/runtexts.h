#pragma once
// Texts and small file formats of the run control, without any widget.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace runtexts {

// One row of a read-settings list as the start routine writes it: the parameter number
// as two digits, three blanks, the value in plain decimal ("05   7", "18   120").
QString startParamLine(int parametre, int valeur);
// The number after the three blanks of such a row (0 when there is none).
int paramLineValue(const QString &ligne);

// The rest countdown's text: " Rest ", the seconds with one blank before, " sec.".
QString restText(int secondes);

// The eight lines of ConsignePW2.ini: each value in print form, " 50 ".
QStringList setpointLines(const std::array<std::int16_t, 8> &valeurs);

// Activity-log and error-list texts
QString startText(int le); // "LE3  Starting LE "
QString offText(int le); // "LE3  Off LE "
QString startFailedText(int le); // the start gave up: no settings came back
QString startRefusedText(int le); // an operator's start its checks refused: nothing done
QString resetMagText(int le, bool envoye);

} // namespace runtexts
