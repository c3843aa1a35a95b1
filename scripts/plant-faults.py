#!/usr/bin/env python3
"""Plants faults one at a time outside the stop rules and runs the tests that could see each.

Each fault is a one-line change a developer could make. For each: the edit is made in the
tree, the test executables of its areas are built, each runs whole, the failing test functions
are listed, and the file is put back with `git checkout`. One table row a fault: the tests
that failed, or "passes" when none did.

    scripts/plant-faults.py [--build build-clang] [--only TEXT ...] [--areas a,b] [--wide]
    scripts/plant-faults.py --apply NAME      # plants one and leaves it in the tree
    scripts/plant-faults.py --check           # every fault's text is found once

Run it in a clean tree (src/ without changes); it is not part of the CI. The whole list takes
about half an hour on three cores of a busy machine.
"""
import argparse
import os
import re
import subprocess
import sys

# With --wide, a fault that passes its own areas is tried on these too (the schedule's faults
# on the randomized models of scheduleprogram as well); soak and e2e are left out for time.
WIDE = ["alarms", "korvasim", "link", "maintenance", "noview", "platform", "records", "runcontrol", "schedule",
        "shell", "traces"]

# name, file, original text, planted text, areas whose tests could see it
FAULTS = [
    # The faults that once passed every test, put back one at a time.
    ("choisirLE refuses LE8", "src/state/module1.cpp",
     "if (n < 1 || n > kLECount)", "if (n < 1 || n >= kLECount)", ["shell"]),
    ("the stop-alarm watch skips LE6", "src/alarms/alarmswitches.cpp",
     "    for (int i = 0; i < 6; ++i) {\n        const auto j = std::size_t(i);\n        if (runCommands()",
     "    for (int i = 0; i < 5; ++i) {\n        const auto j = std::size_t(i);\n        if (runCommands()", ["alarms"]),
    ("the consumption's hours lose their fraction", "src/records/lecturetable.cpp",
     "nombreLocal(compte / 60.0, locale)", "nombreLocal(compte / 60, locale)", ["records"]),
    ("StatusHalogen.ini line 10 read into entry 17", "src/files/startupfiles.cpp",
     "const int entry = line <= 10 ? line : line + 7;", "const int entry = line < 10 ? line : line + 7;",
     ["shell", "alarms"]),
    ("the transfer note's text under its title bar", "src/maintenance/oktransfert.cpp",
     "placeTwips(Label1, 120, kBarTwips + 480, 4455, 255);", "placeTwips(Label1, 120, 480 - kBarTwips, 4455, 255);",
     ["maintenance"]),
    ("the hidden box leaves the User Mode lock", "src/shell/login.cpp",
     "    M1.ModeLogin = 1;\n    userLogin_ = false;\n", "    M1.ModeLogin = 1;\n", ["shell"]),
    ("a read error of the datalogger day not told", "src/records/lecturedatalogger2.cpp",
     "            if (f.error() != QFileDevice::NoError)\n                c.erreur = f.errorString();\n", "", ["records"]),
    ("the datalogger day named after the current item", "src/records/lecturedatalogger2.cpp",
     "[this, nom](Chargement c) { prendreChargement(nom, std::move(c)); }",
     "[this](Chargement c) { prendreChargement(List1->currentItem()->text(), std::move(c)); }", ["records"]),

    # The faults that passed every test in the second round.
    ("a dragged Asymmetric or Planning edge snaps back to its default", "src/schedule/stripediting.cpp",
     "        initialise[ii] = 1;\n    }\n    if (actif[ii] != 0)", "        initialise[ii] = 0;\n    }\n    if (actif[ii] != 0)",
     ["schedule"]),
    ("the minute mode's cycle marker shows half the cycle", "src/schedule/stripediting.cpp",
     "QString::number(d * 2) + QStringLiteral(\" min\")", "QString::number(d) + QStringLiteral(\" min\")", ["schedule"]),
    ("a missing image leaves the last date's strip in the viewer", "src/records/visualiserimageshms.cpp",
     "            p->cls();\n            illisibles", "            illisibles", ["records"]),
    ("a right or middle click acts as a left click", "src/windows/mousedown.cpp",
     "        if (button == kLeftButton)\n            h();", "        if (button != 0)\n            h();",
     ["shell", "alarms", "records", "maintenance"]),
    ("the LFC-2 columns follow the last box clicked", "src/shell/paramlogicielvb.cpp",
     "    M1.LFC2Present = any ? 1 : 0;", "    M1.LFC2Present = on ? 1 : 0;", ["shell"]),
    ("the SHT window's LE6 item leaves the other LEs ticked", "src/alarms/shtpc.cpp",
     "    if (k < 1 || k > 6)\n        return;\n    for (QAction *a : mnuSHTLE)",
     "    if (k < 1 || k > 5)\n        return;\n    for (QAction *a : mnuSHTLE)", ["alarms"]),
    ("an empty ParamSt.ini not damaged", "src/files/startupfiles.cpp",
     "    f.damaged = in.failed() || !f.labels;", "    f.damaged = in.failed();", ["shell", "maintenance"]),
    ("Quit's strip save does not wait for the writes on their way", "src/records/daystripimages.cpp",
     "    finish();\n    const bool ok = Picture::writeBmp(image, localPath);",
     "    const bool ok = Picture::writeBmp(image, localPath);", ["records", "shell"]),
    ("the recorder's file named after the clock's date", "src/records/datalog2.cpp",
     "    return d.isValid() ? d : Clock::instance().now().date();", "    return Clock::instance().now().date();",
     ["records"]),

    # New faults.
    # Link and frame codec
    ("a blank frame field reads as 0", "src/link/framecodec.cpp",
     "if (digits == 0 || i != kFieldChars)", "if (i != kFieldChars)", ["link", "korvasim"]),
    ("a frame field of 256 accepted", "src/link/framecodec.cpp",
     "if (!v || *v < 0 || *v > 255)", "if (!v || *v < 0 || *v > 256)", ["link", "korvasim"]),
    ("the reply carries the power setpoint also in phase 6", "src/link/framecodec.cpp",
     "    if (c.phase == 5)\n        r[4] = c.consignePWEnvoi;", "    if (c.phase >= 5)\n        r[4] = c.consignePWEnvoi;",
     ["link", "korvasim", "runcontrol"]),
    ("wear hours with 255 for the high byte", "src/link/framecodec.cpp",
     "low / 60 + 4 * (middle + 256 * high)", "low / 60 + 4 * (middle + 255 * high)", ["link", "maintenance"]),
    ("the reply ends with LF LF", "src/link/framecodec.cpp",
     "    out[32] = 13;", "    out[32] = 10;", ["link", "korvasim"]),
    ("Dec_Bin drops the last bit", "src/link/framecodec.cpp",
     "for (int weight = 128; weight >= 1; weight /= 2)", "for (int weight = 128; weight > 1; weight /= 2)",
     ["link", "maintenance"]),
    ("a sensor's 255 reads 0 for LPC and LFC too", "src/link/framecodec.cpp",
     "if (noneIs255 && value == 255)", "if (value == 255)", ["link"]),
    ("LE8's power setpoint not read from ConsignePW2.ini", "src/link/framecodec.cpp",
     "for (int m = 0; m < 8 && m < lines->size(); ++m)", "for (int m = 0; m < 7 && m < lines->size(); ++m)",
     ["link", "runcontrol"]),
    ("VIS scaled by the RH coefficient", "src/link/framehandler.cpp",
     "codec::sensorText(f[16], scaled, coef(2), true)", "codec::sensorText(f[16], scaled, coef(3), true)",
     ["link", "maintenance"]),
    ("the rest countdown starts at 60", "src/link/framehandler.cpp",
     "        M1.SecondesRepos[jj] = 90;", "        M1.SecondesRepos[jj] = 60;", ["link", "runcontrol"]),
    ("a wear counter's high byte read from the middle's field", "src/link/framehandler.cpp",
     "counter.high = f[15 + 3 * c];", "counter.high = f[14 + 3 * c];", ["link", "maintenance"]),
    ("the tachometers' speeds at 20 tr/min a unit", "src/link/speedtexts.cpp",
     "const int rpm = 30 * speed;", "const int rpm = 20 * speed;", ["link", "maintenance"]),
    # Files
    ("the activity log's code on two digits", "src/files/activitylog.cpp",
     "padded.right(3)", "padded.right(2)", ["records", "link"]),
    ("the log's printout repeats its heading from the second page", "src/files/activitylog.cpp",
     "if (pages.size() >= 2)", "if (pages.size() >= 1)", ["records"]),
    ("numbers written without their trailing blank", "src/files/settingsfile.cpp",
     "+ digits + QLatin1Char(' ');", "+ digits;", ["alarms", "maintenance", "schedule", "shell"]),
    ("a settings flag true only for 1", "src/files/settingsfile.cpp",
     "    return *v != 0.0;", "    return *v == 1.0;", ["alarms"]),
    ("the QTH window's LE from lines 1 to 5 only", "src/files/startupfiles.cpp",
     "    for (int k = 0; k < 6; ++k)\n        if (M1.LignesFichierEtat[k + 1] == QLatin1String(\"1\"))\n            M1.LEAlarmeQTH",
     "    for (int k = 0; k < 5; ++k)\n        if (M1.LignesFichierEtat[k + 1] == QLatin1String(\"1\"))\n            M1.LEAlarmeQTH",
     ["alarms"]),
    # Records
    ("a datalogger field padded to two digits", "src/records/datalogline.cpp",
     "        return QStringLiteral(\"0\");\n    return complete(caption, 3);",
     "        return QStringLiteral(\"0\");\n    return complete(caption, 2);", ["records"]),
    ("the LFC-2 reference of five characters kept in brackets", "src/records/datalogline.cpp",
     "if (n >= 3 && n <= 5)", "if (n >= 3 && n <= 4)", ["records"]),
    ("the consumption's row numbers on three digits", "src/records/lecturetable.cpp",
     "QStringLiteral(\"%1\").arg(r, 4, 10, QLatin1Char('0'))", "QStringLiteral(\"%1\").arg(r, 3, 10, QLatin1Char('0'))",
     ["records"]),
    ("kWe.h divided by 100", "src/records/lecturetable.cpp",
     "somme / 60.0 / 1000.0", "somme / 60.0 / 100.0", ["records"]),
    ("the activity log's limit reached one line early", "src/records/histolist.cpp",
     "c.limiteAtteinte = c.NbLignesHisto > kLimiteHisto;", "c.limiteAtteinte = c.NbLignesHisto >= kLimiteHisto;",
     ["records"]),
    ("the recorder's window shows 17 boxes", "src/records/datalog2.cpp",
     "c->setVisible(i < 18);", "c->setVisible(i < 17);", ["records"]),
    ("the recorder's boxes in LE<n>CochesDatalog.ini", "src/records/datalog2.cpp",
     "QStringLiteral(\"CochesDatalog2.ini\")", "QStringLiteral(\"CochesDatalog.ini\")", ["records", "shell"]),
    # Alarms
    ("a QTH channel at the threshold is a failure", "src/alarms/halogen.cpp",
     "Check1[std::size_t(c)]->isChecked() && v < t))", "Check1[std::size_t(c)]->isChecked() && v <= t))",
     ["alarms"]),
    ("StatusHalogen.ini written with 17 lines", "src/alarms/halogen.cpp",
     "    status.text(QStringLiteral(\"0\"), 8);\n    alarmwindow::save(QStringLiteral(\"StatusHalogen.ini\"), status);",
     "    status.text(QStringLiteral(\"0\"), 7);\n    alarmwindow::save(QStringLiteral(\"StatusHalogen.ini\"), status);",
     ["alarms"]),
    ("an LFC value at the upper limit is an alarm", "src/alarms/controllfcalarm.cpp",
     "(M1.ValLFC[n] < lower || M1.ValLFC[n] > upper)", "(M1.ValLFC[n] < lower || M1.ValLFC[n] >= upper)",
     ["alarms"]),
    ("the LFC window names the LE Active by its index", "src/alarms/controllfcalarm.cpp",
     "QString::number(M1.LEAlarmeQTH + 1)", "QString::number(M1.LEAlarmeQTH)", ["alarms"]),
    ("the PC-side SHT reads 255 as 255", "src/alarms/shtpc.cpp",
     "ValeurSHT = M1.TempSHT[L] == 255 ? 0 : M1.TempSHT[L];", "ValeurSHT = M1.TempSHT[L];", ["alarms"]),
    ("the watching stop alarm's caption misspelt", "src/alarms/alarmswitches.cpp",
     "        stopAlarmItem()->setText(QStringLiteral(\"Stop Alarm (Actived)\"));",
     "        stopAlarmItem()->setText(QStringLiteral(\"Stop Alarm (Activated)\"));", ["alarms"]),
    # Maintenance
    ("the wear counters' groups spaced by three items", "src/maintenance/usures.cpp",
     "2880 + 300 * item + 120 * (item / 4)", "2880 + 300 * item + 120 * (item / 3)", ["maintenance"]),
    ("the transfer note's title without its blank", "src/maintenance/oktransfert.cpp",
     "setWindowTitle(QStringLiteral(\" Warning !\"));", "setWindowTitle(QStringLiteral(\"Warning !\"));",
     ["maintenance"]),
    ("the read-back list numbers parameters from 33", "src/maintenance/valeurdesparam.cpp",
     "QString::number(32 + parametre)", "QString::number(33 + parametre)", ["maintenance"]),
    ("the start monitor's step on two digits", "src/maintenance/espionstart.cpp",
     "QString troisChiffres(int v) { return (QStringLiteral(\"000\") + QString::number(v)).right(3); }",
     "QString troisChiffres(int v) { return (QStringLiteral(\"000\") + QString::number(v)).right(2); }",
     ["maintenance"]),
    ("the start monitor's speeds at 3 rpm a unit", "src/maintenance/espionstart.cpp",
     "QString::number(30 * unites)", "QString::number(3 * unites)", ["maintenance"]),
    # Shell
    ("the Service Mode login offers the Service Mode again", "src/shell/login.cpp",
     "        mnuStartperatorMode->setText(QStringLiteral(\"Start in User Mode\"));",
     "        mnuStartperatorMode->setText(QStringLiteral(\"Start in Service Mode\"));", ["shell"]),
    ("the end by the settings window leaves the calibration factors unsaved", "src/shell/quit.cpp",
     "    closeWindow(QStringLiteral(\"Coefficients\"));\n", "", ["shell", "maintenance"]),
    ("Quit stops the main timers a window later", "src/shell/quit.cpp",
     "        if (i == 11)", "        if (i == 12)", ["shell"]),
    # Traces
    ("LE5's trace reads LE4's schedule label", "src/shell/trace.cpp",
     "{\"Label18\", 28, false, false, true, false, 256, false, true, false, false}, // LE5",
     "{\"Label17\", 28, false, false, true, false, 256, false, true, false, false}, // LE5", ["traces"]),
    # Platform
    ("file names dated with a two-digit year", "src/platform/clock.cpp",
     "QString dateForFileName(const QDate &date) { return date.toString(QStringLiteral(\"dd.MM.yyyy\")); }",
     "QString dateForFileName(const QDate &date) { return date.toString(QStringLiteral(\"dd.MM.yy\")); }",
     ["records", "platform", "schedule"]),
    ("text lines ended by LF alone", "src/platform/textfile.cpp",
     "    QByteArray bytes;\n    for (const QString &l : lines)\n        bytes += encode1252(l) + \"\\r\\n\";\n    QFile f",
     "    QByteArray bytes;\n    for (const QString &l : lines)\n        bytes += encode1252(l) + \"\\n\";\n    QFile f",
     ["platform", "records"]),
    # Schedule strips and editing
    ("minutes 58 and 59 of an edge round down", "src/schedule/daystrip.cpp",
     "return (minutesBrutes + 2) / 5 * 5;", "return (minutesBrutes + 3) / 5 * 5;", ["schedule"]),
    ("two edges 235 twips apart accepted", "src/schedule/daystrip.cpp",
     "if (bords[e] - bords[e - 1] < 236)", "if (bords[e] - bords[e - 1] < 235)", ["schedule"]),
    ("the clock line an hour early", "src/schedule/daystrip.cpp",
     "return (hh + 1) * kHeure + 235 + mm * kMinute;", "return hh * kHeure + 235 + mm * kMinute;",
     ["schedule"]),
    ("a long duration keeps its first digits", "src/schedule/daystrip.cpp",
     "        return digits.right(width);", "        return digits.left(width);", ["schedule"]),
    ("an edge taken from 80 twips left to 60 right", "src/schedule/stripediting.cpp",
     "if (bords[e] - 80 < x && x < bords[e] + 80)", "if (bords[e] - 80 < x && x < bords[e] + 60)",
     ["schedule"]),
    ("the selection caption with one blank", "src/schedule/stripediting.cpp",
     "QString libelleSelection(int i) { return QStringLiteral(\"Sélection en cours :  LE-\")",
     "QString libelleSelection(int i) { return QStringLiteral(\"Sélection en cours : LE-\")",
     ["schedule"]),
    # A second round over the same areas.
    ("the link check's frame mark on two digits", "src/shell/ports.cpp",
     "QString::number(identTrame)).right(3)", "QString::number(identTrame)).right(2)", ["shell"]),
    ("port 14 refused", "src/shell/configurationrs232.cpp",
     "<= porttable::kHighestPort", "< porttable::kHighestPort", ["shell"]),
    ("LE8's trace pane cleared from LE7's edge", "src/shell/tracepanes.cpp",
     "        {7005, 2107, 9340, 4214},", "        {7013, 2107, 9340, 4214},", ["traces"]),
    ("an alarm's relay request skips LE6", "src/alarms/alarmrelay.cpp",
     "    for (int j = 0; j < 6; ++j)\n        request(source, j, on);",
     "    for (int j = 0; j < 5; ++j)\n        request(source, j, on);", ["alarms"]),
    ("the LE Data window's title with one blank", "src/maintenance/coefficients.cpp",
     "setWindowTitle(QStringLiteral(\"  LE Data\")", "setWindowTitle(QStringLiteral(\" LE Data\")",
     ["maintenance"]),
    ("the activity log's delete item misnamed", "src/records/histo.cpp",
     "QStringLiteral(\"Delete File Hdd\")", "QStringLiteral(\"Delete File HDD\")", ["records"]),
    ("a cleared picture keeps its print position", "src/platform/picture.cpp",
     "    drawn_ = QRect();\n    currentX_ = currentY_ = 0;\n    update();", "    drawn_ = QRect();\n    update();",
     ["platform", "alarms", "traces"]),
    ("the power cell shows the setpoint times 100", "src/link/framehandler.cpp",
     "QString::number(setpoints[std::size_t(m)] * 10)", "QString::number(setpoints[std::size_t(m)] * 100)",
     ["link"]),
    ("the Symmetric cycle mark 15 twips left of the hour", "src/schedule/stripediting.cpp",
     "M1.SymCycleX[ii] = M1.DureeCycleSym[ii] * daystrip::kHeure - 16;",
     "M1.SymCycleX[ii] = M1.DureeCycleSym[ii] * daystrip::kHeure - 15;", ["schedule"]),
    ("the power readout's top band from 1200 We", "src/records/lecturechart.cpp",
     "        if (L * 10 > 1300) {", "        if (L * 10 > 1200) {", ["records"]),

    # A third round: new faults over every area outside the stop rules.
    # Link
    ("a negative frame field read as positive", "src/link/framecodec.cpp",
     "        negative = p[i] == '-';", "        negative = false;", ["link", "korvasim"]),
    ("the reply's QTH command in byte 7", "src/link/framecodec.cpp",
     "    r[6] = c.cdeQTH;", "    r[7] = c.cdeQTH;", ["link", "korvasim"]),
    ("a parameter of 255 refused for the write", "src/link/framecodec.cpp",
     "if (!(v >= 0.0 && v <= 255.0)) {", "if (!(v >= 0.0 && v < 255.0)) {", ["link", "maintenance"]),
    ("the power setpoint's default 0", "src/link/framecodec.cpp",
     "    out.fill(50);", "    out.fill(0);", ["link", "runcontrol"]),
    ("an SHT of 255 shown as a number", "src/link/framehandler.cpp",
     "    if (f[11] == 255)\n        mainView().setCellText(j, RowCell::Sht", "    if (f[11] == 254)\n        mainView().setCellText(j, RowCell::Sht",
     ["link"]),
    ("the KORVA SHT alarm at its limit", "src/link/framehandler.cpp",
     "if (M1.SHTMesure[jj] > M1.SHTMax[jj] && activated(j))", "if (M1.SHTMesure[jj] >= M1.SHTMax[jj] && activated(j))",
     ["link", "alarms"]),
    ("the settings read note without its last blank", "src/link/framehandler.cpp",
     "QStringLiteral(\" went well ! \")", "QStringLiteral(\" went well !\")", ["link", "maintenance"]),
    # Files
    ("day-strip images numbered from 01", "src/files/datafolder.cpp",
     "QString::number(leIndex + 2) + QStringLiteral(\".bmp\")", "QString::number(leIndex + 1) + QStringLiteral(\".bmp\")",
     ["records", "schedule"]),
    ("stop code 19's text with a trailing blank", "src/files/texttables.cpp",
     "QStringLiteral(\"LFC level too low\"),", "QStringLiteral(\"LFC level too low \"),", ["shell", "maintenance"]),
    ("Max Start Number up to 31", "src/files/parambloc.cpp",
     "{\"Max Start Number\", \"3\", \"3\", \"30\"},", "{\"Max Start Number\", \"3\", \"3\", \"31\"},",
     ["maintenance", "link"]),
    ("the log's printout pages of 75 entries", "src/files/activitylog.cpp",
     "constexpr int kItemsPerPage = 76;", "constexpr int kItemsPerPage = 75;", ["records"]),
    ("the log line's message after three blanks", "src/files/activitylog.cpp",
     "           QStringLiteral(\"    \") + message;", "           QStringLiteral(\"   \") + message;",
     ["records", "shell"]),
    ("a settings number's half rounded away from zero", "src/files/settingsfile.cpp",
     "return static_cast<long long>(std::nearbyint(value));", "return static_cast<long long>(std::round(value));",
     ["shell", "maintenance", "alarms"]),
    # Alarms
    ("an LFC value at the lower limit is an alarm", "src/alarms/controllfcalarm.cpp",
     "(M1.ValLFC[n] < lower ||", "(M1.ValLFC[n] <= lower ||", ["alarms"]),
    ("the PC-side SHT alarm at the reference", "src/alarms/shtpc.cpp",
     "if (ValeurSHT > VScroll1[0]->value()) {", "if (ValeurSHT >= VScroll1[0]->value()) {", ["alarms"]),
    ("the KORVA SHT limit drawn when 0", "src/alarms/shtpc.cpp",
     "if (sht && M1.SHTMax[L] > 0) {", "if (sht && M1.SHTMax[L] >= 0) {", ["alarms"]),
    ("the stop alarm's countdown at 2 s a step", "src/alarms/alarmswitches.cpp",
     "    Timer11.setInterval(1000);", "    Timer11.setInterval(2000);", ["alarms"]),
    # Maintenance
    ("the parameter entry's range check from parameter 10", "src/maintenance/saisie.cpp",
     "    if (ligne >= 9) {", "    if (ligne >= 10) {", ["maintenance"]),
    ("a parameter at its minimum refused", "src/maintenance/saisie.cpp",
     "if (valeur < settingsfile::leadingNumber(minTexte) ||", "if (valeur <= settingsfile::leadingNumber(minTexte) ||",
     ["maintenance"]),
    ("the error list without code 19", "src/maintenance/messageserror.cpp",
     "for (int code = 0; code <= 19; ++code)", "for (int code = 0; code < 19; ++code)", ["maintenance"]),
    ("the LE Data window hides row 4", "src/maintenance/coefficients.cpp",
     "bool rowShown(int row) { return row <= 4 ||", "bool rowShown(int row) { return row <= 3 ||", ["maintenance"]),
    ("the scope's three bars lost", "src/maintenance/testsmateriel.cpp",
     "return somme >= 0 && somme < 8 ? table[somme] : Barres{};", "return somme >= 0 && somme < 7 ? table[somme] : Barres{};",
     ["maintenance"]),
    # Records
    ("the power readout's low band up to 300 We", "src/records/lecturechart.cpp",
     "        if (L < 30) {", "        if (L <= 30) {", ["records"]),
    ("the temperature readout says > 115 at 115", "src/records/lecturechart.cpp",
     "        if (L > 115) {", "        if (L >= 115) {", ["records"]),
    ("the occupation viewer lists dates by LE2's image", "src/records/stripscan.cpp",
     "if (nom.mid(11, 2) == QLatin1String(\"02\"))", "if (nom.mid(11, 2) == QLatin1String(\"03\"))", ["records"]),
    ("the recorder's file named with a dash after the LE", "src/records/datalogline.cpp",
     "return QStringLiteral(\"LE-\") + QString::number(le) + QLatin1Char('_')",
     "return QStringLiteral(\"LE-\") + QString::number(le) + QLatin1Char('-')", ["records"]),
    ("an unticked power field on three zeros", "src/records/datalogline.cpp",
     "return s.regle == Regle::Pwr ? QStringLiteral(\"0000\") : kVide;", "return s.regle == Regle::Pwr ? QStringLiteral(\"000\") : kVide;",
     ["records"]),
    # Shell
    ("the status line shows field 19's 255", "src/shell/statusline.cpp",
     "(field >= 16 && field <= 19)", "(field >= 16 && field <= 18)", ["shell"]),
    ("the silent link told a tick early", "src/shell/statusline.cpp",
     "if (M1.CompteSansComm[i] <= 24) {", "if (M1.CompteSansComm[i] <= 23) {", ["shell"]),
    ("COM1 refused by the link", "src/shell/ports.cpp",
     "    if (whole < 1 || whole > 14)", "    if (whole < 2 || whole > 14)", ["shell"]),
    ("LE8 at rest refused by the menus", "src/shell/mainmenus.cpp",
     "if (sel >= 0 && sel < kLECount && M1.PhaseLE[sel] == 0)", "if (sel >= 0 && sel < kLECount - 1 && M1.PhaseLE[sel] == 0)",
     ["shell", "maintenance"]),
    ("a trace point on the pane's bottom line not drawn", "src/shell/trace.cpp",
     "        if (y < top_ || y > bottom_)", "        if (y < top_ || y >= bottom_)", ["traces"]),
    # Schedule editing
    ("a last edge at 11500 accepted", "src/schedule/daystrip.cpp",
     "bords.back() > 11499)", "bords.back() > 11500)", ["schedule"]),
    ("an edge's 9 without its zero", "src/schedule/daystrip.cpp",
     "QString deuxChiffres(int n) { return n >= 0 && n < 10 ?", "QString deuxChiffres(int n) { return n >= 0 && n < 9 ?",
     ["schedule"]),
    ("an edge's 60 minutes not carried to the hour", "src/schedule/daystrip.cpp",
     "    if (minutes == 60) {", "    if (minutes > 60) {", ["schedule"]),
    ("the minute mode's half cycle down to 1", "src/schedule/stripediting.cpp",
     "std::clamp(d, 2, 15)", "std::clamp(d, 1, 15)", ["schedule"]),
    ("an LFC-2 reference of 255 refused", "src/schedule/refcapteurlfc2.cpp",
     "if (entier < 0 || entier > 255)", "if (entier < 0 || entier > 254)", ["schedule"]),
    ("the LFC-3 times on three digits", "src/schedule/refleveltriglfc3.cpp",
     "(QStringLiteral(\"00\") + texte).right(2)", "(QStringLiteral(\"00\") + texte).right(3)", ["schedule"]),
    # Windows
    ("the wait bar's width truncated", "src/windows/waitbar.cpp",
     "return int(std::nearbyint(secondes * twipsParSeconde));", "return int(secondes * twipsParSeconde);",
     ["schedule", "scheduleprogram"]),
    ("the not-stored notice names the stored files", "src/windows/notstored.cpp",
     "if (textfile::unsaved(datafolder::localFile(name)))", "if (!textfile::unsaved(datafolder::localFile(name)))",
     ["alarms", "maintenance", "shell"]),
    ("the alarm box's OK on a silent link resets nothing", "src/windows/boitedialogue.cpp",
     "QLatin1String(\"No communication with machine\")", "QLatin1String(\"No communication with machine \")",
     ["shell"]),

    # The faults that passed every test in the fourth round's sample.
    ("AdressesFenetresStart.ini: the top read into the left", "src/files/startupfiles.cpp",
     "        M1.HautFenetreStart = *v;", "        M1.GaucheFenetreStart = *v;", ["shell"]),
    ("the live LFC-2 value taken from the LFC-3 field", "src/link/framehandler.cpp",
     "M1.ValLFC2[jj] = f[14];", "M1.ValLFC2[jj] = f[15];", ["link"]),
    ("a Coefficients2.ini missing exactly one factor not warned", "src/maintenance/coefficients.cpp",
     "if (file.defaulted > 0)", "if (file.defaulted > 1)", ["maintenance"]),
    ("LFC values red when the limits are equal", "src/alarms/controllfcalarm.cpp",
     "const bool inverse = upper < lower;", "const bool inverse = upper <= lower;", ["alarms"]),
    ("LFC bars green when the LE is not running", "src/alarms/controllfcalarm.cpp",
     "M1.PhaseLE[n] == 5 ? kDarkGreen : kDarkBlue", "M1.PhaseLE[n] != 0 ? kDarkGreen : kDarkBlue", ["alarms"]),
    ("the QTH alarm watched in phase 6 too", "src/alarms/halogen.cpp",
     "const bool qthRunning = M1.PhaseLE[L] == 5 &&", "const bool qthRunning = M1.PhaseLE[L] >= 5 &&", ["alarms"]),
    ("the name background's green and blue sliders swapped", "src/shell/paramlogicielvb.cpp",
     "const QColor back(VScroll[3]->value(), VScroll[4]->value(), VScroll[5]->value());",
     "const QColor back(VScroll[3]->value(), VScroll[5]->value(), VScroll[4]->value());", ["shell"]),
    ("the main window stays shown while the quit box tells", "src/shell/quit.cpp",
     "        forms().get<Log>()->hide();\n    endTellingFailures(failures);\n}\n\nvoid programEndedBySettings",
     "        forms().get<Log>()->show();\n    endTellingFailures(failures);\n}\n\nvoid programEndedBySettings",
     ["shell"]),
    ("the warning after an operation shown inside a step that lets events run", "src/platform/dialogs.cpp",
     "    a.prevu = false;\n    if (a.etapes > 0)\n        return;", "    a.prevu = false;\n    if (a.etapes > 1)\n        return;",
     ["platform", "records"]),
]


