#pragma once
// What the start-up does to windows of the subsystems: each hook is set by the owner of the
// window; an unset hook is skipped, so the start-up runs before those windows exist.
#include "files/startupfiles.h"

#include <QString>

#include <array>
#include <functional>

struct StartupHooks {
    // The 32 parameter names into KorvaParameters, which loads it hidden.
    std::function<void()> TitreListeParam;
    // The selected-LE label Label64 of the parameter window := "".
    std::function<void()> clearParamLabel64;
    // The schedule window SelectionStart gets its height 9105, which loads it hidden.
    std::function<void()> loadSelectionStart;
    // Level.LFC3b.ini present: Text1..Text6 of the LFC-3 threshold window (loads it hidden).
    std::function<void(const std::array<QString, 6> &)> setLevelLFC3;
    // StatusHalogen.ini present: the QTH alarm window's menu items and channel boxes (loads it hidden).
    std::function<void(const startupfiles::StatusHalogenFile &)> setStatusHalogen;
    // Consigne.ini present: the QTH alarm window's threshold slider VScroll1.
    std::function<void(int)> setConsigne;
    // ConsSliderLCF.ini present: the LFC alarm window's sliders and boxes (loads it hidden).
    std::function<void(const startupfiles::ConsSliderLCFFile &)> setConsSliderLCF;
    // ParamSt.ini: the captions of the parameter window's value labels Label59(32..63); when the
    // file was missing they are the default table (TableParamDefaut).
    std::function<void(const std::array<QString, 32> &)> setParamLabels;
    // SHTConsigne.ini present: the PC-side SHT alarm window's slider VScroll1(0) (loads it hidden).
    std::function<void(int)> setSHTConsigne;
    // SHTPCStatusHal.ini present: the PC-side SHT alarm window's menu items.
    std::function<void(const startupfiles::SHTPCStatusHalFile &)> setSHTPCStatusHal;
};
StartupHooks &startupHooks();
