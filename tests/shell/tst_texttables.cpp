/*
 * Checks the text tables the program fills into M1: stop-code texts, I/O names, parameter range
 * texts and the default calibration factor lines. Each data-driven test makes a TestEnv, calls one
 * fill function, then compares a single entry with its expected text. Comparisons are exact, so
 * trailing blanks, a lone blank and the degree sign must match character for character.
 */
#include "files/texttables.h"
#include "state/module1.h"
#include "testenv.h"
#include "testmain.h"

#include <QTest>

class TextTablesTest : public QObject {
    Q_OBJECT
private slots:
    // Rows sample edge codes: texts ending in a blank, code 20 holding one blank, and codes 13, 21
    // and 65 whose entries must be empty strings.
    void stopCodeTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Arret LE";
        QTest::newRow("7 degree sign") << 7 << "Temp. Magnetron > 50 \u00B0C KORVA internal";
        QTest::newRow("9 trailing blank") << 9 << "Motor M - speed > 4,000 RPM ";
        QTest::newRow("11 trailing blank") << 11 << "Startup failed - LE cooling down ";
        QTest::newRow("12 trailing blank") << 12 << "Phase 7 activated ... CAN-BUS only ";
        QTest::newRow("13 empty") << 13 << "";
        QTest::newRow("17") << 17 << "Overflow - Enabling security (z1+z2+z3)";
        QTest::newRow("19") << 19 << "LFC level too low";
        QTest::newRow("20 one blank") << 20 << " ";
        QTest::newRow("21 empty") << 21 << "";
        QTest::newRow("65 empty") << 65 << "";
    }
    void stopCodeTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        TestEnv env;
        texttables::fillStopCodeTexts();
        QCOMPARE(M1.TexteCodeErreur[code], text);
    }

    // Fields 0, 26, 29 and 31 end in blanks and field 14 has runs of inner blanks; all must be
    // kept as they are. Field 32 must be empty.
    void ioNames_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("0 five trailing blanks") << 0 << "Index - Selection bank (0,1,2)     ";
        QTest::newRow("10 degree sign") << 10 << "\u00B0C Thermo DS1621 - MAT";
        QTest::newRow("14 inner blanks") << 14 << "AD0-2 LFC-2   [Battery (SBV)]";
        QTest::newRow("26") << 26 << "No version Stamp:  ";
        QTest::newRow("29 Tacho") << 29 << "Frequency Tacho V2  ";
        QTest::newRow("31") << 31 << "Enable cooling (M + V1 + V2) ";
        QTest::newRow("32 empty") << 32 << "";
    }
    void ioNames()
    {
        QFETCH(int, field);
        QFETCH(QString, name);
        TestEnv env;
        texttables::ListeIO();
        QCOMPARE(M1.NomIO[field], name);
    }

    // Each row checks a parameter's min and max together. An empty expected text means no range is
    // shown for that side, as for param 0, param 32 and the max of params 4 and 8. Param 3 expects
    // the same texts as param 1.
    void parameterRangeTexts_data()
    {
        QTest::addColumn<int>("param");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::newRow("0 bank index") << 0 << "" << "";
        QTest::newRow("1 seconds") << 1 << "BCD 0-9  [0-59]" << "BCD 0-5";
        QTest::newRow("3 hours like seconds") << 3 << "BCD 0-9  [0-59]" << "BCD 0-5";
        QTest::newRow("4 day of week") << 4 << "BCD 1-7   [1-7]" << "";
        QTest::newRow("7 year") << 7 << "BCD 0-9  [1-99]" << "BCD 0-3";
        QTest::newRow("8 status") << 8 << "Status = 16" << "";
        QTest::newRow("9 unnamed") << 9 << "0" << "255";
        QTest::newRow("17 unnamed") << 17 << "0" << "255";
        QTest::newRow("18 z1") << 18 << "50" << "180";
        QTest::newRow("26 max magnetron") << 26 << "50" << "125";
        QTest::newRow("30 LPC") << 30 << "25" << "50";
        QTest::newRow("31 LFC") << 31 << "0" << "255";
        QTest::newRow("32 empty") << 32 << "" << "";
    }
    void parameterRangeTexts()
    {
        QFETCH(int, param);
        QFETCH(QString, min);
        QFETCH(QString, max);
        TestEnv env;
        texttables::fillParamRangeTexts();
        QCOMPARE(M1.ParamMinTexte[param], min);
        QCOMPARE(M1.ParamMaxTexte[param], max);
    }

    // The expected list is the 15-line block repeated for 8 LEs, so 120 lines; the list comparison
    // checks both that count and the order of every line.
    void defaultCalibrationFactors()
    {
        const QStringList block{"1", "1", "1", "1", "1", "0", "0", "0", "0", "0", "4", "2", "0", "0", "0"};
        QStringList all;
        for (int le = 0; le < 8; ++le)
            all += block;
        QCOMPARE(texttables::defaultCoefficientLines(), all);
    }
};
ORBELA_TEST(TextTablesTest)
#include "tst_texttables.moc"
