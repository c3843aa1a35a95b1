#pragma once
// The parameter editor as the program leaves it after a start: names, range texts and the
// default table set, LE1 selected, the ports of the eight light engines as the test says.
#include "maintenance/korvaparameters.h"
#include "maintenance/parametereditorwiring.h"
#include "maintenance/saisie.h"
#include "platform/drivec.h"
#include "runcontrol/runcontrol.h"
#include "files/texttables.h"
#include "state/module1.h"
#include "portsview.h"
#include "testenv.h"

#include <QPointF>

#include <array>
#include <memory>

struct ParameterEditorRig {
    TestEnv env;
    std::array<bool, 8> portOpen{};
    KorvaParameters *editor = nullptr;
    std::unique_ptr<PortsView> ports;

    ParameterEditorRig()
    {
        M1.CheminDossier = QStringLiteral("C:\\Lamps");
        drivec::makeFolder(M1.CheminDossier);
        texttables::fillParamRangeTexts();
        texttables::fillStopCodeTexts();
        wireParameterEditor();
        ports = std::make_unique<PortsView>([this](int j) { return portOpen[std::size_t(j)]; });
        TitreListeParam();
        TableParamDefaut();
        editor = forms().get<KorvaParameters>();
        editor->selectLE(1);
        M1.NumLESel = 1;
    }
    ~ParameterEditorRig() { runHooks() = {}; }

    QString row(int i) const { return editor->Label59[std::size_t(32 + i)]->text(); }
    // A press on the name of row i, the pointer `x` twips into the name cell.
    Saisie *press(int i, int x = 300)
    {
        editor->Label61_MouseDown(i, QPointF(x, 100));
        return forms().get<Saisie>();
    }
};
