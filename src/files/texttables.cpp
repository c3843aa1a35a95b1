/*
 * Fills the shared M1 text arrays from fixed tables and builds the default calibration factors.
 * Each fill function copies a static table into the matching M1 array by index, so the position of
 * a text is the code or field number it names. fillParamRangeTexts takes its texts from kBlocParam
 * instead of a local table. defaultCoefficient gives the factor of one row, and
 * defaultCoefficientLines repeats rows 0..14 once per LE, in LE order.
 */
#include "files/texttables.h"

#include "files/parambloc.h"
#include "state/module1.h"

namespace texttables {

void fillStopCodeTexts()
{
    // The index is the stop code, so code 13 maps to an empty text; the table is static and is
    // built once, on the first call.
    static const QString texts[21] = {
        QStringLiteral("Arret LE"),
        QStringLiteral("Motor M - speed too slow"),
        QStringLiteral("Motor M - speed too fast"),
        QStringLiteral("V1 - Fan speed too slow"),
        QStringLiteral("V1 - Fan speed too fast"),
        QStringLiteral("V2 - Fan speed too slow"),
        QStringLiteral("V2 - Fan speed too fast"),
        QStringLiteral("Temp. Magnetron > 50 °C KORVA internal"),
        QStringLiteral("Temp. Magnetron > 120 °C KORVA (DS1307)"),
        QStringLiteral("Motor M - speed > 4,000 RPM "),
        QStringLiteral("LPC too high "),
        QStringLiteral("Startup failed - LE cooling down "),
        QStringLiteral("Phase 7 activated ... CAN-BUS only "),
        QString(),
        QStringLiteral("Alarm QTH - Lack lamp load"),
        QStringLiteral("Magnetron - Active cooling required"),
        QStringLiteral("No contact with i2C Sensors"),
        QStringLiteral("Overflow - Enabling security (z1+z2+z3)"),
        QStringLiteral("Stop activated"),
        QStringLiteral("LFC level too low"),
        QStringLiteral(" "),
    };
    // The loop bound must stay equal to the table size of 21, or the copy reads past the table.
    for (int code = 0; code < 21; ++code)
        M1.TexteCodeErreur[code] = texts[code];
}

void ListeIO()
{
    // The index is the status-frame field number, 0..31, one name per field of a frame.
    static const QString names[32] = {
        QStringLiteral("Index - Selection bank (0,1,2)     "),
        QStringLiteral("Phase (0,1,2,3,4,5,6)"),
        QStringLiteral("0 =Nul, 1 =Start, 2 =Stop from the PC  "),
        QStringLiteral("Confirmation of activation 0 =Nul, 1 =Yes"),
        QStringLiteral("Value PWR phase 5  "),
        QStringLiteral("No increase in MR    "),
        QStringLiteral("Relay (QTH) 0=OFF, 1 ON "),
        QStringLiteral("(QTH and IR) 0=OFF, 1=ON, 2=Alarm ON"),
        QStringLiteral("Relay (Alarm) 0=OFF, 1=ON"),
        QStringLiteral("Error Message"),
        QStringLiteral("°C Thermo DS1621 - MAT"),
        QStringLiteral("°C Thermo DS1621 - SHT"),
        QStringLiteral("AD0-0 LPC (PMS)"),
        QStringLiteral("AD0-1 LFC (LFC)"),
        QStringLiteral("AD0-2 LFC-2   [Battery (SBV)]"),
        QStringLiteral("AD0-3 LFC-3   [VCC (PSP)]"),
        QStringLiteral("AD1-0 VIS"),
        QStringLiteral("AD1-1 IR"),
        QStringLiteral("AD1-2 RH"),
        QStringLiteral("AD1-3 (not used)"),
        QStringLiteral("AD2-0 (not used)"),
        QStringLiteral("AD2-1 (not used)"),
        QStringLiteral("AD2-2 (not used)"),
        QStringLiteral("AD2-3 (not used)"),
        QStringLiteral("Vmot (3000/30 = 100 type) "),
        QStringLiteral("Return Fixed Speed M"),
        QStringLiteral("No version Stamp:  "),
        QStringLiteral("Frequency Tachy M   "),
        QStringLiteral("Frequency Tachy V1  "),
        QStringLiteral("Frequency Tacho V2  "),
        QStringLiteral("Synchro RS232 (Stamp)"),
        QStringLiteral("Enable cooling (M + V1 + V2) "),
    };
    for (int field = 0; field < 32; ++field)
        M1.NomIO[field] = names[field];
}

void fillParamRangeTexts()
{
    // The parameter block's own table holds the ranges; parameter 0 has none.
    for (std::size_t i = 1; i < kBlocParam.size(); ++i) {
        // fromLatin1 reads each range text one byte per character.
        M1.ParamMinTexte[i] = QString::fromLatin1(kBlocParam[i].minTexte);
        M1.ParamMaxTexte[i] = QString::fromLatin1(kBlocParam[i].maxTexte);
    }
}

// Rows 0..4 give 1, row 10 gives 4, row 11 gives 2, and every other row gives 0, including
// negative or out-of-range rows; e.g. row 7 gives "0".
QString defaultCoefficient(int row)
{
    if (row >= 0 && row <= 4)
        return QStringLiteral("1");
    if (row == 10)
        return QStringLiteral("4");
    if (row == 11)
        return QStringLiteral("2");
    return QStringLiteral("0");
}

QStringList defaultCoefficientLines()
{
    QStringList lines;
    for (int le = 0; le < kLECount; ++le)
        for (int row = 0; row < 15; ++row)
            lines << defaultCoefficient(row);
    return lines;
}

} // namespace texttables
