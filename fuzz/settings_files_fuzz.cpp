// Any bytes as one of the settings files the start-up reads (the first byte picks which) go
// through its reader: the file is taken as present, never rewritten by the reading, and
// what a reader gives back is written and read again unchanged where the program writes it
// (text that a box could hold).
#include "fuzzcheck.h"
#include "fuzzfiles.h"
#include "platform/textentry.h"
#include "files/datafolder.h"
#include "files/startupfiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace sf = startupfiles;

namespace {
bool sameValues(const sf::Param4LogStart &a, const sf::Param4LogStart &b)
{
    return a.Check1 == b.Check1 && a.Check7 == b.Check7 && a.Check2 == b.Check2 && a.Check3 == b.Check3 &&
           a.Option1 == b.Option1 && a.Check18 == b.Check18 && a.Check5 == b.Check5 && a.Check6 == b.Check6 &&
           a.Check8 == b.Check8 && a.Check9 == b.Check9 && a.Check10 == b.Check10 && a.Check11 == b.Check11 &&
           a.Check12 == b.Check12 && a.Check13 == b.Check13 && a.Check14 == b.Check14 && a.Check16 == b.Check16 &&
           a.Text2 == b.Text2 && a.VScroll == b.VScroll && a.Check4 == b.Check4 && a.Check15 == b.Check15 &&
           a.Check17 == b.Check17;
}

void present(const sf::FileStep &f) { check(f.present && !f.created && !f.writeFailed); }

struct Reader {
    const char *file;
    std::function<void(const QString &local)> read;
};

const std::array<Reader, 15> kReaders = {{
    {"Param4LogStart.ini",
     [](const QString &local) {
         const auto f = sf::readParam4LogStart(local);
         present(f);
         if (f.damaged)
             return;
         const QString again = local + QStringLiteral(".again");
         check(sf::writeParam4LogStart(again, f.values));
         const auto g = sf::readParam4LogStart(again);
         check(!g.damaged);
         // A name a box can hold comes back as it was; control characters and double
         // quotes (only an outside hand puts them there) never reach the file.
         if (textentry::storable(f.values.Text2))
             check(sameValues(g.values, f.values));
     }},
    {"ConsignePW2.ini", [](const QString &) { present(sf::loadConsignePW2()); }},
    {"AdressesFenetresStart.ini", [](const QString &) { present(sf::loadAdressesFenetresStart()); }},
    {"Level.LFC2b.ini", [](const QString &) { present(sf::loadLevelLFC2b()); }},
    {"Level.LFC3b.ini", [](const QString &) { present(sf::loadLevelLFC3b()); }},
    {"StatusHalogen.ini", [](const QString &) { present(sf::loadStatusHalogen()); }},
    {"Consigne.ini",
     [](const QString &) {
         sf::Scratch s;
         present(sf::loadConsigne(s));
     }},
    {"ConsSliderLCF.ini",
     [](const QString &) {
         sf::Scratch s;
         present(sf::loadConsSliderLCF(s));
     }},
    {"CocheSelect.ini",
     [](const QString &) {
         const auto f = sf::loadCocheSelect();
         present(f);
         check(f.Check2.has_value());
     }},
    {"Coefficients2.ini", [](const QString &) { present(sf::loadCoefficients2()); }},
    {"StartHalogen.ini", [](const QString &) { (void)sf::readStartHalogen(); }},
    {"ParamSt.ini",
     [](const QString &local) {
         const auto f = sf::readParamSt(local);
         if (!f.labels)
             return;
         const QString again = local + QStringLiteral(".again");
         check(sf::writeParamSt(again, *f.labels));
         const auto g = sf::readParamSt(again);
         check(g.labels.has_value());
         for (std::size_t i = 0; i < f.labels->size(); ++i)
             if (textentry::storable((*f.labels)[i]))
                 check((*g.labels)[i] == (*f.labels)[i]);
     }},
    {"SHTConsigne.ini",
     [](const QString &) {
         sf::Scratch s;
         const auto f = sf::loadSHTConsigne(s);
         present(f);
         check(f.VScroll1.has_value());
     }},
    {"SHTPCStatusHal.ini", [](const QString &) { present(sf::loadSHTPCStatusHal()); }},
    {"ParamComx2.ini", [](const QString &) { present(sf::ensureParamComx2()); }},
}};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Reader &r = kReaders[data[0] % kReaders.size()];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString local = datafolder::localFile(QString::fromLatin1(r.file));
    fuzzWrite(local, bytes);
    r.read(local);
    check(fuzzRead(local) == bytes); // reading never rewrites
    return 0;
}