def run(cmd, **kw):
    return subprocess.run(cmd, text=True, capture_output=True, **kw)


def find(fault):
    path, old = fault[1], fault[2]
    text = open(path, encoding="utf-8").read()
    return text, text.count(old)


def line_of(fault):
    text, _ = find(fault)
    return text[:text.index(fault[2])].count("\n") + 1


def plant(fault):
    text, n = find(fault)
    if n != 1:
        return f"text found {n} times"
    open(fault[1], "w", encoding="utf-8").write(text.replace(fault[2], fault[3]))
    return None


def failures(build, areas):
    """The failing test functions of those areas; None when the build fails."""
    targets = [f"orbela-test-{a}" for a in areas]
    b = run(["cmake", "--build", build, "--parallel", "3", "--target", *targets])
    if b.returncode != 0:
        return None
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    failed = []
    for a in areas:
        try:
            t = run([os.path.join(build, "tests", f"orbela-test-{a}")], env=env, timeout=900)
            out = t.stdout + t.stderr
            code = t.returncode
        except subprocess.TimeoutExpired:
            failed.append(f"{a}: timed out")
            continue
        names = sorted(set(re.findall(r"^FAIL!  : (\S+?)(?:\(|\s)", out, re.M)))
        failed += names
        if code != 0 and not names:
            failed.append(f"{a}: ended with {code}")
    return failed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-clang")
    ap.add_argument("--only", action="append", default=[])
    ap.add_argument("--areas", help="run these areas instead of each fault's own")
    ap.add_argument("--wide", action="store_true", help="try a fault that passes its areas on the others")
    ap.add_argument("--apply")
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    if a.check:
        bad = [(f[0], find(f)[1]) for f in FAULTS if find(f)[1] != 1]
        for name, n in bad:
            print(f"{name}: text found {n} times")
        sys.exit(1 if bad else 0)
    if a.apply:
        f = next((f for f in FAULTS if a.apply in f[0]), None)
        if not f:
            sys.exit(f"no fault named {a.apply}")
        sys.exit(plant(f))
    if run(["git", "status", "--porcelain", "--", "src"]).stdout.strip():
        sys.exit("src/ has changes: plant in a clean tree")
    jobs = [f for f in FAULTS if not a.only or any(o in f[0] for o in a.only)]
    print("| fault | file:line | caught by |")
    print("|---|---|---|")
    caught = 0
    for f in jobs:
        where = f"{f[1]}:{line_of(f)}" if find(f)[1] == 1 else f[1]
        why = plant(f)
        if why:
            print(f"| {f[0]} | {where} | not planted ({why}) |", flush=True)
            continue
        areas = a.areas.split(",") if a.areas else f[4]
        try:
            found = failures(a.build, areas)
            if found == [] and a.wide:
                more = WIDE + (["scheduleprogram"] if "schedule" in areas else [])
                found = failures(a.build, [x for x in more if x not in areas])
        finally:
            run(["git", "checkout", "--", f[1]])
        if found is None:
            print(f"| {f[0]} | {where} | build fails |", flush=True)
            continue
        caught += bool(found)
        print(f"| {f[0]} | {where} | {', '.join(found) if found else 'passes'} |", flush=True)
    print(f"\ncaught {caught} of {len(jobs)}")
    built = WIDE + ["scheduleprogram"] if a.wide else [x for f in jobs for x in f[4]]
    run(["cmake", "--build", a.build, "--parallel", "3", "--target", *sorted({f"orbela-test-{x}" for x in built})])


if __name__ == "__main__":
    main()
