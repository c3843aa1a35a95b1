#!/usr/bin/env python3
"""Plants faults one at a time outside the stop rules and runs the tests that could see each.

Each fault is a one-line change a developer could make. For each: the edit is made in the
tree, the test executables of its areas are built, each runs whole, the failing test functions
are listed, and the file is put back with `git checkout`. One table row a fault: the tests
that failed, or "passes" when none did.

    scripts/plant-faults.py [--build build-clang] [--only TEXT ...] [--areas a,b:Class] [--wide]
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

# The areas whose tests could see a fault of the start unit, the box after the operation, the
# placing routine and the close handling.
SU = ["runcontrol", "scheduleprogram"]
BOX = ["platform", "records", "runcontrol"]
PLACE = ["shell", "schedule"]
CLOSE = ["shell", "alarms", "records", "maintenance", "schedule"]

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

    # Fifth round's sample: the start unit, the box after the operation, the stop rule's new
    # columns, the placing routine, the close handling, the login lock and Quitt.
    # The start unit
    ("s5 a start's checks skip the frame ident", "src/runcontrol/startunit.cpp",
     "return lePortOpen(j) && M1.IdentTrameLE[i] == 123 && M1.PhaseLE[i] == 0",
     "return lePortOpen(j) && M1.PhaseLE[i] == 0", SU),
    ("s5 a start's checks skip the phase", "src/runcontrol/startunit.cpp",
     "M1.IdentTrameLE[i] == 123 && M1.PhaseLE[i] == 0 && rc_.gateOpen(j);",
     "M1.IdentTrameLE[i] == 123 && rc_.gateOpen(j);", SU),
    ("s5 a start's checks skip the gate", "src/runcontrol/startunit.cpp",
     "M1.PhaseLE[i] == 0 && rc_.gateOpen(j);", "M1.PhaseLE[i] == 0;", SU),
    ("s5 a start's checks skip the port", "src/runcontrol/startunit.cpp",
     "return lePortOpen(j) && M1.IdentTrameLE[i] == 123", "return M1.IdentTrameLE[i] == 123", SU),
    ("s5 a stop after the click does not stand", "src/runcontrol/startunit.cpp",
     "return !runCommands().standsSince(s.ticket) || (s.wanted && !s.wanted());",
     "return (s.wanted && !s.wanted());", SU),
    ("s5 a start no longer wanted still starts", "src/runcontrol/startunit.cpp",
     "return !runCommands().standsSince(s.ticket) || (s.wanted && !s.wanted());",
     "return !runCommands().standsSince(s.ticket);", SU),
    ("s5 the request slot held until the start's end", "src/runcontrol/startunit.cpp",
     "return s && s->state == State::Asked;", "return s && s->state != State::Queued;", SU),
    ("s5 the queue served last come first", "src/runcontrol/startunit.cpp",
     "    queue_.push_back(j);", "    queue_.push_front(j);", SU),
    ("s5 a queued start asks while another's request waits", "src/runcontrol/startunit.cpp",
     "while (!queue_.empty() && slotFree())", "while (!queue_.empty())", SU),
    ("s5 an automatic start supersedes a waiting one", "src/runcontrol/startunit.cpp",
     "if (source == Source::Automatic)", "if (source == Source::Operator)", SU),
    ("s5 a refusal for another check counted as a closed port", "src/runcontrol/startunit.cpp",
     "        if (!lePortOpen(j))\n            ++closedPortRefusals_[i];",
     "        if (lePortOpen(j))\n            ++closedPortRefusals_[i];", SU),
    ("s5 only the first closed-port refusal counted", "src/runcontrol/startunit.cpp",
     "            ++closedPortRefusals_[i];", "            closedPortRefusals_[i] = 1;", SU),
    ("s5 the rest countdown not reset at the request", "src/runcontrol/startunit.cpp",
     "    M1.SecondesRepos[i] = 0;\n    if (!rc_.restTimer(j)", "    if (!rc_.restTimer(j)", SU),
    ("s5 the rest box not greyed at the request", "src/runcontrol/startunit.cpp",
     "setBackColor(box, vbColor(vb::Grey));", "setBackColor(box, vbColor(vb::White));", SU),
    ("s5 the silence count not reset at the request", "src/runcontrol/startunit.cpp",
     "    M1.CompteSilenceCOM[i] = 0;\n", "", SU),
    ("s5 the LE asked last given as its index", "src/runcontrol/startunit.cpp",
     "    lastAsked_ = k;", "    lastAsked_ = j;", SU),
    ("s5 the start's read asked as another's", "src/runcontrol/startunit.cpp",
     "    postParameterRead(k, RequestFrom::Start);", "    postParameterRead(k, RequestFrom::Other);", SU),
    ("s5 an answer to a start still queued taken", "src/runcontrol/startunit.cpp",
     "if (j < 0 || j >= 8 || state(j) != State::Asked)", "if (j < 0 || j >= 8 || state(j) == State::Ended)", SU),
    ("s5 the note's close confirms a start not answered", "src/runcontrol/startunit.cpp",
     "        if (state(j) == State::Answered)\n            confirm(j);",
     "        if (state(j) != State::Ended)\n            confirm(j);", SU),
    ("s5 an answered start fails at its limit", "src/runcontrol/startunit.cpp",
     "        else\n            confirm(j);", "        else\n            fail(j);", SU),
    ("s5 an unanswered start confirmed at its limit", "src/runcontrol/startunit.cpp",
     "    case State::Asked:\n        fail(j);", "    case State::Asked:\n        confirm(j);", SU),
    ("s5 an answered start starts at its limit during Quit", "src/runcontrol/startunit.cpp",
     "        if (quitInProgress())\n            end(j, StartOutcome::Failed);\n        else\n            confirm(j);",
     "        confirm(j);", SU),
    ("s5 a failed start's line written while quitting", "src/runcontrol/startunit.cpp",
     "    if (!quitInProgress()) {\n        const QString text", "    {\n        const QString text", SU),
    ("s5 a failed start not in the error list", "src/runcontrol/startunit.cpp",
     "        mainView().errorLine(text, vbColor(vb::Red));\n", "", SU),
    ("s5 a failed start not in the activity log", "src/runcontrol/startunit.cpp",
     "        logLine(text);\n", "", SU),
    ("s5 a start stopped before its limit told failed", "src/runcontrol/startunit.cpp",
     "    if (stopped(*starts_[std::size_t(j)])) {", "    if (!stopped(*starts_[std::size_t(j)])) {", SU),
    ("s5 a failed start told refused", "src/runcontrol/startunit.cpp",
     "        logLine(text);\n    }\n    end(j, StartOutcome::Failed);",
     "        logLine(text);\n    }\n    end(j, StartOutcome::Refused);", SU),
    ("s5 the last parameter row not listed", "src/runcontrol/startunit.cpp",
     "for (int n = 31; n >= 0; --n)", "for (int n = 31; n > 0; --n)", SU),
    ("s5 LE3's start turns the error list red", "src/runcontrol/startunit.cpp",
     "constexpr int kRedErrorListLE = 3;", "constexpr int kRedErrorListLE = 2;", SU),
    ("s5 Z1 kept from Z2's row", "src/runcontrol/startunit.cpp",
     "kRowZ1 = 13, kRowZ2 = 12", "kRowZ1 = 12, kRowZ2 = 12", SU),
    ("s5 the SHT limit kept from the VIS row", "src/runcontrol/startunit.cpp",
     "kRowVIS = 4, kRowSHT = 3", "kRowVIS = 4, kRowSHT = 4", SU),
    ("s5 the VIS reference kept from the LPC row", "src/runcontrol/startunit.cpp",
     "M1.NivRefVIS[i] = i16(row(kRowVIS));", "M1.NivRefVIS[i] = i16(row(kRowLPC));", SU),
    ("s5 the trace not begun again at a start", "src/runcontrol/startunit.cpp",
     "    M1.PosTrace[i] = 6;", "    M1.PosTrace[i] = 0;", SU),
    ("s5 the started LE's name cell cyan", "src/runcontrol/startunit.cpp",
     "mainView().setCellColour(j, RowCell::Name, vbColor(vb::Green));",
     "mainView().setCellColour(j, RowCell::Name, vbColor(vb::Cyan));", SU),
    ("s5 LE2's start line hangs on its LFC-2 option", "src/runcontrol/startunit.cpp",
     "bool writesStartLine(int j) { return !(j == 0 &&", "bool writesStartLine(int j) { return !(j == 1 &&", SU),
    ("s5 a superseded start told failed", "src/runcontrol/startunit.cpp",
     "end(j, StartOutcome::StoppedDuringWait); // superseded", "end(j, StartOutcome::Failed); // superseded", SU),
    ("s5 an asked start's read left waiting at its end", "src/runcontrol/startunit.cpp",
     "    if (asked)\n", "    if (!asked)\n", SU),
    ("s5 a queued start's end leaves it in the queue", "src/runcontrol/startunit.cpp",
     "    std::erase(queue_, j);\n", "", SU),
    ("s5 only an asked start counts as under way", "src/runcontrol/startunit.cpp",
     "        if (state(j) != State::Ended)\n            return true;",
     "        if (state(j) == State::Asked)\n            return true;", SU),
    # The stop's effects in the run control and the box after the operation
    ("s5 the closed-port box shown for an LE started since", "src/runcontrol/runcontrol.cpp",
     "return runCommands().command(j) == 2 ||", "return runCommands().command(j) != 1 ||", SU),
    ("s5 the closed-port box kept after a start that went on", "src/runcontrol/runcontrol.cpp",
     "self->starts_.closedPortRefusals(j) > refuse", "self->starts_.closedPortRefusals(j) >= refuse", SU),
    ("s5 every stop that ends runs takes the timed run off the strip", "src/runcontrol/runcontrol.cpp",
     "    if (r.timedRunOff)\n", "    if (r.endsRuns)\n", SU),
    ("s5 a closed port skips every stop line", "src/runcontrol/runcontrol.cpp",
     "if (r.line == StopLine::Stop && !portIsOpen(j)) {", "if (!portIsOpen(j)) {", SU),
    ("s5 a window's end without a 2 reads the setpoint again", "src/runcontrol/runcontrol.cpp",
     "        if (r.givesStop)\n            M1.ConsigneLue[i][i] = 0;", "            M1.ConsigneLue[i][i] = 0;", SU),
    ("s5 a warning with nothing to judge it never shown", "src/platform/dialogs.cpp",
     "[](const auto &du) { return !du || du(); }", "[](const auto &du) { return du && du(); }", BOX),
    ("s5 a warning asked twice shown only when both still stand", "src/platform/dialogs.cpp",
     "std::any_of(w.dus.begin(), w.dus.end()", "std::all_of(w.dus.begin(), w.dus.end()", BOX),
    ("s5 two warnings of one text under two titles merged", "src/platform/dialogs.cpp",
     "return x.texte == text && x.titre == title;", "return x.texte == text;", BOX),
    ("s5 a warning asked in a step waits for the next one", "src/platform/dialogs.cpp",
     "    --apres().etapes;\n    prevoir();", "    --apres().etapes;", BOX),
    ("s5 each closed port its own box", "src/platform/dialogs.cpp",
     "    if (w == a.attente.end())\n        w = a.attente.insert", "    w = a.attente.insert", BOX),
    # The stop rule's new columns
    ("s5 a stop that ends runs gives a 2 without its rule", "src/state/runcommand.cpp",
     "    if (rule.givesStop) {", "    if (rule.givesStop || rule.endsRuns) {", SU),
    ("s5 Stop All gives an idle LE a 2", "src/state/runcommand.cpp",
     "runCommands().command(j) == 1 ? kind : r.otherwise", "runCommands().command(j) != 2 ? kind : r.otherwise", SU),
    ("s5 a window's close holds once it was armed anew", "src/state/runcommand.cpp",
     "holds(j, kind) ? kind : r.otherwise", "holds(j, kind) ? r.otherwise : kind", SU),
    ("s5 a button starts while nobody is logged in", "src/state/runcommand.cpp",
     "        // Nobody logged in: no start from any window.\n        if (operatorlock::locked())\n            return;\n",
     "", ["shell", "scheduleprogram", "maintenance"]),
    ("s5 a menu item starts while nobody is logged in", "src/state/runcommand.cpp",
     "[handler = std::move(handler)] {\n        if (operatorlock::locked())\n            return;\n",
     "[handler = std::move(handler)] {\n", ["shell", "scheduleprogram", "maintenance"]),
    # The placing routine
    ("s5 a place off the screen kept when clear", "src/windows/clearplace.cpp",
     "if (screen.contains(wanted) && free(wanted, keepFree, reach, above))", "if (free(wanted, keepFree, reach, above))",
     PLACE),
    ("s5 a window only partly over the controls kept there", "src/windows/clearplace.cpp",
     "{ return frame.intersects(r); }", "{ return frame.contains(r); }", PLACE),
    ("s5 the screen's right edge one pixel short", "src/windows/clearplace.cpp",
     "screen.right() + 1 - w}", "screen.right() - w}", PLACE),
    ("s5 the place below the controls overlaps their last row", "src/windows/clearplace.cpp",
     "{r.bottom() + 1, r.top() - h}", "{r.bottom(), r.top() - h}", PLACE),
    ("s5 the whole-window pass checks the corner only", "src/windows/clearplace.cpp",
     "[&](const QRect &f) { return screen.contains(f); }", "[&](const QRect &f) { return screen.contains(f.topLeft()); }",
     PLACE),
    ("s5 a stored place partly on a screen moved to its corner", "src/schedule/selectionstart.cpp",
     "return s->availableGeometry().intersects(cible); }", "return s->availableGeometry().contains(cible); }", PLACE),
    ("s5 the schedule window placed at every showing", "src/schedule/selectionstart.cpp",
     "    if (!dejaMontree_)\n        placerALaPositionStockee();", "    if (dejaMontree_)\n        placerALaPositionStockee();",
     PLACE),
    # The close handling
    ("s5 a window that asked for no close box closes at Alt+F4", "src/windows/forms.cpp",
     "    if (ownCloseBox && !ownClose_) {", "    if (ownCloseBox || !ownClose_) {", CLOSE),
    ("s5 a window with a hint but a close box answers as its Cancel", "src/windows/forms.cpp",
     "!windowFlags().testFlag(Qt::CustomizeWindowHint) || windowFlags().testFlag(Qt::WindowCloseButtonHint)",
     "!windowFlags().testFlag(Qt::CustomizeWindowHint)", CLOSE),
    ("s5 a refused close request accepted", "src/windows/forms.cpp",
     "    e->ignore();\n    if (ownClose_)", "    e->accept();\n    if (ownClose_)", CLOSE),
    ("s5 the Datalogger's close box names the LEs not recording", "src/records/datalog2.cpp",
     "        if (DatalogActif[i] != 0)\n            recorded", "        if (DatalogActif[i] == 0)\n            recorded",
     ["records", "shell"]),
    ("s5 a Yes/No question's close request answers Yes", "src/windows/fenquestion.cpp",
     "closeAs([this] { Ret2->click(); })", "closeAs([this] { Ret1->click(); })", CLOSE),
    # The login lock
    ("s5 keys reach a locked window's other controls", "src/windows/forms.cpp",
     "    if (e->isInputEvent())\n", "    if (e->isInputEvent() && e->type() != QEvent::KeyPress)\n", CLOSE),
    ("s5 the lock blocks the windows that stay open", "src/windows/forms.cpp",
     "if (!form || form->underLock() == Form::UnderLock::Open)", "if (!form)", CLOSE),
    ("s5 the lock remembers windows that were not shown", "src/windows/forms.cpp",
     "            if (!w || !w->isVisible())\n                continue;\n", "            if (!w)\n                continue;\n",
     CLOSE),
    ("s5 a user login shows what the lock hid", "src/windows/forms.cpp",
     "        if (!showHidden)\n            continue;\n", "", CLOSE),
    # The lock at the commands
    ("s6 a press reaches a locked window's other controls", "src/windows/forms.cpp",
     "    if (e->isInputEvent())\n", "    if (e->isInputEvent() && e->type() != QEvent::MouseButtonPress)\n", CLOSE),
    ("s6 the lock's filter stays after the login", "src/windows/forms.cpp",
     "    delete filter_;\n    filter_ = nullptr;\n", "    filter_ = nullptr;\n", CLOSE),
    ("s6 Operation duration hides under the lock", "src/schedule/operationduration.h",
     "UnderLock underLock() const override { return UnderLock::StopsOnly; }",
     "UnderLock underLock() const override { return UnderLock::Hidden; }", CLOSE),
    ("s5 a window shown after the lock's end hidden again", "src/windows/forms.cpp",
     "            if (operatorlock::locked())\n                w->hide();", "                w->hide();", CLOSE),
    ("s5 the Service Mode's password leaves the lock", "src/shell/login.cpp",
     "    Picture12->hide();\n    forms().setLocked(false);\n", "    Picture12->hide();\n", ["shell"]),
    ("s5 the login panel does not lock", "src/shell/login.cpp",
     "    forms().setLocked(true);\n", "", ["shell"]),
    ("s5 the lock's windows back for the user, not the Service Mode", "src/shell/login.cpp",
     "forms().setLocked(false, mode == 1);", "forms().setLocked(false, mode == 0);", ["shell"]),
    # Quitt
    ("s5 Quitt does not tell the files whose last save failed", "src/shell/quit.cpp",
     "ends unsaved.\n    const textfile::FailureList failures;\n    endTellingFailures(failures);",
     "ends unsaved.\n    const textfile::FailureList failures;\n    endTelling(failures);", ["shell"]),
]

# Sixth round's sample, in the code this round changed: what runs and the start's 1 (the refused
# click, the start unit's Cancel, `runs`, the runs that give their 1 with their read), the lock
# as a gate at the commands, and the placing of windows under the lock. Names begin with "s6n".
RUN = ["runcontrol", "scheduleprogram"]
SCHED = ["schedule", "scheduleprogram"]
LOCKED = ["shell", "schedule", "maintenance"]

FAULTS += [
    # The refused click and the start's 1 (src/runcontrol)
    ("s6n a refused operator's start not told", "src/runcontrol/runcontrol.cpp",
     "    if (refusedAndTold(j))\n        return refuse(fin);\n    // The operator's start comes first",
     "    // The operator's start comes first", RUN),
    ("s6n a refused click's line kept out of the error list", "src/runcontrol/runcontrol.cpp",
     "    mainView().errorLine(text, vbColor(vb::Red));\n    Dialogs::warnAfterOperation(text,",
     "    Dialogs::warnAfterOperation(text,", RUN),
    ("s6n the refused click's box titled without its blank", "src/runcontrol/runcontrol.cpp",
     "warnAfterOperation(text, QStringLiteral(\" Warning!\"));", "warnAfterOperation(text, QStringLiteral(\"Warning!\"));",
     RUN),
    ("s6n the refused start's text without its last blank", "src/runcontrol/runtexts.cpp",
     "\"  Start refused - LE not idle or not connected \"", "\"  Start refused - LE not idle or not connected\"", RUN),
    ("s6n the refused start names the LE by its index", "src/runcontrol/runcontrol.cpp",
     "runtexts::startRefusedText(j + 1)", "runtexts::startRefusedText(j)", RUN),
    ("s6n an operator's click judged as an automatic one", "src/runcontrol/runcontrol.cpp",
     "if (starts_.accepts(j, StartUnit::Source::Operator))", "if (starts_.accepts(j, StartUnit::Source::Automatic))",
     RUN),
    ("s6n a start with its read ends the Symmetric cycle it was told to keep", "src/runcontrol/runcontrol.cpp",
     "    startByOperator(start, j, cycle);\n    return starts_.click", "    startByOperator(start, j);\n    return starts_.click",
     RUN + ["maintenance"]),
    ("s6n a start's click gives no 1", "src/runcontrol/runcontrol.cpp",
     "        runCommands().operatorStartNow(start, j);\n        newRun(j);\n        return true;",
     "        newRun(j);\n        return true;", RUN),
    ("s6n a start's click leaves the last run's stop as logged", "src/runcontrol/runcontrol.cpp",
     "        runCommands().operatorStartNow(start, j);\n        newRun(j);\n        return true;",
     "        runCommands().operatorStartNow(start, j);\n        return true;", RUN),
    ("s6n an automatic start reads on when its 1 is held back", "src/runcontrol/runcontrol.cpp",
     "[this, j] { return commandRun(j); }", "[this, j] { commandRun(j); return true; }", RUN),
    # The start unit
    ("s6n an operator's start needs its gate open", "src/runcontrol/startunit.cpp",
     "(source == Source::Operator || rc_.gateOpen(j));", "rc_.gateOpen(j);", RUN),
    ("s6n LE8's closed-port refusal not counted", "src/runcontrol/startunit.cpp",
     "if (j >= 0 && j < 8 && !lePortOpen(j))", "if (j >= 0 && j < 7 && !lePortOpen(j))", RUN),
    ("s6n a Cancelled start whose LE no longer runs still writes", "src/runcontrol/startunit.cpp",
     "return !(cancelled(s) && runCommands().runs(j));", "return !cancelled(s);", RUN),
    ("s6n a start that gave no 1 taken as cancelled", "src/runcontrol/startunit.cpp",
     "return s.ranAtClick && !runCommands().standsSince(s.ticket)", "return !runCommands().standsSince(s.ticket)", RUN),
    ("s6n a stop after a Cancel taken as the Cancel", "src/runcontrol/startunit.cpp",
     "!runCommands().standsSince(s.ticket) && runCommands().noStopSince(s.ticket);",
     "!runCommands().standsSince(s.ticket);", RUN),
    ("s6n a superseding start loses the 1 of the start it took over", "src/runcontrol/startunit.cpp",
     "        ranAtClick = ranAtClick || starts_[i]->ranAtClick;\n", "", RUN),
    ("s6n the click's 1 held back by the run commands still starts", "src/runcontrol/startunit.cpp",
     "    if (runAtClick && !runAtClick())\n        return refuse();", "    if (runAtClick)\n        runAtClick();", RUN),
    ("s6n the start's limit re-armed once it has passed", "src/runcontrol/startunit.cpp",
     "if (s && !s->limit.hasExpired()) {", "if (s && s->limit.hasExpired()) {", RUN),
    ("s6n the start's limit not set at its request", "src/runcontrol/startunit.cpp",
     "    starts_[i]->limit = QDeadlineTimer(limitMs_, Qt::PreciseTimer);\n", "", RUN),
    ("s6n a Cancelled start at its limit told failed", "src/runcontrol/startunit.cpp",
     "end(j, runEnded ? StartOutcome::StoppedDuringWait : StartOutcome::Failed);", "end(j, StartOutcome::Failed);", RUN),
    ("s6n a start a Cancel left running gets no line", "src/runcontrol/startunit.cpp",
     "if (!runEnded && !runCommands().startAfterWait(s.ticket)) {", "if (!runCommands().startAfterWait(s.ticket)) {",
     RUN),
    ("s6n a start a Cancel ended told started", "src/runcontrol/startunit.cpp",
     "end(j, runEnded ? StartOutcome::StoppedDuringWait : StartOutcome::Started);", "end(j, StartOutcome::Started);",
     RUN),
    # What runs (src/state/runcommand.cpp)
    ("s6n Stop All judged by the run command alone", "src/state/runcommand.cpp",
     "return runCommands().runs(j) ? kind : r.otherwise;", "return runCommands().command(j) == 1 ? kind : r.otherwise;",
     RUN),
    ("s6n an LE given its 2 still runs", "src/state/runcommand.cpp",
     "return command(j) != 2 && (command(j) == 1 ||", "return (command(j) == 1 ||", RUN),
    ("s6n a 1 its reply carried does not run", "src/state/runcommand.cpp",
     "command(j) == 1 || carried_[index(j)] == 1 || (phase", "command(j) == 1 || (phase", RUN),
    ("s6n an LE in phase 5 does not run", "src/state/runcommand.cpp",
     "(phase >= 1 && phase <= 5)", "(phase >= 1 && phase < 5)", RUN),
    ("s6n a resting LE runs", "src/state/runcommand.cpp",
     "(phase >= 1 && phase <= 5)", "(phase >= 1 && phase <= 6)", RUN),
    # The runs that give their 1 with their read (src/schedule, src/maintenance)
    ("s6n the collective start's missed stop given to an LE that never ran", "src/schedule/collective.cpp",
     "if (rc->collectiveStartStopped && !demarreDepuis && runCommands().runs(i))",
     "if (rc->collectiveStartStopped && !demarreDepuis)", SCHED),
    ("s6n the collective start's missed stop given to an LE started since", "src/schedule/collective.cpp",
     "if (rc->collectiveStartStopped && !demarreDepuis && runCommands().runs(i))",
     "if (rc->collectiveStartStopped && runCommands().runs(i))", SCHED),
    ("s6n LE8's day strip left free during the all-engines run", "src/schedule/collective.cpp",
     "    for (int j = 0; j < kLECount; ++j)\n        s->ligne(j).bande->setEnabled(libres);",
     "    for (int j = 0; j < kLECount - 1; ++j)\n        s->ligne(j).bande->setEnabled(libres);", SCHED),
    ("s6n the selection line shown during the all-engines run", "src/schedule/collective.cpp",
     "s->Label41->setVisible(libres);", "s->Label41->setVisible(true);", SCHED),
    ("s6n a refused light restart taken as done", "src/schedule/lightcontrol.cpp",
     "            if (issue == StartOutcome::Refused)\n                return;\n            M1.ArretAutoLumiere[0] = 0;",
     "            M1.ArretAutoLumiere[0] = 0;", SCHED),
    ("s6n a refused timed run's click fills its slot", "src/schedule/operationduration.cpp",
     "    if (startRefusedAndTold(j))\n        return;\n    timedruns::remplirSlot", "    timedruns::remplirSlot", SCHED),
    ("s6n the timed run's START keeps the Symmetric cycle counting", "src/schedule/operationduration.cpp",
     "runAndRead(start, j, RunControl::Cycle::End, fin);", "runAndRead(start, j, RunControl::Cycle::Keep, fin);", SCHED),
    ("s6n the all-engines run starts an LE stopped since START", "src/schedule/operationduration.cpp",
     "timedruns::rejoindreToutes(n) && !runCommands().stoppedSinceOperatorStart(n)) {",
     "timedruns::rejoindreToutes(n)) {", SCHED),
    ("s6n CANCEL of the all-engines run keeps the strips held", "src/schedule/operationduration.cpp",
     "    if (slot_ == 8)\n        bandesLibres(true);", "    if (slot_ == 7)\n        bandesLibres(true);", SCHED),
    ("s6n CANCEL of one LE's timed run gives Start All LE the button face", "src/schedule/operationduration.cpp",
     "    if (slot_ == 8)\n        setBackColor(startTous, kButtonFace);", "    setBackColor(startTous, kButtonFace);", SCHED),
    ("s6n a refused Normal Start marks the LE started", "src/schedule/startcancel.cpp",
     "if (runAndRead(start, j) != StartOutcome::Refused)", "if (runAndRead(start, j) != StartOutcome::Failed)", SCHED),
    ("s6n a Symmetric cycle begins on a refused first start", "src/schedule/startcancel.cpp",
     "        } else if (!startRefusedAndTold(j)) {", "        } else {", SCHED),
    ("s6n a window's refused start on a running LE left not started", "src/schedule/windowrunners.cpp",
     "if (issue == StartOutcome::Refused && !runCommands().runs(j))", "if (issue == StartOutcome::Refused)", SCHED),
    ("s6n a window's start refused for a resting LE counts as started", "src/schedule/windowrunners.cpp",
     "if (issue == StartOutcome::Refused && !runCommands().runs(j))",
     "if (issue == StartOutcome::Failed && !runCommands().runs(j))", SCHED),
    ("s6n the hardware tests start the LE after the one shown", "src/maintenance/testsmateriel.cpp",
     "runAndRead(start, k - 1, RunControl::Cycle::Keep);", "runAndRead(start, k, RunControl::Cycle::Keep);",
     ["maintenance", "scheduleprogram"]),
    ("s6n the hardware tests' Start ends the Symmetric cycle", "src/maintenance/testsmateriel.cpp",
     "runAndRead(start, k - 1, RunControl::Cycle::Keep);", "runAndRead(start, k - 1, RunControl::Cycle::End);",
     ["maintenance", "scheduleprogram"]),
    # The gate at the commands
    ("s6n the QTH relay test cannot be switched off under the lock", "src/maintenance/testsmateriel.cpp",
     "if (Check1->isChecked() && operatorlock::locked()) {", "if (operatorlock::locked()) {", ["maintenance", "shell"]),
    ("s6n the alarm relay test's gate reads the QTH relay's box", "src/maintenance/testsmateriel.cpp",
     "if (Check2->isChecked() && operatorlock::locked()) {", "if (Check1->isChecked() && operatorlock::locked()) {",
     ["maintenance", "shell"]),
    ("s6n the hardware tests' All Off refused under the lock", "src/maintenance/testsmateriel.cpp",
     "if (c != 0 && operatorlock::locked()) {", "if (operatorlock::locked()) {", ["maintenance", "shell"]),
    ("s6n a refused hardware test shows All Off", "src/maintenance/testsmateriel.cpp",
     "Option1[testPose_[std::size_t(le_ - 1)]]->setChecked(true);", "Option1[0]->setChecked(true);",
     ["maintenance", "shell"]),
    ("s6n the hardware tests' All Off not in reach under the lock", "src/maintenance/testsmateriel.h",
     "return w == StoptTestLE || w == Option1[0]; }", "return w == StoptTestLE; }", ["maintenance", "shell"]),
    ("s6n a refused watch item shows unticked", "src/alarms/alarmswitches.cpp",
     "mainView().menuItem(row.item)->setChecked(this->*row.flag == 1);", "mainView().menuItem(row.item)->setChecked(false);",
     ["alarms", "shell"]),
    ("s6n every alarm switched off while nobody is logged in", "src/alarms/alarmswitches.cpp",
     "void AlarmSwitches::mnuAD_Click()\n{\n    if (operatorlock::locked())\n        return;\n",
     "void AlarmSwitches::mnuAD_Click()\n{\n", ["alarms", "shell"]),
    ("s6n the stop alarm's item ticked the other way under the lock", "src/alarms/alarmswitches.cpp",
     "stopAlarmItem()->setChecked(StopAlarmeActive == 1);\n        return;", "stopAlarmItem()->setChecked(StopAlarmeActive == 0);\n        return;",
     ["alarms", "shell"]),
    ("s6n the QTH lamps not switched off under the lock", "src/runcontrol/runcontrol.cpp",
     "if (allumer && operatorlock::locked())", "if (operatorlock::locked())", ["runcontrol", "shell"]),
    ("s6n the single LE's power set while nobody is logged in", "src/runcontrol/runcontrol.cpp",
     "void RunControl::PWIndividuel_Click()\n{\n    if (operatorlock::locked())\n        return;\n",
     "void RunControl::PWIndividuel_Click()\n{\n", ["runcontrol", "shell"]),
    ("s6n Regulate Active's item ticked the other way under the lock", "src/runcontrol/runcontrol.cpp",
     "setChecked(Timer63.isActive());\n        return;", "setChecked(!Timer63.isActive());\n        return;",
     ["runcontrol", "shell"]),
    ("s6n Reset MagDrive sent while nobody is logged in", "src/runcontrol/runcontrol.cpp",
     "void RunControl::MnuResetMagDrive_Click()\n{\n    if (operatorlock::locked())\n        return;\n",
     "void RunControl::MnuResetMagDrive_Click()\n{\n", ["runcontrol", "shell"]),
    ("s6n the ports' window opened while nobody is logged in", "src/shell/ports.cpp",
     "    if (operatorlock::locked())\n        return;\n    for (int j = 0; j < kLECount; ++j)\n        M1.SecondesRepos",
     "    for (int j = 0; j < kLECount; ++j)\n        M1.SecondesRepos", ["shell"]),
    ("s6n the cycle count typed under the lock kept", "src/schedule/selectionstart.cpp",
     "        if (operatorlock::locked())\n            Text1->undo();\n        else\n            M1.NbCyclesMax",
     "        M1.NbCyclesMax", ["schedule", "shell"]),
    ("s6n the day strips saved while nobody is logged in", "src/schedule/selectionstart.cpp",
     "        if (!operatorlock::locked())\n            SauvTraces();", "        SauvTraces();", ["schedule", "shell"]),
    ("s6n the schedule window's close box closes it under the lock", "src/schedule/selectionstart.cpp",
     "    if (!operatorlock::locked())\n        closingStep();", "    closingStep();", ["schedule", "shell"]),
    ("s6n a copied schedule pasted while nobody is logged in", "src/schedule/selectionstart.cpp",
     "void SelectionStart::mnuLE_Click(int j)\n{\n    if (operatorlock::locked())\n        return;\n",
     "void SelectionStart::mnuLE_Click(int j)\n{\n", ["schedule", "shell"]),
    ("s6n a press on a Symmetric strip sets its cycle under the lock", "src/schedule/stripediting.cpp",
     "        } else if (!operatorlock::locked()) {\n            l.bande->cls();", "        } else {\n            l.bande->cls();",
     ["schedule", "shell"]),
    ("s6n a move along a strip sets under the lock", "src/schedule/stripediting.cpp",
     "    if (operatorlock::locked())\n        return;\n    const auto ii = std::size_t(i);\n    SelectionStart *s = fenetre();",
     "    const auto ii = std::size_t(i);\n    SelectionStart *s = fenetre();", ["schedule", "shell"]),
    # The lock's filter and the windows under it (src/windows/forms.cpp)
    ("s6n a shortcut reaches a locked window", "src/windows/forms.cpp",
     "    case QEvent::Shortcut:\n    case QEvent::DragEnter:", "    case QEvent::DragEnter:", LOCKED),
    ("s6n a drop reaches a locked window", "src/windows/forms.cpp",
     "    case QEvent::Drop:\n", "", LOCKED),
    ("s6n an input method's text reaches a locked window", "src/windows/forms.cpp",
     "    case QEvent::InputMethod:\n", "", LOCKED),
    ("s6n the lock's filter judges the window, not its controls", "src/windows/forms.cpp",
     "Form *form = formOf(o);", "Form *form = qobject_cast<Form *>(o);", LOCKED),
    ("s6n a stop control's own input blocked", "src/windows/forms.cpp",
     "for (QObject *p = o; p && p != form; p = p->parent())", "for (QObject *p = o->parent(); p && p != form; p = p->parent())",
     LOCKED),
    ("s6n a menu left open at the lock", "src/windows/forms.cpp",
     "        while (QWidget *popup = QApplication::activePopupWidget())\n            if (!popup->close())\n                break;\n",
     "", LOCKED),
    ("s6n the smaller staying window placed first", "src/windows/forms.cpp",
     "-w->width() * w->height());", "w->width() * w->height());", LOCKED),
    ("s6n the windows that stay not moved clear at the lock", "src/windows/forms.cpp",
     "        for (Form *w : staying)\n            keepClear(w);\n", "", LOCKED),
    ("s6n the main window moved clear of its own controls", "src/windows/forms.cpp",
     "    if (!isMainWindow(w))\n        moveClearOfMainControls", "    moveClearOfMainControls", LOCKED),
    ("s6n a window loaded anew under the lock not remembered", "src/windows/forms.cpp",
     "    else\n        same->window = w;\n", "", LOCKED),
    ("s6n a window loaded anew shows at its own place, not the hidden one's", "src/windows/forms.cpp",
     "            moveFrameTo(w, h.place);\n", "", LOCKED),
    ("s6n a staying window shown under the lock not kept clear", "src/windows/forms.cpp",
     "    if (w->underLock() != Form::UnderLock::Hidden) {\n        keepClear(w);\n        return;",
     "    if (w->underLock() != Form::UnderLock::Hidden) {\n        return;", LOCKED),
    # The placing under the lock (src/windows/clearplace.cpp, src/shell/logview.cpp)
    ("s6n a window's stops judged at the frame's origin", "src/windows/clearplace.cpp",
     "!covers(reach.translated(frame.topLeft()), above)", "!covers(reach, above)", LOCKED),
    ("s6n the stops brought to the right edge by their left side", "src/windows/clearplace.cpp",
     "screen.right() - reach.right()}", "screen.right() - reach.left()}", LOCKED),
    ("s6n the stops brought to the bottom edge by their top", "src/windows/clearplace.cpp",
     "screen.bottom() - reach.bottom()}", "screen.bottom() - reach.top()}", LOCKED),
    ("s6n a title bar above the screen accepted to show the stops", "src/windows/clearplace.cpp",
     "screen.contains(reach.translated(f.topLeft())) && f.top() >= screen.top();",
     "screen.contains(reach.translated(f.topLeft()));", LOCKED),
    ("s6n the stops' place in the frame measured the wrong way", "src/windows/clearplace.cpp",
     "w->geometry().topLeft() - w->frameGeometry().topLeft()", "w->frameGeometry().topLeft() - w->geometry().topLeft()",
     LOCKED),
    ("s6n the main window counted above a window kept on top", "src/windows/clearplace.cpp",
     "frame && !onTop(w))", "frame)", LOCKED),
    ("s6n a hidden window's stops kept free", "src/windows/clearplace.cpp",
     "!form || !other->isVisible() ||", "!form ||", LOCKED),
    ("s6n a window not kept on top counted above", "src/windows/clearplace.cpp",
     "            if (onTop(other))\n", "            if (!onTop(other))\n", LOCKED),
    ("s6n only the last stop control kept on the screen", "src/windows/clearplace.cpp",
     "reach = reach ? reach->united(r) : r;", "reach = r;", LOCKED),
    ("s6n the other windows' stops taken in their own frame", "src/windows/clearplace.cpp",
     "stopControls(other, true)", "stopControls(other, false)", LOCKED),
    ("s6n the panel's field kept free while it is hidden", "src/shell/logview.cpp",
     "const bool panel = !l->Picture12->isHidden();", "const bool panel = l->Picture12->isHidden();", LOCKED),
    ("s6n the panel's OK button not kept free", "src/shell/logview.cpp",
     "{l->Label30, l->Text1, l->QuitteProg, l->OkStart}", "{l->Label30, l->Text1, l->QuitteProg}", LOCKED),
    ("s6n the panel's field placed in the main window's coordinates", "src/shell/logview.cpp",
     "QRect(l->Picture12->mapToGlobal(field.topLeft()), field.size())", "QRect(l->mapToGlobal(field.topLeft()), field.size())",
     LOCKED),
    ("s6n the panel's margin taken inward", "src/shell/logview.cpp",
     ".adjusted(-4, -4, 4, 4)", ".adjusted(4, 4, -4, -4)", LOCKED),
    ("s6n QTH-Stop kept free under the panel only while hidden", "src/shell/logview.cpp",
     "if (!l->CommHalOperator->isHidden())", "if (l->CommHalOperator->isHidden())", LOCKED),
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
    """The failing test functions of those areas; None when the build fails. An area given as
    "area:Class" runs that test class of the area alone."""
    targets = sorted({f"orbela-test-{a.split(':')[0]}" for a in areas})
    b = run(["cmake", "--build", build, "--parallel", "3", "--target", *targets])
    if b.returncode != 0:
        return None
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    failed = []
    for a in areas:
        area, _, only = a.partition(":")
        try:
            t = run([os.path.join(build, "tests", f"orbela-test-{area}"), *([only] if only else [])], env=env,
                    timeout=900)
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
    built = WIDE + ["scheduleprogram"] if a.wide else [x.split(":")[0] for f in jobs for x in f[4]]
    run(["cmake", "--build", a.build, "--parallel", "3", "--target", *sorted({f"orbela-test-{x}" for x in built})])


if __name__ == "__main__":
    main()
