#pragma once
// The installation's configuration that the rest of the program reads at every use. The
// software settings window holds it and puts its reader in place; reading it loads that
// window, which reads its file. Without a reader nothing is activated or fitted.

class SoftwareSettings {
public:
    virtual ~SoftwareSettings() = default;
    // LE index j is activated.
    virtual bool activated(int) const { return false; }
    // LE index j has the sulphur lamp (its box ticked or greyed).
    virtual bool sulphurLamp(int) const { return false; }
    // LE index j has an LFC-2 sensor.
    virtual bool lfc2Sensor(int) const { return false; }
    // The QTH option.
    virtual bool qthOption() const { return false; }
    // The sensor values are shown scaled by the coefficients.
    virtual bool coefficientView() const { return false; }
};

const SoftwareSettings &softwareSettings();
// Puts the settings window's reader in place; nullptr: none.
void setSoftwareSettings(const SoftwareSettings *reader);
