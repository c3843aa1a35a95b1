/*
 * Edits and stores the CAL value of one light engine. The value is either a whole number from 0 to
 * 255 or "---", and the text and the value are kept as two parallel per-LE arrays. Timer1_Timer
 * fires once after the window opens: it places the window next to the clicked LE row, shows that
 * LE's held text and then reloads both arrays from the file. Valide_Click checks the entry with
 * lfc2::valeurCal and writes the whole file from a copy of the arrays. It changes the shared
 * arrays only after the write succeeds. Both buttons hide the window and discard it.
 */
#include "schedule/refcapteurlfc2.h"

#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "schedule/refwindow.h"
#include "files/datafolder.h"
#include "windows/colours.h"
#include "files/settingsfile.h"
#include "windows/windowplace.h"

using namespace refwindow;

namespace {
const QString kFichier = QStringLiteral("Level.LFC2b.ini");
const QString kAucune = QStringLiteral("---");
} // namespace

namespace lfc2 {

std::optional<u8> valeurCal(const QString &texte)
{
    // "---" is matched exactly as held, before any trimming, so " ---" is treated as an ordinary
    // number text.
    if (texte == kAucune)
        return u8(0);
    if (texte.trimmed().isEmpty() || texte.contains(QLatin1Char(',')))
        return std::nullopt;
    const auto v = settingsfile::toNumber(texte);
    if (!v)
        return std::nullopt;
    // The range check is made on the whole value that toWhole returns, so a fractional text is
    // judged after it has been made whole.
    const long long entier = settingsfile::toWhole(*v);
    if (entier < 0 || entier > 255)
        return std::nullopt;
    return u8(entier);
}

QStringList lignes(const PerLE<QString> &textes, const PerLE<u8> &valeurs)
{
    // All texts come first and all values after, which is the same order in which lfc2::lire reads
    // them back.
    SettingsWriter w;
    for (std::size_t k = 0; k < kLECount; ++k)
        w.item(textes[k]);
    for (std::size_t k = 0; k < kLECount; ++k)
        w.number(valeurs[k]);
    return w.lines();
}

void lire(PerLE<QString> &textes, PerLE<u8> &valeurs)
{
    SettingsReader in = SettingsReader::fromFile(datafolder::localFile(kFichier));
    for (std::size_t k = 0; k < kLECount; ++k)
        if (auto t = in.readText())
            textes[k] = *t;
    for (std::size_t k = 0; k < kLECount; ++k)
        if (auto v = in.readInt(0, 255))
            valeurs[k] = u8(*v);
}

} // namespace lfc2

RefCapteurLFC2::RefCapteurLFC2(QWidget *parent) : Form(parent)
{
    cadre(this, QStringLiteral("    Capteur LFC-2  (CAL)"), 2535, 1785);
    Label1 = etiquette(this, QStringLiteral("Select LE-"), 240, 120);
    Label2 = etiquette(this, QStringLiteral(" "), 960, 120, 360);
    apresLegende(Label2, Label1);
    // The number on the caption's own line: the same height, so the same baseline.
    Label2->setGeometry(Label2->x(), Label1->y(), Label2->width(), Label1->height());
    Label3 = etiquette(this, QStringLiteral("Value CAL :"), 240, 480);
    Text1 = saisie(this, QStringLiteral(" "), 1200, 465, 375, 255);
    setBackColor(Text1, vbColor(kFond));
    trait(this, 0, 2535, 840); // across the window, not past it
    Valide = bouton(this, QStringLiteral("Valide "), 120, 1080, 1095, 495);
    Command1 = bouton(this, QStringLiteral("Cancel"), 1320, 1080, 1095, 495);
    minuterie(this, Timer1, 20, [this] { Timer1_Timer(); });
    connect(Valide, &QPushButton::clicked, this, &RefCapteurLFC2::Valide_Click);
    connect(Command1, &QPushButton::clicked, this, &RefCapteurLFC2::Command1_Click);
    closeAs([this] { Command1->click(); }); // no close box: a close request is Cancel
}

void RefCapteurLFC2::load() { Timer1.start(); }

void RefCapteurLFC2::Timer1_Timer()
{
    Timer1.stop();
    // Clamped so that an out-of-range LESelRef still indexes the arrays. Each LE row lies 230
    // twips lower: LE index 2 places the window at ClicY + 1850 + 460.
    le_ = std::min<int>(M1.LESelRef, kLECount - 1);
    placerSurLog(this, M1.ClicX + 6800, M1.ClicY + 1850 + 230 * le_);
    Label2->setText(QString::number(le_ + 1));
    // What was held before the file is read again.
    Text1->setText(M1.CalLFC2Texte[std::size_t(le_)]);
    // Reading the file after filling the box means that the box shows the value held in memory,
    // while the arrays take whatever the file holds.
    lfc2::lire(M1.CalLFC2Texte, M1.CalLFC2);
}

void RefCapteurLFC2::Valide_Click()
{
    const QString texte = Text1->text();
    const auto valeur = lfc2::valeurCal(texte);
    if (!valeur) {
        Dialogs::warnAfterOperation(QStringLiteral("0 to 255 or ---"), QStringLiteral(" Warning"));
        return;
    }
    // Into the LE the window shows, even if another cell was pressed since.
    const auto k = std::size_t(le_);
    // Copies are edited, so a failed write leaves CalLFC2Texte and CalLFC2 as they were and keeps
    // the window open.
    PerLE<QString> textes = M1.CalLFC2Texte;
    PerLE<u8> valeurs = M1.CalLFC2;
    textes[k] = texte;
    valeurs[k] = *valeur;
    SettingsWriter w;
    for (const QString &l : lfc2::lignes(textes, valeurs))
        w.text(l);
    const bool ecrit = w.save(datafolder::localFile(kFichier));
    // Whether to warn is decided by failureToTell; the return below depends only on the write
    // result.
    if (textfile::failureToTell(datafolder::localFile(kFichier), ecrit))
        Dialogs::instance().warn(kFichier + QStringLiteral(" could not be written; nothing was saved."),
                                 QStringLiteral(" Warning"));
    if (!ecrit)
        return;
    M1.CalLFC2Texte = textes;
    M1.CalLFC2 = valeurs;
    hide();
    discardLater(this);
}

void RefCapteurLFC2::Command1_Click()
{
    hide();
    discardLater(this);
}

void showRefCapteurLFC2()
{
    RefCapteurLFC2 *f = forms().get<RefCapteurLFC2>();
    f->Timer1.start();
    showInFront(f);
}
